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
The sources are checked longest first, by the time each took last (kept
in the same folder) or, for one never checked, by the bytes it reads.
Exits with 1 when any source has findings.
"""
import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys
import time


def main():
    build, sources = sys.argv[1], sys.argv[2:]
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    build = os.path.abspath(build)
    use_cache = os.environ.get("LAUNCHER_NO_CACHE", "") != "1"
    cache = os.path.join(
        os.environ.get("LAUNCHER_CACHE_DIR")
        or os.path.join(os.path.expanduser("~"), ".cache", "launcher"),
        "clang-tidy")

    deps = ninja_deps(build)
    keys = source_keys(root, build, sources, deps) if use_cache else {}
    to_check = [s for s in sources if not (s in keys and os.path.exists(os.path.join(cache, keys[s])))]

    # The longest checks go first, so that the last ones to finish are short
    # and no core waits alone at the end of a run from empty caches.
    costs_path = os.path.join(cache, "costs.json")
    costs = read_costs(costs_path)
    to_check.sort(key=expected_cost(root, build, costs, deps), reverse=True)

    failed = False
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 1) as pool:
        runs = {pool.submit(run_tidy, build, source): source for source in to_check}
        for run in concurrent.futures.as_completed(runs):
            source = runs[run]
            code, output, seconds = run.result()
            costs[source] = round(seconds, 2)
            if code != 0:
                failed = True
                sys.stdout.write(output)
            elif source in keys:
                os.makedirs(cache, exist_ok=True)
                with open(os.path.join(cache, keys[source]), "w", encoding="utf-8") as mark:
                    mark.write(source + "\n")
    if to_check:
        os.makedirs(cache, exist_ok=True)
        with open(costs_path + ".new", "w", encoding="utf-8") as record:
            json.dump(costs, record, indent=0, sort_keys=True)
        os.replace(costs_path + ".new", costs_path)
    print(f"clang-tidy: {len(to_check)} of {len(sources)} sources checked, "
          f"the rest unchanged since a clean check")
    return 1 if failed else 0


def run_tidy(build, source):
    begin = time.monotonic()
    result = subprocess.run(["clang-tidy", "-p", build, "--quiet", source],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            text=True, check=False)
    return result.returncode, result.stdout, time.monotonic() - begin


def read_costs(path):
    """The seconds each source's last check took, by source."""
    try:
        with open(path, encoding="utf-8") as record:
            return {k: float(v) for k, v in json.load(record).items()}
    except (OSError, ValueError, AttributeError):
        return {}


def expected_cost(root, build, costs, deps):
    """A sort key: a source's last check time, or for a source never checked
    here, the bytes clang-tidy reads for it (the source and its headers),
    which its time follows closely, turned into seconds at the rate of the
    sources that were."""
    objects = {}
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as commands:
        for entry in json.load(commands):
            path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
            objects.setdefault(path, os.path.normpath(os.path.join(entry["directory"], object_of(entry))))

    def size(source):
        path = os.path.join(root, source)
        files = [path] + deps.get(objects.get(path, ""), [])
        return sum(os.path.getsize(f) for f in files if os.path.exists(f))

    rates = sorted(costs[s] / size(s) for s in costs if size(s) > 0)
    rate = rates[len(rates) // 2] if rates else 1.0
    return lambda source: costs[source] if source in costs else size(source) * rate


def source_keys(root, build, sources, deps):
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
