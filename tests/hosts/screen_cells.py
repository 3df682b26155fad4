#!/usr/bin/env python3
"""Reads a screenshot of the game's window (xwd format) back into the 80 x 25 text cells.

The window shows the 640 x 200 image in the largest centred 4:3 area. Each of the image's
pixels is read at the centre of the block it covers in the window, where the scaling leaves
its colour exact, and matched exactly against the 16 colours of the palette. Each cell's
8 x 8 pixels are then matched exactly against the game's font: a cell with one colour besides
black gives that glyph in that colour.

Usage: screen_cells.py FONT_SOURCE SHOT.xwd [--png OUT.png]
Prints 25 rows of text (code page 437 shown as Unicode; '?' a cell that is no glyph), a line
"--", and 25 rows of one character per cell: the cell's colour as a hex digit, '.' for a cell
without foreground pixels, '*' for a cell of several colours.
"""

import re
import struct
import sys
import zlib

WIDTH, HEIGHT = 640, 200
PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]
COLOUR_OF = {rgb: index for index, rgb in enumerate(PALETTE)}


def read_font(path):
    text = open(path, encoding="utf-8").read()
    body = text[text.index("{"):]
    values = [int(value, 16) for value in re.findall(r"0x([0-9A-Fa-f]{2})", body)]
    if len(values) != 2048:
        sys.exit(f"{path}: expected 2048 glyph bytes, found {len(values)}")
    glyphs = {}
    # Printable ASCII first, so that a glyph shared by two codes reads as the common one.
    for code in list(range(32, 127)) + list(range(128, 256)) + list(range(1, 32)) + [127]:
        glyphs.setdefault(tuple(values[code * 8:code * 8 + 8]), code)
    return glyphs


def read_xwd(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, _version, pixmap_format, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14:17]
    colour_entries = fields[19]
    if pixmap_format != 2 or bits_per_pixel != 32 or depth < 24:
        sys.exit(f"{path}: need a 32-bit ZPixmap, got format {pixmap_format}, {bits_per_pixel} bits")
    offset = header_size + colour_entries * 12
    pixel_format = "<I" if byte_order == 0 else ">I"

    def shift_of(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [shift_of(mask) for mask in (red_mask, green_mask, blue_mask)]
    masks = (red_mask, green_mask, blue_mask)

    def pixel(x, y):
        (value,) = struct.unpack_from(pixel_format, data, offset + y * bytes_per_line + x * 4)
        return tuple((value & mask) >> shift for mask, shift in zip(masks, shifts))

    return width, height, pixel


def four_by_three_area(width, height):
    area_width, area_height = width, width * 3 // 4
    if area_height > height:
        area_width, area_height = height * 4 // 3, height
    return (width - area_width) // 2, (height - area_height) // 2, area_width, area_height


def read_image(path):
    width, height, pixel = read_xwd(path)
    left, top, area_width, area_height = four_by_three_area(width, height)
    image = []
    for y in range(HEIGHT):
        window_y = top + (2 * y + 1) * area_height // (2 * HEIGHT)
        row = []
        for x in range(WIDTH):
            window_x = left + (2 * x + 1) * area_width // (2 * WIDTH)
            rgb = pixel(window_x, window_y)
            if rgb not in COLOUR_OF:
                sys.exit(f"{path}: pixel ({x}, {y}) at ({window_x}, {window_y}) is {rgb}, no colour of the palette")
            row.append(COLOUR_OF[rgb])
        image.append(row)
    return image


def read_cells(image, glyphs):
    text_rows, colour_rows = [], []
    for row in range(25):
        text, colours = "", ""
        for column in range(80):
            block = [image[row * 8 + y][column * 8:column * 8 + 8] for y in range(8)]
            lit = {colour for line in block for colour in line if colour != 0}
            if not lit:
                text, colours = text + " ", colours + "."
                continue
            if len(lit) > 1:
                text, colours = text + "?", colours + "*"
                continue
            (colour,) = lit
            bitmap = tuple(sum(0x80 >> x for x in range(8) if line[x] == colour) for line in block)
            code = glyphs.get(bitmap)
            text += "?" if code is None else bytes([code]).decode("cp437")
            colours += "%x" % colour
        text_rows.append(text)
        colour_rows.append(colours)
    return text_rows, colour_rows


def write_png(path, image):
    raw = b"".join(b"\0" + bytes(c for index in row for c in PALETTE[index]) for row in image)

    def chunk(kind, payload):
        return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw)))
        out.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) not in (3, 5):
        sys.exit(__doc__)
    glyphs = read_font(sys.argv[1])
    image = read_image(sys.argv[2])
    if len(sys.argv) == 5 and sys.argv[3] == "--png":
        write_png(sys.argv[4], image)
    text_rows, colour_rows = read_cells(image, glyphs)
    sys.stdout.reconfigure(encoding="utf-8")
    print("\n".join(text_rows))
    print("--")
    print("\n".join(colour_rows))


if __name__ == "__main__":
    main()
