#!/usr/bin/env python3
"""Compares two screenshots of the same size and says how far apart they are.

usage: tools/png_diff.py A.png B.png [--threshold N] [--where]

Prints the share of pixels that differ in any channel by more than the threshold (0 by
default), the largest difference of a channel and the mean difference over all channels, in
steps of 1/255; with --where, also the box (x, y from the top left) those pixels lie in. Reads the 8-bit, non-interlaced RGB and RGBA pictures the game writes; exits 2
for anything else or pictures of different sizes.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path}: no header")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA pictures without interlacing")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        elif kind != 0:
            raise ValueError(f"{path}: unknown row filter {kind}")
        # Only the colour counts: the game's pictures are opaque.
        rows.append(bytes(line) if channels == 3 else bytes(
            v for i, v in enumerate(line) if i % 4 != 3))
        prev = line
    return width, height, rows


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    threshold = 0
    if "--threshold" in argv:
        threshold = int(argv[argv.index("--threshold") + 1])
        args.remove(str(threshold))
    if len(args) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    try:
        wa, ha, a = read_png(args[0])
        wb, hb, b = read_png(args[1])
    except (OSError, ValueError, zlib.error) as e:
        print(f"png_diff: {e}", file=sys.stderr)
        return 2
    if (wa, ha) != (wb, hb):
        print(f"png_diff: the sizes differ ({wa}x{ha} and {wb}x{hb})", file=sys.stderr)
        return 2
    differing, largest, total = 0, 0, 0
    box = None  # x0, y0, x1, y1 of the differing pixels
    for y, (ra, rb) in enumerate(zip(a, b)):
        if ra == rb:
            continue
        for x in range(wa):
            d = max(abs(ra[3 * x + k] - rb[3 * x + k]) for k in range(3))
            if d > threshold:
                differing += 1
                box = (x, y, x, y) if box is None else (
                    min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
            largest = max(largest, d)
        total += sum(abs(p - q) for p, q in zip(ra, rb))
    pixels = wa * ha
    print(f"{differing} of {pixels} pixels differ ({100.0 * differing / pixels:.3f} %), "
          f"by at most {largest}/255; mean difference {total / (pixels * 3):.4f}/255")
    if "--where" in argv and box:
        print(f"within x {box[0]} to {box[2]}, y {box[1]} to {box[3]}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
