#!/usr/bin/env python3
"""Writes the reading-plan program's pictures as XPM text files from the descriptions below.

    python3 data/lectoplan/make_pictures.py     (from the source tree; rewrites the .xpm files)

background.xpm  the main form's and the about box's picture: an evening sky over a reading desk
                with an open book, stretched over the window.
cue_card.xpm    the cue card's parchment with a thin brown frame.
credit.xpm      the about box's credit picture: a tree by the water (Psalm 1:3) under a morning sky.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SYMBOLS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def write_xpm(name, pixels):
    height, width = len(pixels), len(pixels[0])
    colours = sorted({c for row in pixels for c in row})
    if len(colours) > len(SYMBOLS):
        raise SystemExit(f"{name}: {len(colours)} colours, more than {len(SYMBOLS)}")
    symbol = {c: SYMBOLS[i] for i, c in enumerate(colours)}
    lines = ["/* XPM */", f"static const char* {name.split('.')[0]}[] = {{",
             f'"{width} {height} {len(colours)} 1",']
    lines += [f'"{symbol[c]} c #{c[0]:02X}{c[1]:02X}{c[2]:02X}",' for c in colours]
    lines += ['"' + "".join(symbol[c] for c in row) + '",' for row in pixels]
    lines[-1] = lines[-1].rstrip(",")
    lines.append("};")
    with open(os.path.join(HERE, name), "w") as out:
        out.write("\n".join(lines) + "\n")


def steps(t, n):
    """t (0..1) brought to one of n levels, so that a gradient needs few colours."""
    return min(n - 1, int(t * n)) / (n - 1)


def background():
    width, height = 96, 72
    sky_top, sky_low = (24, 34, 84), (196, 150, 104)
    desk, page, spine = (92, 58, 34), (240, 230, 200), (150, 110, 70)
    pixels = []
    for y in range(height):
        row = []
        for x in range(width):
            colour = mix(sky_top, sky_low, steps(y / (height * 0.7), 12))
            if y >= height * 0.7:
                colour = desk
            # The open book: two pages meeting at the spine in the middle of the desk.
            bx, by = x - width / 2, y - height * 0.66
            if -26 <= bx <= 26 and -6 + abs(bx) * 0.12 <= by <= 6:
                colour = spine if abs(bx) < 1 else page
                if abs(bx) >= 1 and int(by + 6) % 3 == 0 and 4 < abs(bx) < 23:
                    colour = (170, 160, 140)  # lines of text
            row.append(colour)
        pixels.append(row)
    return pixels


def cue_card():
    width, height = 60, 50
    light, dark, frame = (250, 244, 222), (226, 210, 170), (120, 84, 48)
    pixels = []
    for y in range(height):
        row = []
        for x in range(width):
            edge = min(x, y, width - 1 - x, height - 1 - y)
            colour = frame if edge == 1 else mix(light, dark, steps(1 - min(edge, 12) / 12, 6))
            row.append(colour)
        pixels.append(row)
    return pixels


def credit():
    width, height = 32, 80
    sky_top, sky_low = (120, 170, 230), (250, 220, 160)
    water, trunk, leaves = (60, 110, 170), (100, 66, 40), (40, 120, 50)
    pixels = []
    for y in range(height):
        row = []
        for x in range(width):
            colour = mix(sky_top, sky_low, steps(y / (height * 0.75), 8))
            if y >= height * 0.75:
                colour = water
            if 14 <= x <= 17 and height * 0.35 <= y < height * 0.78:
                colour = trunk
            cx, cy = x - 15.5, y - height * 0.3
            if cx * cx / 144 + cy * cy / 196 <= 1:
                colour = leaves
            row.append(colour)
        pixels.append(row)
    return pixels


write_xpm("background.xpm", background())
write_xpm("cue_card.xpm", cue_card())
write_xpm("credit.xpm", credit())
