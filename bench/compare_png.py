#!/usr/bin/env python3
"""Compares two pictures the game wrote (8-bit RGB PNGs, rows unfiltered, as the window's
screenshot writes them) pixel by pixel: how many pixels differ, by how much at most, and the box
that holds them. With --diff FILE it writes the pixels that differ in white on black.

Usage: bench/compare_png.py A.png B.png [--diff OUT.png]"""
import struct
import sys
import zlib


def read(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    at, width, height, packed = 8, 0, 0, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour != 2:
                sys.exit(f"{path}: only 8-bit RGB is read here")
        elif kind == b"IDAT":
            packed += body
        at += 12 + length
    raw = zlib.decompress(packed)
    stride = width * 3 + 1
    if any(raw[row * stride] != 0 for row in range(height)):
        sys.exit(f"{path}: filtered rows are not read here")
    rows = [raw[row * stride + 1:(row + 1) * stride] for row in range(height)]
    return width, height, rows


def write(path, width, height, rows):
    raw = b"".join(b"\x00" + row for row in rows)
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main():
    args = sys.argv[1:]
    diff = None
    if "--diff" in args:
        diff = args[args.index("--diff") + 1]
        del args[args.index("--diff"):args.index("--diff") + 2]
    (wa, ha, a), (wb, hb, b) = read(args[0]), read(args[1])
    if (wa, ha) != (wb, hb):
        sys.exit(f"sizes differ: {wa}x{ha} and {wb}x{hb}")
    count, beyond, most, box = 0, 0, 0, [wa, ha, -1, -1]
    marks = []
    for y in range(ha):
        ra, rb = a[y], b[y]
        mark = bytearray(wa * 3)
        if ra != rb:
            for x in range(wa):
                d = max(abs(ra[3 * x + c] - rb[3 * x + c]) for c in range(3))
                if d:
                    count += 1
                    beyond += d > 1
                    most = max(most, d)
                    box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
                    mark[3 * x:3 * x + 3] = b"\xff\xff\xff"
        marks.append(bytes(mark))
    where = f", within x {box[0]}-{box[2]}, y {box[1]}-{box[3]}" if count else ""
    print(f"{count} of {wa * ha} pixels differ, {beyond} by more than one level, by at most {most}{where}")
    if diff:
        write(diff, wa, ha, marks)


main()
