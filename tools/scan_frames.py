#!/usr/bin/env python3
"""Draws the scan window's nine animation frames (Resources/Pictures/137.png to 145.png):
a disk platter whose read arm sweeps once round in nine steps, with a fading trail."""
import math
import os
import struct
import sys
import zlib

SIZE = 48
SS = 4  # supersampling per axis


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def colour_at(x, y, frame):
    c = SIZE / 2
    dx, dy = x - c, y - c
    r = math.hypot(dx, dy)
    if r > 21.5:
        return None
    if r > 20.0:
        return (70, 74, 82)          # rim
    if r < 2.5:
        return (70, 74, 82)          # spindle
    if r < 5.0:
        return (200, 204, 210)       # hub
    # angle clockwise from twelve o'clock
    a = math.degrees(math.atan2(dx, -dy)) % 360
    head = frame * 40.0
    behind = (head - a) % 360
    base = (150, 156, 166) if int(r) % 5 else (138, 144, 154)  # faint tracks
    if behind < 40:
        t = 1 - behind / 40
        lit = (40, 120, 230)
        return tuple(int(b + (l - b) * (0.35 + 0.65 * t)) for b, l in zip(base, lit))
    return base


def frame_pixels(frame):
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    col = colour_at(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS, frame)
                    if col is not None:
                        acc[0] += col[0]; acc[1] += col[1]; acc[2] += col[2]; acc[3] += 1
            n = acc[3]
            if n:
                row += [acc[0] // n, acc[1] // n, acc[2] // n, 255 * n // (SS * SS)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Resources", "Pictures")
    for i in range(9):
        png(os.path.join(out, f"{137 + i}.png"), frame_pixels(i))
