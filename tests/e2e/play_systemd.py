#!/usr/bin/env python3
"""Starts a command the way systemd starts a service, and stops it.

    play_systemd.py [options] -- COMMAND [ARGS...]

The command gets INVOCATION_ID and, unless --no-notify, NOTIFY_SOCKET naming a
datagram socket this script reads (or the --notify-address given); with
--no-service-manager it gets neither, as a program started from a shell. A
signal (--signal, default TERM; --count of them, --interval seconds apart) goes to the command once
READY=1 has arrived, or, with --after-line FILE:TEXT, once FILE holds a line
starting with TEXT (the program's main has run); with --after-notify TEXT,
only once a notification line TEXT has arrived as well. With --deaf-after-ready the
socket stops taking notifications once READY=1 has arrived: "close" closes it,
as a manager that has gone away; "full" fills its queue and never reads it
again, as a manager that hangs. Prints one line per event,
in the order they happen:

    notify READY=1          one line per line of each notification
    sent TERM               the signal went out
    exit 0                  the command's exit status (negative: killed by
                            that signal), or "timeout" when it outlived
                            --timeout seconds after the signal and was killed
    stop-seconds 0.412      time from the signal to the command's end
"""
import argparse
import os
import select
import signal
import socket
import subprocess
import sys
import tempfile
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--signal", default="TERM")
    parser.add_argument("--count", type=int, default=1, help="signals to send")
    parser.add_argument("--interval", type=float, default=0.02, help="seconds between them")
    parser.add_argument("--after-line", help="FILE:TEXT to wait for instead of READY=1")
    parser.add_argument("--after-notify", help="a notification line to wait for as well")
    parser.add_argument("--no-notify", action="store_true")
    parser.add_argument("--notify-address", help="NOTIFY_SOCKET to give in place of this script's")
    parser.add_argument("--no-service-manager", action="store_true")
    parser.add_argument("--deaf-after-ready", choices=["close", "full"])
    parser.add_argument("--no-signal", action="store_true")
    parser.add_argument("--timeout", type=float, default=300.0)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    number = getattr(signal, "SIG" + options.signal)

    folder = tempfile.mkdtemp()
    address = os.path.join(folder, "notify")
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
    listener.bind(address)
    environment = dict(os.environ)
    environment.pop("NOTIFY_SOCKET", None)
    environment.pop("INVOCATION_ID", None)
    if not options.no_service_manager:
        environment["INVOCATION_ID"] = "0123456789abcdef0123456789abcdef"
        if not options.no_notify:
            environment["NOTIFY_SOCKET"] = options.notify_address or address
    # The command starts with the default disposition of every signal, as a
    # service does, even where this script's shell ignores SIGINT.
    process = subprocess.Popen(
        command, env=environment,
        preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))

    notified = set()
    listening = True
    sent_at = None
    deadline = time.monotonic() + options.timeout
    while process.poll() is None:
        if time.monotonic() > deadline:
            process.kill()
            process.wait()
            print("timeout", flush=True)
            break
        readable, _, _ = select.select([listener] if listening else [], [], [], 0.01)
        if readable:
            for line in listener.recv(4096).decode("utf-8", "replace").splitlines():
                print("notify " + line, flush=True)
                notified.add(line)
        if "READY=1" in notified and listening and options.deaf_after_ready:
            listening = False
            go_deaf(listener, address, options.deaf_after_ready)
        if sent_at is None and not options.no_signal and trigger_reached(options, notified):
            # Signals of one kind that arrive together count once; a short
            # pause lets each of a burst be taken on its own.
            for index in range(options.count):
                if index > 0:
                    time.sleep(options.interval)
                os.kill(process.pid, number)
            sent_at = time.monotonic()
            deadline = sent_at + options.timeout
            print("sent " + options.signal, flush=True)
    else:
        # Notifications sent just before the end are still in the socket.
        while listening and select.select([listener], [], [], 0)[0]:
            for line in listener.recv(4096).decode("utf-8", "replace").splitlines():
                print("notify " + line, flush=True)
        print(f"exit {process.returncode}", flush=True)
        if sent_at is not None:
            print(f"stop-seconds {time.monotonic() - sent_at:.3f}", flush=True)
    listener.close()
    if os.path.exists(address):
        os.unlink(address)
    os.rmdir(folder)


def go_deaf(listener, address, how):
    if how == "close":
        listener.close()
        os.unlink(address)
        return
    # Datagrams of nobody's until the queue takes no more: a sender that
    # waits for room then waits for good.
    filler = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
    filler.setblocking(False)
    try:
        while True:
            filler.sendto(b"X=1", address)
    except BlockingIOError:
        pass
    filler.close()


def trigger_reached(options, notified):
    if options.after_notify and options.after_notify not in notified:
        return False
    if not options.after_line:
        return "READY=1" in notified
    path, _, text = options.after_line.partition(":")
    try:
        with open(path, encoding="utf-8") as lines:
            return any(line.startswith(text) for line in lines)
    except FileNotFoundError:
        return False


if __name__ == "__main__":
    sys.exit(main())
