#!/usr/bin/env python3
"""Draws the scrollbar skin, scrollbar_skin.bmp next to this script.

The skin is a 35 x 78 grid of 16-pixel-wide cells with white lines between
and around them. Track pieces are white outside their rounded outline, thumb
pieces magenta; the painter copies them with those colours left out.
Run it again after changing a piece; the build embeds the .bmp it writes.
"""
import os
import struct

WIDTH, HEIGHT = 35, 78
WHITE = (255, 255, 255)
MAGENTA = (255, 0, 255)

# Left to right across the track, lighter at the left.
TRACK_RAMP = [219, 216, 213, 210, 208, 204, 201, 197, 194, 191, 187, 185, 182, 179, 177, 178]
# Opaque columns of the first five rows, counted from a rounded end.
ROUNDED_END = [(5, 10), (3, 12), (2, 13), (1, 14), (1, 14)]
THUMB_GREY, THUMB_SIDE = 121, 135

COLUMN_A, COLUMN_B = 1, 18
ROW_1, ROW_2, ROW_3, ROW_4, ROW_5 = 1, 18, 35, 44, 61


def grey(n):
    return (n, n, n)


def span(row, rows, top, bottom):
    """Opaque columns of a row of a piece whose rounded ends are at top/bottom."""
    if top and row < len(ROUNDED_END):
        return ROUNDED_END[row]
    if bottom and rows - 1 - row < len(ROUNDED_END):
        return ROUNDED_END[rows - 1 - row]
    return (0, 15)


def opaque(row, col, rows, top, bottom):
    if not 0 <= row < rows or not 0 <= col < 16:
        return False
    first, last = span(row, rows, top, bottom)
    return first <= col <= last


def track_cap(shade, top):
    """A 16 x 16 end of the track: the ramp, rounded at the top or the bottom."""
    cell = {}
    for row in range(16):
        for col in range(16):
            if opaque(row, col, 16, top, not top):
                cell[(col, row)] = grey(TRACK_RAMP[col] + shade)
            else:
                cell[(col, row)] = WHITE
    return cell


def thumb_square(fill):
    """The 16 x 16 rounded thumb square, its outline lighter than its fill."""
    cell = {}
    for row in range(16):
        for col in range(16):
            if not opaque(row, col, 16, True, True):
                cell[(col, row)] = MAGENTA
                continue
            neighbours = [(row - 1, col), (row + 1, col), (row, col - 1), (row, col + 1)]
            edge = not all(opaque(r, c, 16, True, True) for r, c in neighbours)
            if not edge:
                colour = fill
            elif row in (0, 15):
                colour = fill + 44  # the very end catches the most light
            elif row < 5 or row > 10:
                colour = fill + 29
            else:
                colour = fill + 14  # the straight sides match the thumb body
            cell[(col, row)] = grey(colour)
    return cell


def track_body():
    return {(col, row): grey(TRACK_RAMP[col]) for row in range(8) for col in range(16)}


def thumb_body():
    return {
        (col, row): grey(THUMB_SIDE if col in (0, 15) else THUMB_GREY)
        for row in range(8)
        for col in range(16)
    }


def draw():
    image = [[WHITE] * WIDTH for _ in range(HEIGHT)]

    def put(x0, y0, cell):
        for (col, row), colour in cell.items():
            image[y0 + row][x0 + col] = colour

    put(COLUMN_A, ROW_1, track_cap(0, top=True))
    put(COLUMN_A, ROW_2, thumb_square(THUMB_GREY))
    put(COLUMN_A, ROW_3, track_body())
    put(COLUMN_A, ROW_4, track_cap(0, top=False))
    # Pressed and hot looks: kept in the skin, not drawn by the editor.
    put(COLUMN_B, ROW_1, track_cap(-20, top=True))
    put(COLUMN_B, ROW_2, thumb_square(THUMB_GREY + 20))
    put(COLUMN_B, ROW_3, thumb_body())
    put(COLUMN_B, ROW_4, track_cap(-20, top=False))
    put(COLUMN_A, ROW_5, thumb_square(THUMB_GREY - 20))
    return image


def bmp_bytes(image):
    """An uncompressed 24-bit BMP, rows bottom-up, each padded to 4 bytes."""
    stride = (WIDTH * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(image):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        pixels += line + bytes(stride - len(line))
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    return header + info + bytes(pixels)


if __name__ == "__main__":
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scrollbar_skin.bmp")
    with open(path, "wb") as f:
        f.write(bmp_bytes(draw()))
