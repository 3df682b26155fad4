#!/usr/bin/env python3
"""Draws the game's icons into data/icons: the title screen's green triangle inside its brown
frame of three-bar glyphs, on black. 64 pixels and up are rendered from molventarik.svg with
rsvg-convert (package librsvg2-bin); 16, 32 and 48 are drawn pixel by pixel here, because the
frame's one-pixel bars blur away when the drawing is scaled that small.

The PNGs are committed; run this again only after changing the picture:
    tools/makeicons.py
"""

import os
import struct
import subprocess
import zlib

ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "icons")
BLACK = (0x00, 0x00, 0x00)
GREEN = (0x00, 0xAA, 0x00)
BROWN = (0xAA, 0x55, 0x00)


def writePng(path, pixels):
    height = len(pixels)
    width = len(pixels[0])
    raw = b"".join(b"\0" + bytes(c for rgb in row for c in rgb) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                  + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def drawLine(pixels, start, end, colour):
    """Bresenham, both ends included, as the game's own line drawing plots them."""
    (x, y), (x1, y1) = start, end
    dx, dy = abs(x1 - x), -abs(y1 - y)
    sx, sy = (1 if x1 > x else -1), (1 if y1 > y else -1)
    error = dx + dy
    while True:
        pixels[y][x] = colour
        if (x, y) == (x1, y1):
            return
        if 2 * error >= dy:
            error += dy
            x += sx
        if 2 * error <= dx:
            error += dx
            y += sy


def drawFrame(pixels, cellWidth, cellHeight, barRows):
    """A ring of glyph cells round the edge; each glyph is bars one pixel high, one pixel
    short of the cell's width, as the glyph leaves its last column free."""
    size = len(pixels)
    columns, rows = size // cellWidth, size // cellHeight
    for cellRow in range(rows):
        for cellColumn in range(columns):
            onRing = cellRow in (0, rows - 1) or cellColumn in (0, columns - 1)
            if not onRing:
                continue
            for bar in barRows:
                y = cellRow * cellHeight + bar
                for x in range(cellColumn * cellWidth, (cellColumn + 1) * cellWidth - 1):
                    pixels[y][x] = BROWN


def drawSmall(size, cellWidth, cellHeight, barRows, apexRow, baseRow, baseLeft):
    pixels = [[BLACK] * size for _ in range(size)]
    drawFrame(pixels, cellWidth, cellHeight, barRows)
    apexLeft = size // 2 - 1
    mirror = size - 1
    drawLine(pixels, (apexLeft, apexRow), (baseLeft, baseRow), GREEN)
    drawLine(pixels, (mirror - apexLeft, apexRow), (mirror - baseLeft, baseRow), GREEN)
    drawLine(pixels, (baseLeft, baseRow), (mirror - baseLeft, baseRow), GREEN)
    writePng(os.path.join(ICONS, f"molventarik-{size}.png"), pixels)


def main():
    drawSmall(16, 2, 4, (1, 3), apexRow=4, baseRow=11, baseLeft=4)
    drawSmall(32, 4, 8, (1, 3, 5), apexRow=8, baseRow=23, baseLeft=9)
    drawSmall(48, 6, 8, (1, 3, 5), apexRow=9, baseRow=38, baseLeft=12)
    for size in (64, 128, 256):
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size),
                        os.path.join(ICONS, "molventarik.svg"),
                        "-o", os.path.join(ICONS, f"molventarik-{size}.png")], check=True)


if __name__ == "__main__":
    main()
