#!/usr/bin/env python3
"""Draws Quandrel's icon and bitmaps and writes them under ui/resources/.

Everything is drawn from simple shapes and a small pixel font into palette
images, then written as uncompressed bottom-up BMP (BITMAPINFOHEADER) and as
ICO with AND masks. The windows' bitmaps are drawn again at each display
scale the windows pick from (125, 150, 200 and 250%): shapes are sampled at
the larger size, the pixel font's dots become blocks, so nothing is blurred
by stretching. Standard library only; the output is byte-for-byte
deterministic, so running it again must leave git clean.

    python3 tools/make_artwork.py [OUTPUT_DIR]
"""

import hashlib
import math
import os
import struct
import sys

# --------------------------------------------------------------------------
# Colours

BLACK = (0, 0, 0)
MAROON = (128, 0, 0)
GREEN = (0, 128, 0)
OLIVE = (128, 128, 0)
NAVY = (0, 0, 128)
PURPLE = (128, 0, 128)
TEAL = (0, 128, 128)
SILVER = (192, 192, 192)
GREY = (128, 128, 128)
RED = (255, 0, 0)
LIME = (0, 255, 0)
YELLOW = (255, 255, 0)
BLUE = (0, 0, 255)
FUCHSIA = (255, 0, 255)
AQUA = (0, 255, 255)
WHITE = (255, 255, 255)

# The system's 16-colour palette, in its usual order.
STANDARD_16 = [BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER,
               GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE]

# --------------------------------------------------------------------------
# Canvas and shapes. A canvas holds one RGB tuple per pixel (None where an
# icon is transparent); the writers turn it into palette indexes.


class Canvas:
    def __init__(self, width, height, fill):
        self.width = width
        self.height = height
        self.pixels = [[fill] * width for _ in range(height)]

    def get(self, x, y):
        return self.pixels[y][x]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        """Fills columns x0..x1-1 of rows y0..y1-1."""
        for y in range(max(y0, 0), min(y1, self.height)):
            for x in range(max(x0, 0), min(x1, self.width)):
                self.pixels[y][x] = colour

    def paint(self, inside, colour, threshold=0.5, samples=4):
        """Sets every pixel whose area is covered by the shape `inside`
        (a predicate on real coordinates) at least to `threshold`."""
        step = 1.0 / samples
        total = samples * samples
        for y in range(self.height):
            for x in range(self.width):
                hits = 0
                for j in range(samples):
                    for i in range(samples):
                        if inside(x + (i + 0.5) * step, y + (j + 0.5) * step):
                            hits += 1
                if hits and hits >= threshold * total:
                    self.pixels[y][x] = colour

    def blit(self, other, left, top, skip=None):
        for y in range(other.height):
            for x in range(other.width):
                colour = other.pixels[y][x]
                if colour != skip:
                    self.set(left + x, top + y, colour)

    def colours(self):
        return {c for row in self.pixels for c in row}


class ScaledCanvas:
    """A canvas drawn in the coordinates of its 100% size but stored `scale`
    times larger: shapes are sampled at the real pixels, single pixels and
    rectangles become blocks whose edges round to the nearest real pixel.
    At scale 1 it draws exactly what a plain Canvas does."""

    def __init__(self, width, height, fill, scale):
        self.scale = scale
        self.width = width
        self.height = height
        self.real = Canvas(self.edge(width), self.edge(height), fill)

    def edge(self, v):
        return int(math.floor(v * self.scale + 0.5))

    def set(self, x, y, colour):
        self.real.rect(self.edge(x), self.edge(y), self.edge(x + 1),
                       self.edge(y + 1), colour)

    def rect(self, x0, y0, x1, y1, colour):
        self.real.rect(self.edge(x0), self.edge(y0), self.edge(x1),
                       self.edge(y1), colour)

    def paint(self, inside, colour, threshold=0.5, samples=4):
        s = self.scale
        self.real.paint(lambda x, y: inside(x / s, y / s), colour, threshold,
                        samples)

    def blit(self, other, left, top, skip=None):
        """Copies another scaled canvas of the same scale, or a plain one
        as blocks."""
        if isinstance(other, ScaledCanvas):
            self.real.blit(other.real, self.edge(left), self.edge(top), skip)
        else:
            Canvas.blit(self, other, left, top, skip)


