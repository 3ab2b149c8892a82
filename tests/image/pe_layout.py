"""Prints the layout of a PE file, read apart from the brand tool's own reader,
one "name=value" line each (numbers in hex):

    machine=MACHINE                  (x86_64 or i686)
    checksum=STORED computed=COMPUTED
    size_of_image=VALUE expected=END_OF_LAST_SECTION_ROUNDED_UP
    size_of_initialized_data=VALUE sum=RAW_SIZES_OF_INITIALIZED_SECTIONS
    directory.N=RVA,SIZE             (for every data directory that is set)
    section.NAME=RVA,VIRTUAL_SIZE,RAW_OFFSET,RAW_SIZE
    file_end=SIZE last_section_end=END_OF_LAST_RAW_DATA

    python3 pe_layout.py FILE
    python3 pe_layout.py FILE --section NAME   (writes that section's raw bytes to stdout)

The checksum is the linker's: the file's 16-bit little-endian words summed
with the carry folded back in, the checksum field counted as zero, and the
file's length added.
"""
import struct
import sys


def read(data):
    (pe_offset,) = struct.unpack_from("<I", data, 0x3C)
    if data[:2] != b"MZ" or data[pe_offset:pe_offset + 4] != b"PE\0\0":
        raise SystemExit("not a PE file")
    coff = pe_offset + 4
    machine, count, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, coff)
    optional = coff + 20
    (magic,) = struct.unpack_from("<H", data, optional)
    plus = magic == 0x20B
    directories_at = optional + (112 if plus else 96)
    (directory_count,) = struct.unpack_from("<I", data, directories_at - 4)
    layout = {
        "machine": {0x8664: "x86_64", 0x14C: "i686"}.get(machine, "%x" % machine),
        "initialized": struct.unpack_from("<I", data, optional + 8)[0],
        "section_alignment": struct.unpack_from("<I", data, optional + 32)[0],
        "size_of_image": struct.unpack_from("<I", data, optional + 56)[0],
        "checksum_at": optional + 64,
        "checksum": struct.unpack_from("<I", data, optional + 64)[0],
        "directories": [struct.unpack_from("<II", data, directories_at + 8 * i)
                        for i in range(directory_count)],
        "sections": [],
    }
    table = optional + optional_size
    for i in range(count):
        entry = table + 40 * i
        name = data[entry:entry + 8].rstrip(b"\0").decode("ascii", "replace")
        vsize, rva, raw_size, raw_offset = struct.unpack_from("<IIII", data, entry + 8)
        (characteristics,) = struct.unpack_from("<I", data, entry + 36)
        layout["sections"].append((name, rva, vsize, raw_offset, raw_size, characteristics))
    return layout


def checksum(data, checksum_at):
    padded = data + b"\0" * (len(data) % 2)
    total = 0
    for offset in range(0, len(padded), 2):
        if offset in (checksum_at, checksum_at + 2):
            continue
        total += padded[offset] | (padded[offset + 1] << 8)
        total = (total & 0xFFFF) + (total >> 16)
    total = (total & 0xFFFF) + (total >> 16)
    return total + len(data)


def main():
    data = open(sys.argv[1], "rb").read()
    layout = read(data)
    if len(sys.argv) == 4 and sys.argv[2] == "--section":
        for name, _, _, raw_offset, raw_size, _ in layout["sections"]:
            if name == sys.argv[3]:
                sys.stdout.buffer.write(data[raw_offset:raw_offset + raw_size])
                return
        raise SystemExit("no section " + sys.argv[3])
    alignment = layout["section_alignment"]
    last = max(layout["sections"], key=lambda s: s[1])
    expected_image = (last[1] + max(last[2], 1) + alignment - 1) // alignment * alignment
    initialized = sum(s[4] for s in layout["sections"] if s[5] & 0x40)
    print("machine=" + layout["machine"])
    print("checksum=%x computed=%x" % (layout["checksum"], checksum(data, layout["checksum_at"])))
    print("size_of_image=%x expected=%x" % (layout["size_of_image"], expected_image))
    print("size_of_initialized_data=%x sum=%x" % (layout["initialized"], initialized))
    for index, (rva, size) in enumerate(layout["directories"]):
        if rva or size:
            print("directory.%d=%x,%x" % (index, rva, size))
    for name, rva, vsize, raw_offset, raw_size, _ in layout["sections"]:
        print("section.%s=%x,%x,%x,%x" % (name, rva, vsize, raw_offset, raw_size))
    print("file_end=%x last_section_end=%x" % (
        len(data), max(s[3] + s[4] for s in layout["sections"])))


main()
