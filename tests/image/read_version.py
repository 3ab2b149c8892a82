"""Prints the version record of a VS_VERSIONINFO resource (as wrestool -x -t 16
extracts it): "FileVersion=a.b.c.d" and "ProductVersion=a.b.c.d" from the
fixed part, then one "Name=Value" line per string of the string tables.

    python3 read_version.py RESOURCE_FILE
"""
import struct
import sys


def block(data, offset):
    """One block: its end, key, value bytes and children's offset."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_end = offset + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[offset + 6:key_end].decode("utf-16-le")
    value_start = (key_end + 2 + 3) & ~3
    value_size = value_length * 2 if kind == 1 else value_length
    value = data[value_start:value_start + value_size]
    children = (value_start + value_size + 3) & ~3
    return end, key, value, children


def walk(data, offset, end, out):
    while offset < end:
        block_end, key, value, children = block(data, offset)
        if block_end <= offset:
            break
        if key == "VS_VERSION_INFO" and len(value) >= 52:
            fields = struct.unpack_from("<13I", value)
            for name, high, low in (("FileVersion", fields[2], fields[3]),
                                    ("ProductVersion", fields[4], fields[5])):
                out.append("Fixed%s=%d.%d.%d.%d" % (name, high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF))
        elif children >= block_end and key not in ("StringFileInfo", "VarFileInfo", "Translation"):
            out.append("%s=%s" % (key, value.decode("utf-16-le").rstrip("\0")))
        walk(data, children, block_end, out)
        offset = (block_end + 3) & ~3


def main():
    data = open(sys.argv[1], "rb").read()
    out = []
    walk(data, 0, len(data), out)
    print("\n".join(out))


main()
