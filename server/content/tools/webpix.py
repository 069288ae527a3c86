"""Drawing, and GIF and JPEG writers, for the pictures of the game's web (Python 3 standard library
only). A Canvas holds RGB pixels; save_gif() makes a palette (the picture's own colours when they
are 256 or fewer, else the 216 web-safe colours with ordered dithering) and writes GIF89a with LZW;
save_jpeg() writes a baseline JPEG (4:4:4, quality-scaled tables, fixed-length Huffman codes)."""

import math
import random
import struct

import pixfont


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def hex_colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


class Canvas:
    def __init__(self, width, height, background=(255, 255, 255)):
        self.width, self.height = width, height
        self.px = [[tuple(background)] * width for _ in range(height)]

    # [shapes]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = tuple(colour)

    def get(self, x, y):
        return self.px[y][x]

    def rect(self, x, y, w, h, colour):
        for yy in range(max(0, y), min(self.height, y + h)):
            row = self.px[yy]
            for xx in range(max(0, x), min(self.width, x + w)):
                row[xx] = tuple(colour)

    def frame(self, x, y, w, h, colour, thickness=1):
        for t in range(thickness):
            self.rect(x + t, y + t, w - 2 * t, 1, colour)
            self.rect(x + t, y + h - 1 - t, w - 2 * t, 1, colour)
            self.rect(x + t, y + t, 1, h - 2 * t, colour)
            self.rect(x + w - 1 - t, y + t, 1, h - 2 * t, colour)

    def gradient(self, x, y, w, h, top, bottom, vertical=True):
        steps = h if vertical else w
        for i in range(steps):
            c = mix(top, bottom, i / max(1, steps - 1))
            if vertical:
                self.rect(x, y + i, w, 1, c)
            else:
                self.rect(x + i, y, 1, h, c)

    def bevel(self, x, y, w, h, face, raised=True, depth=2):
        """A 3-D button: lit edges at the top left, shadowed at the bottom right."""
        light, dark = mix(face, (255, 255, 255), 0.6), mix(face, (0, 0, 0), 0.45)
        if not raised:
            light, dark = dark, light
        self.rect(x, y, w, h, face)
        for d in range(depth):
            self.rect(x + d, y + d, w - 2 * d, 1, light)
            self.rect(x + d, y + d, 1, h - 2 * d, light)
            self.rect(x + d, y + h - 1 - d, w - 2 * d, 1, dark)
            self.rect(x + w - 1 - d, y + d, 1, h - 2 * d, dark)

    def disc(self, cx, cy, r, colour, ring=None):
        for yy in range(int(cy - r) - 1, int(cy + r) + 2):
            for xx in range(int(cx - r) - 1, int(cx + r) + 2):
                d = math.hypot(xx + 0.5 - cx, yy + 0.5 - cy)
                if d <= r:
                    self.put(xx, yy, ring if ring is not None and d > r - 1.2 else colour)

    def shaded_disc(self, cx, cy, r, colour, light=(255, 255, 255)):
        """A ball lit from the upper left."""
        for yy in range(int(cy - r) - 1, int(cy + r) + 2):
            for xx in range(int(cx - r) - 1, int(cx + r) + 2):
                dx, dy = xx + 0.5 - cx, yy + 0.5 - cy
                if dx * dx + dy * dy <= r * r:
                    spot = math.hypot(dx + r * 0.35, dy + r * 0.35) / (r * 1.6)
                    self.put(xx, yy, mix(light, colour, min(1.0, spot * 1.4)))

    def line(self, x0, y0, x1, y1, colour, width=1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x = round(x0 + (x1 - x0) * i / n)
            y = round(y0 + (y1 - y0) * i / n)
            self.rect(x - width // 2, y - width // 2, width, width, colour)

    def polygon(self, points, colour):
        """Fills a polygon by scan lines (even-odd)."""
        ys = [p[1] for p in points]
        for yy in range(max(0, int(min(ys))), min(self.height, int(max(ys)) + 1)):
            cy = yy + 0.5
            xs = []
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay <= cy < by) or (by <= cy < ay):
                    xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                self.rect(int(round(a)), yy, int(round(b)) - int(round(a)), 1, colour)

    def noise(self, amount, seed, x=0, y=0, w=None, h=None):
        """Grain, as in a scanned photograph."""
        rnd = random.Random(seed)
        w = self.width - x if w is None else w
        h = self.height - y if h is None else h
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                n = rnd.randint(-amount, amount)
                self.put(xx, yy, tuple(max(0, min(255, v + n)) for v in self.get(xx, yy)))

    def paste(self, other, x, y, key=None):
        for yy in range(other.height):
            for xx in range(other.width):
                c = other.px[yy][xx]
                if c != key:
                    self.put(x + xx, y + yy, c)

    # [text]

    @staticmethod
    def text_width(text, scale=1, bold=False):
        return len(text) * pixfont.ADVANCE * scale - scale + (1 if bold else 0)

    def text(self, x, y, text, colour, scale=1, bold=False, shadow=None):
        """Draws the text with its top left at (x, y); a shadow is drawn one pixel down and right."""
        if shadow is not None:
            self.text(x + max(1, scale // 2), y + max(1, scale // 2), text, shadow, scale, bold)
        for i, ch in enumerate(text):
            rows = pixfont.glyph(ch)
            ox = x + i * pixfont.ADVANCE * scale
            for ry, row in enumerate(rows):
                for rx, bit in enumerate(row):
                    if bit == "#":
                        self.rect(ox + rx * scale, y + ry * scale, scale + (1 if bold else 0), scale, colour)

    def centred_text(self, y, text, colour, scale=1, bold=False, shadow=None, x=0, w=None):
        w = self.width - x if w is None else w
        tw = self.text_width(text, scale, bold)
        self.text(x + (w - tw) // 2, y, text, colour, scale, bold, shadow)


# [GIF] ----------------------------------------------------------------------------------------

_BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def _palette_of(canvas, transparent):
    colours = {}
    for row in canvas.px:
        for c in row:
            if c not in colours:
                colours[c] = len(colours)
                if len(colours) > 256:
                    return None
    return colours


def _dithered(canvas):
    """Indices into the 6 x 6 x 6 web-safe palette, with a 4 x 4 ordered dither."""
    palette = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
    indices = []
    for y, row in enumerate(canvas.px):
        for x, c in enumerate(row):
            t = (_BAYER[y % 4][x % 4] + 0.5) / 16
            levels = [min(5, int(v / 51 + t)) for v in c]
            indices.append(levels[0] * 36 + levels[1] * 6 + levels[2])
    return palette, indices


def _lzw(indices, min_size):
    clear, end = 1 << min_size, (1 << min_size) + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code, size):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    size, next_code, table = min_size + 1, end + 1, {}
    emit(clear, size)
    w = None
    for k in indices:
        if w is None:
            w = k
            continue
        if (w, k) in table:
            w = table[(w, k)]
            continue
        emit(w, size)
        table[(w, k)] = next_code
        next_code += 1
        if next_code > (1 << size) and size < 12:
            size += 1
        if next_code == 4095:  # the table is full: start again
            emit(clear, size)
            size, next_code, table = min_size + 1, end + 1, {}
        w = k
    if w is not None:
        emit(w, size)
    emit(end, size)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def gif_bytes(canvas, transparent=None):
    colours = _palette_of(canvas, transparent)
    if colours is None:
        palette, indices = _dithered(canvas)
        transparent_index = None
    else:
        palette = list(colours)
        indices = [colours[c] for row in canvas.px for c in row]
        transparent_index = colours.get(tuple(transparent)) if transparent is not None else None
    bits = max(1, (len(palette) - 1).bit_length())
    palette += [(0, 0, 0)] * ((1 << bits) - len(palette))
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", canvas.width, canvas.height, 0xF0 | (bits - 1), 0, 0)
    for c in palette:
        data += bytes(c)
    if transparent_index is not None:
        data += bytes([0x21, 0xF9, 0x04, 0x01, 0, 0, transparent_index, 0])
    data += b"\x2C" + struct.pack("<HHHHB", 0, 0, canvas.width, canvas.height, 0)
    min_size = max(2, bits)
    data.append(min_size)
    stream = _lzw(indices, min_size)
    for i in range(0, len(stream), 255):
        chunk = stream[i:i + 255]
        data.append(len(chunk))
        data += chunk
    data += b"\x00\x3B"
    return bytes(data)


# [JPEG] ---------------------------------------------------------------------------------------

_LUMA = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56,
         14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
         49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
_CHROMA = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99,
           47, 66, 99, 99, 99, 99, 99, 99] + [99] * 32


def _zigzag():
    order = []
    for s in range(15):
        cells = [(y, s - y) for y in range(8) if 0 <= s - y < 8]
        order += cells if s % 2 else cells[::-1]
    return [y * 8 + x for y, x in order]


_ZIGZAG = _zigzag()
_COS = [[math.cos((2 * x + 1) * u * math.pi / 16) * (math.sqrt(0.5) if u == 0 else 1) for x in range(8)]
        for u in range(8)]
# Every symbol the baseline coder can use, each with a code of one fixed length: valid Huffman
# tables, if not the smallest files.
_DC_SYMBOLS = list(range(12))
_AC_SYMBOLS = [0x00, 0xF0] + [(run << 4) | size for run in range(16) for size in range(1, 11)]


def _scaled(table, quality):
    scale = 5000 / quality if quality < 50 else 200 - 2 * quality
    return [max(1, min(255, int((q * scale + 50) / 100))) for q in table]


def _dct(block):
    rows = [[sum(_COS[u][x] * block[y * 8 + x] for x in range(8)) / 2 for u in range(8)] for y in range(8)]
    return [sum(_COS[v][y] * rows[y][u] for y in range(8)) / 2 for v in range(8) for u in range(8)]


class _Bits:
    def __init__(self):
        self.out, self.acc, self.n = bytearray(), 0, 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc, self.n = 0, 0

    def flush(self):
        while self.n:
            self.put(1, 1)


def _category(v):
    size = abs(v).bit_length()
    return size, (v if v >= 0 else v + (1 << size) - 1)


def jpeg_bytes(canvas, quality=80):
    qt = [_scaled(_LUMA, quality), _scaled(_CHROMA, quality)]
    dc_code = {s: (i, 4) for i, s in enumerate(_DC_SYMBOLS)}
    ac_code = {s: (i, 8) for i, s in enumerate(_AC_SYMBOLS)}
    w, h = canvas.width, canvas.height
    planes = [[], [], []]
    for y in range((h + 7) // 8 * 8):
        for x in range((w + 7) // 8 * 8):
            r, g, b = canvas.px[min(y, h - 1)][min(x, w - 1)]
            planes[0].append(0.299 * r + 0.587 * g + 0.114 * b - 128)
            planes[1].append(-0.168736 * r - 0.331264 * g + 0.5 * b)
            planes[2].append(0.5 * r - 0.418688 * g - 0.081312 * b)
    stride = (w + 7) // 8 * 8
    bits, last_dc = _Bits(), [0, 0, 0]
    for by in range(0, (h + 7) // 8 * 8, 8):
        for bx in range(0, stride, 8):
            for c in range(3):
                block = [planes[c][(by + y) * stride + bx + x] for y in range(8) for x in range(8)]
                coefficients = _dct(block)
                q = qt[0 if c == 0 else 1]
                zz = [int(round(coefficients[i] / q[i])) for i in _ZIGZAG]
                size, value = _category(zz[0] - last_dc[c])
                last_dc[c] = zz[0]
                bits.put(*dc_code[size])
                bits.put(value, size)
                run = 0
                for v in zz[1:]:
                    if v == 0:
                        run += 1
                        continue
                    while run > 15:
                        bits.put(*ac_code[0xF0])
                        run -= 16
                    size, value = _category(max(-1023, min(1023, v)))
                    bits.put(*ac_code[(run << 4) | size])
                    bits.put(value, size)
                    run = 0
                if run:
                    bits.put(*ac_code[0x00])
    bits.flush()

    def segment(marker, payload):
        return bytes([0xFF, marker]) + struct.pack(">H", len(payload) + 2) + payload

    out = bytearray(b"\xFF\xD8")
    out += segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    for i, table in enumerate(qt):
        out += segment(0xDB, bytes([i]) + bytes(table[j] for j in _ZIGZAG))
    out += segment(0xC0, struct.pack(">BHHB", 8, h, w, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    for klass, symbols, length in ((0, _DC_SYMBOLS, 4), (1, _AC_SYMBOLS, 8)):
        counts = [0] * 16
        counts[length - 1] = len(symbols)
        out += segment(0xC4, bytes([klass << 4]) + bytes(counts) + bytes(symbols))
    out += segment(0xDA, bytes([3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0]))
    out += bits.out + b"\xFF\xD9"
    return bytes(out)
