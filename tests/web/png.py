"""Reads the PNG pictures the tests compare (8-bit RGB or RGBA, not interlaced: what chromium's
screenshots and the game's --screenshot write) into rows of RGB tuples."""
import struct
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA pictures without interlacing")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return Picture(width, height, bpp, rows)


class Picture:
    def __init__(self, width, height, bpp, rows):
        self.width, self.height, self.bpp, self.rows = width, height, bpp, rows

    def mean(self, x0, y0, x1, y1):
        """The mean colour of the pixels in [x0, x1) x [y0, y1) (top row first)."""
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.width, int(x1)), min(self.height, int(y1))
        total, n = [0, 0, 0], 0
        for y in range(y0, y1):
            row = self.rows[y]
            for x in range(x0, x1):
                p = x * self.bpp
                total[0] += row[p]
                total[1] += row[p + 1]
                total[2] += row[p + 2]
                n += 1
        return tuple(t / max(n, 1) for t in total)

    def spread(self, step=8):
        """The standard deviation of the brightness over a grid of pixels (0 for a blank one)."""
        values = []
        for y in range(0, self.height, step):
            row = self.rows[y]
            for x in range(0, self.width, step):
                p = x * self.bpp
                values.append((row[p] + row[p + 1] + row[p + 2]) / 3)
        m = sum(values) / len(values)
        return (sum((v - m) ** 2 for v in values) / len(values)) ** 0.5