def neighbours(diagonal):
    steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]
    if diagonal:
        steps += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
    return steps


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_in, r_out):
    return lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def arc(cx, cy, r_in, r_out, start, end):
    """Part of a ring between two angles in degrees, measured clockwise on
    screen from the positive x axis; start may exceed end (wraps past 0)."""
    def inside(x, y):
        if not ring(cx, cy, r_in, r_out)(x, y):
            return False
        angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
        if start <= end:
            return start <= angle <= end
        return angle >= start or angle <= end
    return inside


def thin_path(points):
    """Pixels of a traced path as a one-pixel line: the doubled pixel at
    the corner of each step is dropped."""
    points = set(points)
    for x, y in sorted(points):
        horizontal = [d for d in (-1, 1) if (x + d, y) in points]
        vertical = [d for d in (-1, 1) if (x, y + d) in points]
        if len(horizontal) == 1 and len(vertical) == 1:
            others = {(x + dx, y + dy) for dx, dy in neighbours(True)} & points
            if len(others) == 2:
                points.discard((x, y))
    return points


def spiral_pixels(cx, cy, r_start, r_end, pitch, turn_at=0.0):
    """A spiral from r_start out to r_end, widening by `pitch` pixels per
    turn, clockwise on screen."""
    turns = (r_end - r_start) / pitch
    steps = int(turns * 360 * 2) + 2
    points = []
    for k in range(steps + 1):
        progress = k / steps
        r = r_start + (r_end - r_start) * progress
        t = math.radians(turn_at + 360.0 * turns * progress)
        points.append((math.floor(cx + r * math.cos(t)),
                       math.floor(cy + r * math.sin(t))))
    return thin_path(points)


