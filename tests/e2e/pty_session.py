#!/usr/bin/env python3
"""Runs a program on a pseudo-terminal and answers its questions.

Usage: pty_session.py TRANSCRIPT [WAIT_FOR ANSWER]... -- PROGRAM [ARGS...]

Each WAIT_FOR is a text the program must print (after the previous one)
before ANSWER is typed; a line end is not added, so an answer that should
end a line carries its own "\\n" (written here as the two characters
backslash and n), and "\\x04" is the end-of-input key. Everything the
program printed goes to TRANSCRIPT. Exits with the program's exit code, or
with 124 when a text did not come or the program did not end in time.
"""
import os
import pty
import select
import sys
import time

TIMEOUT = 300


def main():
    transcript_path = sys.argv[1]
    separator = sys.argv.index("--")
    steps = sys.argv[2:separator]
    command = sys.argv[separator + 1:]
    pairs = [(steps[i], steps[i + 1].encode().decode("unicode_escape").encode("latin-1"))
             for i in range(0, len(steps), 2)]

    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(command[0], command)

    output = b""
    searched = 0
    deadline = time.monotonic() + TIMEOUT
    status = None
    while time.monotonic() < deadline:
        if pairs:
            wanted = pairs[0][0].encode()
            found = output.find(wanted, searched)
            if found >= 0:
                searched = found + len(wanted)
                os.write(fd, pairs.pop(0)[1])
                continue
        ready, _, _ = select.select([fd], [], [], 0.2)
        if ready:
            try:
                data = os.read(fd, 4096)
            except OSError:
                data = b""
            if data:
                output += data
                continue
        finished, code = os.waitpid(pid, os.WNOHANG)
        if finished:
            status = code
            break
    with open(transcript_path, "wb") as transcript:
        transcript.write(output)
    if status is None or pairs:
        try:
            os.kill(pid, 9)
        except ProcessLookupError:
            pass
        sys.exit(124)
    # Whatever the program printed last may still wait in the terminal.
    try:
        while select.select([fd], [], [], 0.1)[0]:
            data = os.read(fd, 4096)
            if not data:
                break
            output += data
    except OSError:
        pass
    with open(transcript_path, "wb") as transcript:
        transcript.write(output)
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
