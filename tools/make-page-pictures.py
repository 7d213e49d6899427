#!/usr/bin/env python3
"""Writes the pictures of the help-page feature tests: uncompressed ".bmp" files and ".pcf"
files (the same bitmap header and colour table, then the unpacked size and run-length pairs
{value, count 0..255}). Usage: make-page-pictures.py FOLDER"""
import struct
import sys


def info_header(width, height, bits, colours):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, 0, 2835, 2835, len(colours), 0) + \
        b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in colours)


def rows(width, height, bits, pixel):
    """Bottom-up rows padded to 4 bytes; pixel(x, y) gives an index (bits <= 8) or (r, g, b)."""
    stride = (width * bits + 31) // 32 * 4
    out = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        if bits == 24:
            for x in range(width):
                r, g, b = pixel(x, y)
                row += bytes((b, g, r))
        elif bits == 8:
            row += bytes(pixel(x, y) for x in range(width))
        elif bits == 4:
            for x in range(0, width, 2):
                high = pixel(x, y)
                low = pixel(x + 1, y) if x + 1 < width else 0
                row.append(high << 4 | low)
        row += bytes(stride - len(row))
        out += row
    return bytes(out)


def bmp(width, height, bits, colours, pixel):
    info = info_header(width, height, bits, colours)
    data = rows(width, height, bits, pixel)
    offset = 14 + len(info)
    return b'BM' + struct.pack('<III', offset + len(data), 0, offset) + info + data


def pack_runs(data):
    out = bytearray()
    i = 0
    while i < len(data):
        run = 1
        while i + run < len(data) and run < 255 and data[i + run] == data[i]:
            run += 1
        out += bytes((data[i], run))
        i += run
    return bytes(out)


def pcf(width, height, bits, colours, pixel):
    info = info_header(width, height, bits, colours)
    data = rows(width, height, bits, pixel)
    packed = pack_runs(data)
    offset = 14 + len(info)
    body = info + struct.pack('<I', len(data)) + packed
    return b'CF' + struct.pack('<III', 14 + len(body), 0, offset) + body


def main(folder):
    # A landscape: sky getting lighter towards the horizon, a green hill, a sun.
    sky = [(40 + i * 6, 90 + i * 5, 200 + i * 2) for i in range(16)]
    landscape_colours = sky + [(30, 140, 50), (20, 100, 40), (250, 220, 60), (255, 255, 255)]

    def landscape(x, y):
        if (x - 78) ** 2 + (y - 14) ** 2 <= 64:
            return 18
        hill = 34 + ((x - 40) ** 2) // 150
        if y >= hill:
            return 16 if (x + y) % 7 else 17
        return min(15, y * 16 // 50)

    # Concentric frames in four colours: runs compress well.
    frame_colours = [(255, 255, 255), (200, 30, 30), (250, 200, 40), (40, 90, 200)] + [(0, 0, 0)] * 12

    def frames(x, y):
        return min(x, y, 47 - x, 47 - y) // 4 % 4

    def checker(x, y):
        return (230, 60, 60) if (x // 8 + y // 8) % 2 else (250, 250, 250)

    files = {
        'PHOTO.BMP': bmp(100, 50, 8, landscape_colours, landscape),
        'PHOTO.PCF': pcf(100, 50, 8, landscape_colours, landscape),
        'FRAMES.PCF': pcf(48, 48, 4, frame_colours, frames),
        'X.BMP': bmp(40, 40, 24, [], checker),
        # A run-length file cut short: its header promises more than it holds.
        'BROKEN.PCF': pcf(48, 48, 4, frame_colours, frames)[:200],
    }
    for name, data in files.items():
        with open(f'{folder}/{name}', 'wb') as out:
            out.write(data)


if __name__ == '__main__':
    main(sys.argv[1])
