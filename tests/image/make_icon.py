"""Writes test icons: an .ico file with one image per size, or a lone PNG
image. An image of 256 pixels, or a size written with a "p" (such as 48p),
is a PNG image; the others are 32-bit bitmaps with their AND mask, as icon
editors write them. Each image has a pattern of its own, so that two images
never share their bytes.

    python3 make_icon.py OUT.ico SIZE...
    python3 make_icon.py --png OUT.png SIZE
"""
import struct
import sys
import zlib


def pixels(size):
    """RGBA rows, top to bottom: a diagonal pattern that depends on the size."""
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            row += bytes(((x * 7 + size) & 0xFF, (y * 5 + size * 3) & 0xFF, ((x ^ y) + size) & 0xFF,
                          0xFF if (x + y) % 9 else 0x80))
        rows.append(bytes(row))
    return rows


def png(size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + row for row in pixels(size))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bitmap(size):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, size * size * 4, 0, 0, 0, 0)
    colours = b"".join(bytes(p for i in range(0, len(row), 4) for p in (row[i + 2], row[i + 1], row[i], row[i + 3]))
                       for row in reversed(pixels(size)))
    mask_row = ((size + 31) // 32) * 4
    return header + colours + b"\0" * (mask_row * size)


def main():
    if sys.argv[1] == "--png":
        with open(sys.argv[2], "wb") as out:
            out.write(png(int(sys.argv[3])))
        return
    images = []
    for word in sys.argv[2:]:
        size = int(word.rstrip("p"))
        data = png(size) if size == 256 or word.endswith("p") else bitmap(size)
        images.append((size, data))
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, data in images:
        directory += struct.pack("<BBBBHHII", size & 0xFF, size & 0xFF, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(sys.argv[1], "wb") as out:
        out.write(directory + b"".join(data for _, data in images))


main()
