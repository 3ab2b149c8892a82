#!/usr/bin/env python3
"""include_order.py [ROOT]: checks that every #include of the launcher's own
headers under src/ points down the rooms' order below, or stays in its room.

A room may use the rooms below it and never one above it, so that the
folders read as floors: the platform layer at the bottom, the start
sequence on top. A new folder under src/ must be given its floor here.
Prints each upward include as FILE:LINE: ROOM -> ROOM and exits 1 when
there is one.
"""

import pathlib
import re
import sys

# Bottom to top.
ROOMS = [
    "platform",  # the OS primitives and the text rules both homes share
    "core",  # the settings, messages, the decision trace: what every room uses
    "runtime",  # finding a runtime that fits
    "jar",  # reading jar files
    "archive",  # the class-data archive
    "options",  # the VM's option list and the java command's forms
    "ui",  # dialogs, the terminal conversation, the splash screen
    "jvm",  # hosting the VM through JNI
    "instance",  # single-instance mode and service mode
    "config",  # reading the configuration file into the records above
    "start",  # the start sequence and the run step
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')


def upward_includes(root):
    src = root / "src"
    floor = {room: level for level, room in enumerate(ROOMS)}
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        room = path.relative_to(src).parts[0]
        if room not in floor:
            faults.append(f"{path.relative_to(root)}: room '{room}' has no floor in {__file__}")
            continue
        lines = path.read_text(encoding="utf-8").splitlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if target not in floor:
                # Generated headers and others outside the rooms.
                if (src / target).is_dir():
                    faults.append(f"{path.relative_to(root)}:{number}: '{target}' has no floor")
                continue
            if floor[target] > floor[room]:
                faults.append(f"{path.relative_to(root)}:{number}: {room} -> {target}")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = upward_includes(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"include order: {len(faults)} include(s) point up the rooms' order")
        return 1
    print("include order: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
