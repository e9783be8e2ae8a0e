#!/usr/bin/env python3
"""Tiles pictures into one contact sheet, numbered in reading order, each scaled to fit its
tile (the level sheets of tools/level_sheets.sh):

    python3 tools/level_sheet.py OUT.png TILE_W TILE_H COLUMNS A.png B.png ...

A missing picture leaves its tile dark. Reads the 8-bit RGB and RGBA pictures the game and
tools/level_plan.py write.
"""

import struct
import sys
import zlib

from png_diff import read_png

# Digits 3 wide and 5 high, for the tile numbers.
DIGITS = ["111101101101111", "010110010010111", "111001111100111", "111001111001111",
          "101101111001001", "111100111001111", "111100111101111", "111001001001001",
          "111101111101111", "111101111001111"]
GAP = 6
BACK = (24, 26, 30)


def write_png(path, width, height, rgb):
    raw = bytearray()
    stride = width * 3
    for y in range(height):
        raw.append(0)
        raw += rgb[y * stride:(y + 1) * stride]

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 6)))
        f.write(chunk(b"IEND", b""))


def fit(picture, tile_w, tile_h):
    """The picture scaled to fit the tile (averaging the source pixels of each tile pixel),
    with its offset in the tile."""
    width, height, rows = picture  # rows of RGB
    scale = min(tile_w / width, tile_h / height)
    w, h = max(1, int(width * scale)), max(1, int(height * scale))
    out = bytearray(w * h * 3)
    for y in range(h):
        y0, y1 = int(y / scale), max(int(y / scale) + 1, int((y + 1) / scale))
        for x in range(w):
            x0, x1 = int(x / scale), max(int(x / scale) + 1, int((x + 1) / scale))
            total, n = [0, 0, 0], 0
            for sy in range(y0, min(y1, height), max(1, (y1 - y0) // 3)):
                row = rows[sy]
                for sx in range(x0, min(x1, width), max(1, (x1 - x0) // 3)):
                    k = sx * 3
                    total[0] += row[k]
                    total[1] += row[k + 1]
                    total[2] += row[k + 2]
                    n += 1
            k = 3 * (y * w + x)
            out[k:k + 3] = bytes(t // max(1, n) for t in total)
    return w, h, out, ((tile_w - w) // 2, (tile_h - h) // 2)


def number(sheet, sheet_w, x, y, n, size=4):
    text = str(n)
    for d, ch in enumerate(text):
        bits = DIGITS[int(ch)]
        for j in range(5):
            for i in range(3):
                on = bits[j * 3 + i] == "1"
                for dy in range(size):
                    for dx in range(size):
                        px = x + (d * 4 + i) * size + dx
                        py = y + j * size + dy
                        k = 3 * (py * sheet_w + px)
                        sheet[k:k + 3] = b"\xff\xff\xff" if on else b"\x00\x00\x00"


def main(argv):
    if len(argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    out, tile_w, tile_h, columns = argv[0], int(argv[1]), int(argv[2]), int(argv[3])
    pictures = argv[4:]
    rows = (len(pictures) + columns - 1) // columns
    sheet_w = columns * tile_w + (columns + 1) * GAP
    sheet_h = rows * tile_h + (rows + 1) * GAP
    sheet = bytearray(bytes(BACK) * (sheet_w * sheet_h))
    for i, path in enumerate(pictures):
        tx = GAP + (i % columns) * (tile_w + GAP)
        ty = GAP + (i // columns) * (tile_h + GAP)
        try:
            w, h, rgb, (ox, oy) = fit(read_png(path), tile_w, tile_h)
        except (OSError, ValueError) as e:
            print(f"level_sheet: {e}", file=sys.stderr)
            continue
        for y in range(h):
            k = 3 * ((ty + oy + y) * sheet_w + tx + ox)
            sheet[k:k + 3 * w] = rgb[y * w * 3:(y + 1) * w * 3]
        number(sheet, sheet_w, tx + 4, ty + tile_h - 24, i + 1)
    write_png(out, sheet_w, sheet_h, sheet)
    print(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