def segment(x0, y0, x1, y1, width):
    """A straight stroke of the given width with round ends."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = ((x - x0) * dx + (y - y0) * dy) / length2
        t = min(1.0, max(0.0, t))
        px, py = x0 + t * dx - x, y0 + t * dy - y
        return px * px + py * py <= width * width / 4
    return inside


def polygon(points):
    """Even-odd point-in-polygon test."""
    def inside(x, y):
        result = False
        count = len(points)
        for k in range(count):
            xa, ya = points[k]
            xb, yb = points[(k + 1) % count]
            if (ya > y) != (yb > y):
                cross = xa + (y - ya) * (xb - xa) / (yb - ya)
                if x < cross:
                    result = not result
        return result
    return inside


def without(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


# --------------------------------------------------------------------------
# Pixel font: cap height 7, x-height 5, descenders 2 rows below the baseline.
# Each glyph is 9 rows from the cap line down; '#' is ink.

GLYPHS = {
    'F': ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    'Q': [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    'a': [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    'b': ["#....", "#....", "####.", "#...#", "#...#", "#...#", "####."],
    'c': [".....", ".....", ".###.", "#....", "#....", "#...#", ".###."],
    'd': ["....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"],
    'e': [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    'f': ["..##", ".#..", ".#..", "###.", ".#..", ".#..", ".#.."],
    'l': ["#..", "#..", "#..", "#..", "#..", "#..", ".##"],
    'n': [".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"],
    'o': [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    'r': [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    'u': [".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"],
    'w': [".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."],
    'y': [".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#",
          "....#", ".###."],
    '0': [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    '1': ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    '2': [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    '3': ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    '4': ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    '5': ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    '6': ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    '7': ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    '8': [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    '9': [".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."],
    ' ': ["...", "...", "...", "...", "...", "...", "..."],
}

CAP_HEIGHT = 7


def text_width(text, spacing=1):
    return sum(len(GLYPHS[ch][0]) for ch in text) + spacing * (len(text) - 1)


def text_mask(text, spacing=1):
    """The text as a two-colour canvas (True for ink), 9 rows high."""
    mask = Canvas(text_width(text, spacing), CAP_HEIGHT + 2, False)
    x = 0
    for ch in text:
        glyph = GLYPHS[ch]
        for row, line in enumerate(glyph):
            for col, cell in enumerate(line):
                if cell == '#':
                    mask.set(x + col, row, True)
        x += len(glyph[0]) + spacing
    return mask


def scale2x(mask):
    """Doubles a two-colour image, rounding off diagonal steps (the EPX
    rule), so enlarged pixel text keeps smooth slopes."""
    out = Canvas(mask.width * 2, mask.height * 2, False)

    def at(x, y):
        if 0 <= x < mask.width and 0 <= y < mask.height:
            return mask.get(x, y)
        return False

    for y in range(mask.height):
        for x in range(mask.width):
            p = at(x, y)
            a, b, c, d = at(x, y - 1), at(x + 1, y), at(x - 1, y), at(x, y + 1)
            e0 = e1 = e2 = e3 = p
            if c == a and c != d and a != b:
                e0 = a
            if a == b and a != c and b != d:
                e1 = b
            if d == c and d != b and c != a:
                e2 = c
            if b == d and b != a and d != c:
                e3 = d
            out.set(2 * x, 2 * y, e0)
            out.set(2 * x + 1, 2 * y, e1)
            out.set(2 * x, 2 * y + 1, e2)
            out.set(2 * x + 1, 2 * y + 1, e3)
    return out


def draw_mask(canvas, mask, left, top, colour):
    for y in range(mask.height):
        for x in range(mask.width):
            if mask.get(x, y):
                canvas.set(left + x, top + y, colour)


def dilate(mask, steps):
    """The mask grown by the given (dx, dy) offsets."""
    out = Canvas(mask.width, mask.height, False)
    for y in range(mask.height):
        for x in range(mask.width):
            if mask.get(x, y):
                for dx, dy in steps:
                    out.set(x + dx, y + dy, True)
    return out


# --------------------------------------------------------------------------
# File writers


def pack_rows(canvas, index_of, bits):
    """Palette indexes, bottom row first, each row padded to 4 bytes."""
    row_bytes = (canvas.width * bits + 31) // 32 * 4
    per_byte = 8 // bits
    data = bytearray()
    for y in reversed(range(canvas.height)):
        row = bytearray(row_bytes)
        for x in range(canvas.width):
            value = index_of(canvas.get(x, y))
            shift = (per_byte - 1 - x % per_byte) * bits
            row[x // per_byte] |= value << shift
        data += row
    return bytes(data)


def palette_bytes(palette, bits):
    entries = list(palette) + [BLACK] * ((1 << bits) - len(palette))
    return b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in entries)


def info_header(width, height, bits, image_size):
    # BITMAPINFOHEADER: uncompressed, full colour table (biClrUsed 0).
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0,
                       image_size, 0, 0, 0, 0)


def palette_lookup(canvas, palette):
    index = {colour: k for k, colour in enumerate(palette)}
    missing = canvas.colours() - set(index) - {None}
    if missing:
        raise ValueError('colours not in the palette: %s' % sorted(missing))
    return lambda colour: index.get(colour, 0)


def bmp_bytes(canvas, palette, bits):
    if len(palette) > (1 << bits):
        raise ValueError('palette too large for %d bits' % bits)
    pixels = pack_rows(canvas, palette_lookup(canvas, palette), bits)
    colour_table = palette_bytes(palette, bits)
    offset = 14 + 40 + len(colour_table)
    file_header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0,
                              offset)
    return (file_header + info_header(canvas.width, canvas.height, bits,
                                      len(pixels)) + colour_table + pixels)


def ico_bytes(images):
    """An icon file of 16-colour images with the standard palette; None
    pixels are transparent (AND mask set, colour black)."""
    bodies = []
    for canvas in images:
        xor = pack_rows(canvas, palette_lookup(canvas, STANDARD_16), 4)
        mask = Canvas(canvas.width, canvas.height, 0)
        for y in range(canvas.height):
            for x in range(canvas.width):
                if canvas.get(x, y) is None:
                    mask.set(x, y, 1)
        and_bits = pack_rows(mask, lambda bit: bit, 1)
        bodies.append(info_header(canvas.width, canvas.height * 2, 4,
                                  len(xor) + len(and_bits))
                      + palette_bytes(STANDARD_16, 4) + xor + and_bits)
    header = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b''
    for canvas, body in zip(images, bodies):
        entries += struct.pack('<BBBBHHII', canvas.width, canvas.height, 16,
                               0, 1, 4, len(body), offset)
        offset += len(body)
    return header + entries + b''.join(bodies)


# --------------------------------------------------------------------------
# The Quandrel emblem: a "Q" whose bowl holds the whorl of a fingerprint, the
# print a digest leaves of its data.


def draw_emblem(canvas, cx, cy, radius, rim, colours, whorl, tail,
                inner_edge=True, highlight=None):
    """colours: rim, outline, face, whorl, tail. whorl: the spiral's inner
    and outer radius, its pitch and starting angle. tail: start, end and
    width of the Q's stroke, relative to the centre."""
    rim_colour, edge_colour, face_colour, whorl_colour, tail_colour = colours
    r_in = radius - rim
    canvas.paint(disc(cx, cy, radius + 1), edge_colour)
    canvas.paint(ring(cx, cy, r_in, radius), rim_colour)
    canvas.paint(disc(cx, cy, r_in), face_colour)
    if inner_edge:
        canvas.paint(ring(cx, cy, r_in - 0.9, r_in + 0.1), edge_colour, 0.45)
    if highlight:
        # A glint on the upper left of the rim.
        canvas.paint(arc(cx, cy, r_in + rim * 0.3, r_in + rim * 0.75, 195, 255),
                     highlight)
    r_start, r_end, pitch, turn_at = whorl
    for x, y in spiral_pixels(cx, cy, r_start, r_end, pitch, turn_at):
        canvas.set(x, y, whorl_colour)
    (sx, sy), (ex, ey), width = tail
    stroke = segment(cx + sx, cy + sy, cx + ex, cy + ey, width)
    outline = segment(cx + sx, cy + sy, cx + ex, cy + ey, width + 2.2)
    canvas.paint(outline, edge_colour)
    canvas.paint(stroke, tail_colour)


