#!/usr/bin/env python3
"""Draws the page's app icons (a glossy red bubble on the game's night blue) as PNG files.

usage: webIcons.py FOLDER    writes icon-192.png and icon-512.png there
"""
import math
import struct
import sys
import zlib

BACK = (0x16, 0x23, 0x4A)
BUBBLE = (0xE8, 0x3A, 0x3A)
SHADE = (0x8E, 0x14, 0x1E)


def png(path, size, pixels):
    rows = b''.join(b'\x00' + bytes(pixels[y * size * 3:(y + 1) * size * 3]) for y in range(size))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n')
        out.write(chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0)))
        out.write(chunk(b'IDAT', zlib.compress(rows, 9)))
        out.write(chunk(b'IEND', b''))


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def icon(size):
    # The bubble fills the middle 60%, inside the safe zone of a maskable icon.
    pixels = bytearray(size * size * 3)
    centre, radius = size / 2, size * 0.30
    for y in range(size):
        for x in range(size):
            dx, dy = (x + 0.5 - centre) / radius, (y + 0.5 - centre) / radius
            d = math.hypot(dx, dy)
            colour = BACK
            if d < 1:
                colour = mix(BUBBLE, SHADE, max(0.0, min(1.0, (d * 0.8 + (dx + dy) * 0.25))))
                # The highlight, up and to the left.
                h = math.hypot(dx + 0.38, dy + 0.42)
                if h < 0.32:
                    colour = mix(colour, (255, 255, 255), (1 - h / 0.32) * 0.85)
            edge = 1 - d
            if 0 <= edge < 1.5 / radius:  # a soft rim against the background
                colour = mix(BACK, colour, edge * radius / 1.5)
            pixels[(y * size + x) * 3:(y * size + x) * 3 + 3] = bytes(colour)
    return pixels


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for size in (192, 512):
        png(f'{sys.argv[1]}/icon-{size}.png', size, icon(size))
