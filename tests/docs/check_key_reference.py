#!/usr/bin/env python3
"""Checks README.md's "Configuration reference" against src/core/keys.h.

Every key the launcher reads must have a row in the reference, and every row
must name a key the launcher reads, spelled as the code spells it. The
reference lists each section under a heading that names it in brackets
("#### `[Application]`") and each key in the first cell of a table row
("| `Single Instance` | ...").

    check_key_reference.py [--keys KEYS_H] [--readme README_MD]

Without options the files of this checkout are read. Exits with 1 and names
each missing or unknown key when they differ.
"""
import argparse
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
REFERENCE_HEADING = "### Configuration reference"


def keys_in_code(text):
    """The (section, key) pairs of every ConfigKey constant in keys.h."""
    text = re.sub(r"//[^\n]*", "", text)
    sections = dict(
        re.findall(r'constexpr\s+const\s+char\s*\*\s*(\w+)\s*=\s*"([^"]*)"\s*;', text))
    keys = set()
    for match in re.finditer(r'ConfigKey\s+\w+\s*\{\s*(\w+|"[^"]*")\s*,\s*"([^"]*)"\s*\}', text):
        section, name = match.groups()
        if section.startswith('"'):
            section = section[1:-1]
        elif section in sections:
            section = sections[section]
        else:
            raise SystemExit(f"keys.h: the section {section} of \"{name}\" is not defined there")
        keys.add((section, name))
    return keys


def keys_in_readme(text):
    """The (section, key) pairs of the reference's tables."""
    lines = text.splitlines()
    try:
        start = lines.index(REFERENCE_HEADING)
    except ValueError:
        raise SystemExit(f"README.md has no heading \"{REFERENCE_HEADING}\"")
    keys = set()
    section = None
    for number, line in enumerate(lines[start + 1:], start + 2):
        if re.match(r"#{1,3} ", line):
            break
        heading = re.match(r"#{4,} .*?\[([^\]]+)\]", line)
        if heading:
            section = heading.group(1)
            continue
        row = re.match(r"\|\s*`([^`]+)`\s*\|", line)
        if row:
            if section is None:
                raise SystemExit(f"README.md:{number}: a key before any section heading")
            keys.add((section, row.group(1)))
    return keys


def describe(pairs):
    return "\n".join(f"  [{section}] {name}" for section, name in sorted(pairs))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--keys", type=Path, default=ROOT / "src" / "core" / "keys.h")
    parser.add_argument("--readme", type=Path, default=ROOT / "README.md")
    options = parser.parse_args()
    in_code = keys_in_code(options.keys.read_text(encoding="utf-8"))
    in_readme = keys_in_readme(options.readme.read_text(encoding="utf-8"))
    if not in_code:
        raise SystemExit(f"{options.keys}: no ConfigKey found; has its form changed?")
    missing = in_code - in_readme
    unknown = in_readme - in_code
    if missing:
        print("Keys the launcher reads that the README's configuration reference leaves out:\n"
              + describe(missing))
    if unknown:
        print("Keys in the README's configuration reference that the launcher does not read:\n"
              + describe(unknown))
    if missing or unknown:
        return 1
    print(f"The configuration reference lists the {len(in_code)} keys of {options.keys.name}.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