ICON_COLOURS = (TEAL, BLACK, WHITE, NAVY, BLACK)


def make_icon(size):
    canvas = Canvas(size, size, None)
    if size == 32:
        draw_emblem(canvas, 14.5, 14.5, 12.6, 3.6, ICON_COLOURS,
                    (0.6, 7.2, 3.0, 0),
                    ((6.5, 6.5), (14.5, 14.5), 4.2), highlight=AQUA)
    else:
        draw_emblem(canvas, 7.5, 7.5, 6.4, 1.8, ICON_COLOURS,
                    (0.6, 3.4, 2.5, 0),
                    ((3.3, 3.3), (7.6, 7.6), 2.4), inner_edge=False)
    return canvas


# --------------------------------------------------------------------------
# Bitmap 129: the maker's wordmark for the main window, black on white so
# that the window maps it to its button-text and button-face colours.


def make_logo(scale=1):
    canvas = ScaledCanvas(66, 17, WHITE, scale)
    # A hexagon nut as the maker's mark.
    cx, cy, r = 7.5, 8.5, 7.6
    hexagon = polygon([(cx + r * math.cos(math.radians(a)),
                        cy + r * math.sin(math.radians(a)))
                       for a in range(0, 360, 60)])
    canvas.paint(without(hexagon, disc(cx, cy, 4.1)), BLACK)
    words = text_mask('Ferrowby')
    draw_mask(canvas, words, 66 - words.width - 1, 5, BLACK)
    return canvas


# --------------------------------------------------------------------------
# Bitmap 131: the size grip, drawn as three raised ridges into the corner.


