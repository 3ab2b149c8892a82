#!/usr/bin/env python3
"""Runs clang-tidy over sources with a build's compile commands, and
remembers each source it found clean, so that the next run checks only what
changed.

    tidy.py BUILD_DIR SOURCE...

A source counts as unchanged when nothing clang-tidy reads for it is:
clang-tidy's version, the project's .clang-tidy, the source's compile
commands, and the content of the source and of every header it includes (as
ninja recorded them when the build compiled it). Paths inside the checkout
are taken relative to it, so that clones in other folders share the record.
Only clean results are kept; a source with findings is checked again every
time. The record lives in $LAUNCHER_CACHE_DIR/clang-tidy (by default
~/.cache/launcher/clang-tidy); LAUNCHER_NO_CACHE=1 checks every source.
Exits with 1 when any source has findings.
"""
import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys


def main():
    build, sources = sys.argv[1], sys.argv[2:]
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    build = os.path.abspath(build)
    use_cache = os.environ.get("LAUNCHER_NO_CACHE", "") != "1"
    cache = os.path.join(
        os.environ.get("LAUNCHER_CACHE_DIR")
        or os.path.join(os.path.expanduser("~"), ".cache", "launcher"),
        "clang-tidy")

    keys = source_keys(root, build, sources) if use_cache else {}
    to_check = [s for s in sources if not (s in keys and os.path.exists(os.path.join(cache, keys[s])))]

    failed = False
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 1) as pool:
        runs = {pool.submit(run_tidy, build, source): source for source in to_check}
        for run in concurrent.futures.as_completed(runs):
            source = runs[run]
            code, output = run.result()
            if code != 0:
                failed = True
                sys.stdout.write(output)
            elif source in keys:
                os.makedirs(cache, exist_ok=True)
                with open(os.path.join(cache, keys[source]), "w", encoding="utf-8") as mark:
                    mark.write(source + "\n")
    print(f"clang-tidy: {len(to_check)} of {len(sources)} sources checked, "
          f"the rest unchanged since a clean check")
    return 1 if failed else 0


def run_tidy(build, source):
    result = subprocess.run(["clang-tidy", "-p", build, "--quiet", source],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            text=True, check=False)
    return result.returncode, result.stdout


def source_keys(root, build, sources):
    """Each source's key; a source the build did not compile gets none."""
    def relative(path):
        path = os.path.normpath(os.path.join(build, path))
        return os.path.relpath(path, root) if path.startswith(root + os.sep) else path

    version = subprocess.run(["clang-tidy", "--version"], stdout=subprocess.PIPE,
                             text=True, check=True).stdout
    with open(os.path.join(root, ".clang-tidy"), "rb") as config:
        common = version.encode() + config.read()

    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as commands:
        entries = json.load(commands)
    deps = ninja_deps(build)
    contents = {}

    def content_hash(path):
        if path not in contents:
            try:
                with open(path, "rb") as text:
                    contents[path] = hashlib.sha256(text.read()).hexdigest()
            except OSError:
                contents[path] = "missing"
        return contents[path]

    keys = {}
    for source in sources:
        absolute = os.path.join(root, source)
        own = [e for e in entries if os.path.normpath(os.path.join(e["directory"], e["file"])) == absolute]
        if not own:
            continue
        digest = hashlib.sha256(common)
        for entry in own:
            command = entry.get("command") or " ".join(entry["arguments"])
            digest.update(command.replace(root, "<root>").encode())
            headers = deps.get(os.path.normpath(os.path.join(entry["directory"], object_of(entry))))
            if headers is None:
                break
            for header in headers:
                digest.update(relative(header).encode() + b"\0" + content_hash(header).encode())
        else:
            keys[source] = digest.hexdigest()
    return keys


def object_of(entry):
    """The object file a compile command writes."""
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    return arguments[arguments.index("-o") + 1] if "-o" in arguments else ""


def ninja_deps(build):
    """The headers ninja recorded for each object it built, by object path."""
    listing = subprocess.run(["ninja", "-C", build, "-t", "deps"], stdout=subprocess.PIPE,
                             text=True, check=False).stdout
    deps, current = {}, None
    for line in listing.splitlines():
        if line and not line.startswith(" "):
            output = line.split(": #deps", 1)[0]
            current = deps.setdefault(os.path.normpath(os.path.join(build, output)), []) \
                if "(VALID)" in line else None
        elif line.strip() and current is not None:
            current.append(os.path.normpath(os.path.join(build, line.strip())))
    return deps


if __name__ == "__main__":
    sys.exit(main())
