#!/usr/bin/env python3
"""Generates the launcher's message tables from res/messages.txt.

Usage: gen_messages.py CATALOGUE OUT_RC OUT_CPP OUT_IDS

The Windows string tables (OUT_RC, compiled by windres), the table built into
the Linux executable (OUT_CPP) and the ids the code names messages by (OUT_IDS)
all come from this one catalogue, so the texts of the two builds cannot drift
apart and the code cannot name a message that has no text.
"""
import re
import sys

# Windows language ids: German (Germany) 0x407, English (US) 0x409,
# Spanish (modern sort) 0xc0a, written as primary and sub-language.
LANGUAGES = [("de", 0x07, 0x01), ("en", 0x09, 0x01), ("es", 0x0A, 0x03)]


def unescape(quoted, where):
    if len(quoted) < 2 or quoted[0] != '"' or quoted[-1] != '"':
        sys.exit(f"{where}: text must stand in double quotes")
    body, out, i = quoted[1:-1], [], 0
    while i < len(body):
        c = body[i]
        if c == "\\":
            i += 1
            escapes = {"n": "\n", '"': '"', "\\": "\\", "t": "\t"}
            if i >= len(body) or body[i] not in escapes:
                sys.exit(f"{where}: unknown escape")
            out.append(escapes[body[i]])
        elif c == '"':
            sys.exit(f"{where}: unescaped quote inside a text")
        else:
            out.append(c)
        i += 1
    return "".join(out)


def placeholders(text, where):
    # The launcher fills texts with %s and %d only (see core/messages.cpp);
    # anything else would print differently from what a translator wrote.
    found = re.findall(r"%(.?)", text)
    for conversion in found:
        if conversion not in ("s", "d", "%"):
            sys.exit(f"{where}: only %s, %d and %% may stand in a text")
    return [c for c in found if c != "%"]


def read_catalogue(path):
    messages, names, current = {}, {}, None
    with open(path, encoding="utf-8") as catalogue:
        for number, line in enumerate(catalogue, 1):
            where = f"{path}:{number}"
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            heading = re.fullmatch(r"(\d+) ([A-Z][A-Za-z0-9]*)", text)
            if heading:
                current = int(heading.group(1))
                if current in messages or heading.group(2) in names.values():
                    sys.exit(f"{where}: id or name appears twice")
                messages[current] = {}
                names[current] = heading.group(2)
                continue
            language, _, quoted = text.partition(" ")
            if current is None or language not in ("de", "en", "es"):
                sys.exit(f"{where}: expected an id with its name, or a language line")
            messages[current][language] = unescape(quoted.strip(), where)
    for ident, texts in messages.items():
        if set(texts) != {"de", "en", "es"}:
            sys.exit(f"{path}: id {ident} lacks a language")
        expected = placeholders(texts["en"], f"{path}: id {ident} (en)")
        for language in ("de", "es"):
            if placeholders(texts[language], f"{path}: id {ident} ({language})") != expected:
                sys.exit(f"{path}: id {ident}: the placeholders of '{language}' differ from 'en'")
    return messages, names


def rc_literal(text):
    # Every character that is not plain printable ASCII is written as a UTF-16
    # escape, so the resource compiler never has to guess the file's encoding.
    parts = []
    for unit in text.encode("utf-16-le").hex(" ", 2).split(" ") if text else []:
        code = int(unit[2:4] + unit[0:2], 16)
        ch = chr(code)
        if 0x20 <= code < 0x7F and ch not in '"\\':
            parts.append(ch)
        else:
            parts.append("\\x%04x" % code)
    return 'L"' + "".join(parts) + '"'


def cpp_literal(text):
    # Octal escapes hold at most three digits, so no following character can
    # be swallowed into an escape the way a hexadecimal one could.
    parts = []
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        if 0x20 <= byte < 0x7F and ch not in '"\\?':
            parts.append(ch)
        else:
            parts.append("\\%03o" % byte)
    return '"' + "".join(parts) + '"'


def write_if_changed(path, text):
    # The ids header is included everywhere; leaving an unchanged one alone
    # spares a rebuild of the whole launcher after a text was edited.
    try:
        with open(path, encoding="ascii") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


def main():
    catalogue, out_rc, out_cpp, out_ids = sys.argv[1:5]
    messages, names = read_catalogue(catalogue)
    rc = ["// Generated from res/messages.txt; edit that file instead.", ""]
    for language, primary, sub in LANGUAGES:
        rc.append(f"LANGUAGE 0x{primary:02x}, 0x{sub:02x}")
        rc.append("STRINGTABLE")
        rc.append("BEGIN")
        for ident in sorted(messages):
            rc.append(f"  {ident}, {rc_literal(messages[ident][language])}")
        rc.append("END")
        rc.append("")
    with open(out_rc, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(rc))

    cpp = [
        "// Generated from res/messages.txt; edit that file instead.",
        '#include "platform/message_table.h"',
        "",
        "namespace launcher {",
        "",
        "const MessageTableEntry kMessageTable[] = {",
    ]
    for ident in sorted(messages):
        t = messages[ident]
        cpp.append(f"    {{{ident},")
        cpp.append(f"     {cpp_literal(t['en'])},")
        cpp.append(f"     {cpp_literal(t['de'])},")
        cpp.append(f"     {cpp_literal(t['es'])}}},")
    cpp.append("};")
    cpp.append("")
    cpp.append("const int kMessageTableSize = static_cast<int>(sizeof kMessageTable / sizeof kMessageTable[0]);")
    cpp.append("")
    cpp.append("}  // namespace launcher")
    cpp.append("")
    with open(out_cpp, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(cpp))

    ids = [
        "// Generated from res/messages.txt; edit that file instead.",
        "#pragma once",
        "",
        "namespace launcher {",
        "",
        "// The launcher's messages, named as the catalogue names them.",
        "enum class MessageId : int {",
    ]
    ids += [f"  {names[ident]} = {ident}," for ident in sorted(messages)]
    ids += ["};", "", "}  // namespace launcher", ""]
    write_if_changed(out_ids, "\n".join(ids))


if __name__ == "__main__":
    main()