def make_grip():
    canvas = Canvas(16, 16, SILVER)
    for y in range(16):
        for x in range(16):
            d = (15 - x) + (15 - y)
            if d < 1 or d > 12:
                continue
            phase = (d - 1) % 4
            if phase in (0, 1):
                canvas.set(x, y, GREY)
            elif phase == 2:
                canvas.set(x, y, WHITE)
    return canvas


# --------------------------------------------------------------------------
# About box: banner 135 and logo 132 are drawn in black, silver and teal
# (and white), which the box maps to a dark navy, silver and mid grey. The
# logo sits on the middle of the stretched banner, so both share the same
# horizontal rules at the same rows, and the banner keeps its middle clear.

RULE_ROWS = (62, 65)


def digest_bars(seed, count):
    """Bar heights 0..1 taken from a digest, so the pattern is repeatable."""
    data = b''
    counter = 0
    while len(data) < count:
        data += hashlib.md5(seed + bytes([counter])).digest()
        counter += 1
    return [byte / 255 for byte in data[:count]]


def make_about_banner(scale=1):
    width, height = 236, 72
    canvas = ScaledCanvas(width, height, BLACK, scale)
    for row in RULE_ROWS:
        canvas.rect(0, row, width, row + 1, TEAL)
    # Bars rise from the upper rule, tallest at the edges and fading out
    # before the middle third, where the logo lies.
    heights = digest_bars(b'Quandrel', (width + 1) // 3)
    clear_half = 50
    centre = width / 2
    for k, level in enumerate(heights):
        x = 3 * k
        distance = abs(x + 0.5 - centre)
        if distance < clear_half:
            continue
        envelope = min(1.0, (distance - clear_half) / (centre - clear_half) * 1.6)
        bar = int(round((6 + 40 * level) * envelope))
        if bar < 2:
            continue
        top = RULE_ROWS[0] - 2 - bar
        canvas.rect(x, top, x + 2, RULE_ROWS[0] - 2, TEAL)
        canvas.rect(x, top, x + 2, top + 1, SILVER)
    return canvas


def make_about_logo(scale=1):
    width, height = 130, 72
    canvas = ScaledCanvas(width, height, BLACK, scale)
    for row in RULE_ROWS:
        canvas.rect(0, row, width, row + 1, TEAL)
    emblem = ScaledCanvas(40, 40, BLACK, scale)
    draw_emblem(emblem, 18.5, 18.5, 15.6, 4.2,
                (SILVER, BLACK, BLACK, TEAL, SILVER),
                (0.6, 9.6, 3.0, 0),
                ((9.0, 9.0), (19.0, 19.0), 5.0))
    # One pixel right of centre: the tail weighs the Q to the right.
    canvas.blit(emblem, (width - emblem.width) // 2 + 1, 2)
    words = scale2x(text_mask('Quandrel'))
    shadow = dilate(words, [(1, 1)])
    left = (width - words.width) // 2
    top = 42
    draw_mask(canvas, shadow, left, top, TEAL)
    draw_mask(canvas, words, left, top, WHITE)
    return canvas


ABOUT_LOGO_PALETTE = [BLACK, SILVER, TEAL, WHITE]


# --------------------------------------------------------------------------
# Bitmap 133: the picture at the left of the About box, shown as it is. A
# magnifying glass in the shape of the emblem over a page of data, and the
# digest below. It carries its own dark background, matching the banner.

DEEP = (0, 9, 26)
PICTURE_SHADES = [DEEP, (0, 18, 44), (0, 28, 62), (0, 40, 80), (0, 54, 96)]
PAPER = (224, 224, 224)
DARK_GREY = (64, 64, 64)
PICTURE_PALETTE = PICTURE_SHADES + [BLACK, WHITE, SILVER, GREY, DARK_GREY,
                                    TEAL, AQUA, PAPER]


BAYER_4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def shade_vertically(canvas, shades):
    """Fills the canvas from the first shade at the top to the last at the
    bottom, ordered-dithered between neighbouring shades, pixel by real
    pixel."""
    canvas = getattr(canvas, 'real', canvas)
    for y in range(canvas.height):
        level = y * (len(shades) - 1) / (canvas.height - 1)
        base = min(int(level), len(shades) - 2)
        fraction = level - base
        for x in range(canvas.width):
            upper = fraction * 16 > BAYER_4[y % 4][x % 4] + 0.5
            canvas.set(x, y, shades[base + 1] if upper else shades[base])


def make_about_picture(scale=1):
    width, height = 108, 124
    canvas = ScaledCanvas(width, height, DEEP, scale)
    shade_vertically(canvas, PICTURE_SHADES)
    # The page, with a folded corner and lines of text.
    px0, py0, px1, py1, fold = 14, 10, 66, 78, 12
    page = polygon([(px0, py0), (px1 - fold, py0), (px1, py0 + fold),
                    (px1, py1), (px0, py1)])
    canvas.paint(polygon([(px0 + 3, py0 + 3), (px1 + 3, py0 + 3 + fold),
                          (px1 + 3, py1 + 3), (px0 + 3, py1 + 3)]), BLACK)
    canvas.paint(page, WHITE)
    canvas.paint(polygon([(px1 - fold, py0), (px1 - fold, py0 + fold),
                          (px1, py0 + fold)]), SILVER)
    lengths = digest_bars(b'page', 16)
    for k, y in enumerate(range(py0 + 8, py1 - 4, 5)):
        right = px1 - 6 if y > py0 + fold + 2 else px1 - fold - 3
        length = int((right - px0 - 6) * (0.55 + 0.45 * lengths[k]))
        canvas.rect(px0 + 5, y, px0 + 5 + length, y + 2, SILVER)
    # The emblem as a lens over the page.
    emblem_colours = (TEAL, BLACK, PAPER, GREY, BLACK)
    draw_emblem(canvas, 62.5, 62.5, 22.6, 5.0, emblem_colours,
                (0.6, 15.4, 3.0, 0),
                ((13.5, 13.5), (33.0, 33.0), 7.0), highlight=AQUA)
    # The digest the page leaves: hex digits in a result box.
    digits = text_mask('9e107d9d')
    box_left = (width - digits.width) // 2 - 5
    box_top = 104
    canvas.rect(box_left, box_top, box_left + digits.width + 10,
                box_top + 15, BLACK)
    canvas.rect(box_left + 1, box_top + 1, box_left + digits.width + 10,
                box_top + 15, DARK_GREY)
    canvas.rect(box_left + 1, box_top + 1, box_left + digits.width + 9,
                box_top + 14, DEEP)
    draw_mask(canvas, digits, box_left + 5, box_top + 4, AQUA)
    return canvas


# --------------------------------------------------------------------------


# The display scales the windows have bitmaps for, in percent.
SCALES = (100, 125, 150, 200, 250)


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = argv[1] if len(argv) > 1 else os.path.join(root, 'ui', 'resources')
    os.makedirs(out, exist_ok=True)
    files = {
        'quandrel.ico': ico_bytes([make_icon(32), make_icon(16)]),
        'grip.bmp': bmp_bytes(make_grip(), STANDARD_16, 4),
    }
    # Each window bitmap at 100% as NAME.bmp, and at the larger display
    # scales as NAME_125.bmp ... NAME_250.bmp.
    bitmaps = [
        ('logo', make_logo, STANDARD_16, 4),
        ('about_logo', make_about_logo, ABOUT_LOGO_PALETTE, 8),
        ('about_picture', make_about_picture, PICTURE_PALETTE, 4),
        ('about_banner', make_about_banner, STANDARD_16, 4),
    ]
    for name, draw, palette, bits in bitmaps:
        for percent in SCALES:
            suffix = '' if percent == 100 else '_%d' % percent
            files[name + suffix + '.bmp'] = bmp_bytes(
                draw(percent / 100).real, palette, bits)
    for name, data in files.items():
        with open(os.path.join(out, name), 'wb') as f:
            f.write(data)
        print('%-18s %6d bytes' % (name, len(data)))


if __name__ == '__main__':
    main(sys.argv)
