#!/usr/bin/env python3
"""Turns the 32-bit BMP pictures of the dialog driver into PNG files.

Usage: bmp_to_png.py BMP PNG

Only the form the driver writes is read: BITMAPINFOHEADER, 32 bits per
pixel, no compression, rows top-down or bottom-up.
"""
import struct
import sys
import zlib


def main():
    source, target = sys.argv[1:3]
    with open(source, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        sys.exit(f"{source}: not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 32:
        sys.exit(f"{source}: {bits} bits per pixel, expected 32")
    rows = []
    for y in range(abs(height)):
        row = y if height < 0 else abs(height) - 1 - y
        start = offset + row * width * 4
        pixels = data[start:start + width * 4]
        rgb = bytearray()
        for x in range(width):
            b, g, r = pixels[x * 4:x * 4 + 3]
            rgb += bytes((r, g, b))
        rows.append(b"\x00" + bytes(rgb))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, abs(height), 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
    png += chunk(b"IEND", b"")
    with open(target, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
