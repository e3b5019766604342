#!/usr/bin/env python3
"""Draws sorvane's icon and writes it as a Windows .ico file.

A rounded square in the three colours of the French flag with a dark "S" in
a white halo, drawn at 16, 24, 32, 48 and 256 pixels. The small sizes are
stored as 32-bit bitmaps, 256 as PNG, as Windows expects. Only the standard
library is used, and the output is the same byte for byte on every run.

    packaging/windows/make_icon.py [OUTPUT]   (default: sorvane.ico beside it)
"""
import math
import pathlib
import struct
import sys
import zlib

BLUE = (0x00, 0x55, 0xA4)
WHITE = (0xFF, 0xFF, 0xFF)
RED = (0xEF, 0x41, 0x35)
INK = (0x1B, 0x1F, 0x3B)

SIZES = (16, 24, 32, 48, 256)
SUPERSAMPLING = 4

# Shape, in a unit square with y going down.
CORNER = 0.18            # radius of the square's rounded corners
STROKE = 0.075           # half the width of the "S"
HALO = 0.05              # width of the white line around it
ARC_RADIUS = 0.155
TOP_CENTRE = (0.5, 0.345)
BOTTOM_CENTRE = (0.5, 0.655)


def inside_rounded_square(x, y):
    cx = min(max(x, CORNER), 1 - CORNER)
    cy = min(max(y, CORNER), 1 - CORNER)
    return 0 <= x <= 1 and 0 <= y <= 1 and math.hypot(x - cx, y - cy) <= CORNER


def distance_to_arc(x, y, centre, start_deg, end_deg):
    """Distance to the arc of ARC_RADIUS around centre, swept from start to
    end angle (degrees, clockwise on screen since y goes down)."""
    dx, dy = x - centre[0], y - centre[1]
    angle = math.degrees(math.atan2(dy, dx))
    sweep = (end_deg - start_deg) % 360
    if (angle - start_deg) % 360 <= sweep:
        return abs(math.hypot(dx, dy) - ARC_RADIUS)
    ends = []
    for a in (start_deg, end_deg):
        ex = centre[0] + ARC_RADIUS * math.cos(math.radians(a))
        ey = centre[1] + ARC_RADIUS * math.sin(math.radians(a))
        ends.append(math.hypot(x - ex, y - ey))
    return min(ends)


def distance_to_s(x, y):
    # Upper bowl: from the upper right, over the top and down the left side
    # to the middle; lower bowl: from the middle round the right side and
    # the bottom to the lower left.
    upper = distance_to_arc(x, y, TOP_CENTRE, 90, 330)
    lower = distance_to_arc(x, y, BOTTOM_CENTRE, 270, 150)
    return min(upper, lower)


def colour_at(x, y):
    """RGBA of one sample point, or None outside the icon."""
    if not inside_rounded_square(x, y):
        return None
    d = distance_to_s(x, y)
    if d <= STROKE:
        return INK
    if d <= STROKE + HALO:
        return WHITE
    return BLUE if x < 1 / 3 else WHITE if x < 2 / 3 else RED


def render(size):
    """Rows of (r, g, b, a) tuples, top row first, averaged over samples."""
    n = SUPERSAMPLING
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = covered = 0
            for sy in range(n):
                for sx in range(n):
                    c = colour_at((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    if c is not None:
                        r += c[0]; g += c[1]; b += c[2]; covered += 1
            if covered:
                row.append((r // covered, g // covered, b // covered, 255 * covered // (n * n)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def bitmap_entry(rows):
    """BITMAPINFOHEADER, BGRA pixels bottom-up, then the 1-bit AND mask."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row_bytes = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_row_bytes)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + bytes(mask)


def png_entry(rows):
    size = len(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def icon_file():
    images = [(size, png_entry(render(size)) if size >= 256 else bitmap_entry(render(size)))
              for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        side = size if size < 256 else 0  # 0 stands for 256
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def main():
    target = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).with_name("sorvane.ico")
    target.write_bytes(icon_file())
    print(f"{target}: {target.stat().st_size} bytes")


if __name__ == "__main__":
    main()
