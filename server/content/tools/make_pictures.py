#!/usr/bin/env python3
"""Makes the pictures of the game's web under server/content/web/ (run from anywhere):

    python3 server/content/tools/make_pictures.py

Every picture is drawn here from shapes and a pixel font, with fixed random seeds, so the output is
the same on every run; the files are committed with the pages that use them."""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from webpix import Canvas, gif_bytes, hex_colour as H, jpeg_bytes, mix  # noqa: E402

WEB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web")
WHITE, BLACK, SILVER, GREY = (255, 255, 255), (0, 0, 0), (192, 192, 192), (128, 128, 128)
PICTURES = {}


def picture(path):
    def register(draw):
        PICTURES[path] = draw
        return draw
    return register


# [common shapes] ------------------------------------------------------------------------------

def logo(w, h, words, background, colours, scale=3, shadow=BLACK, top=None):
    """Words in the pixel font on a background (a colour or a (top, bottom) gradient)."""
    c = Canvas(w, h)
    if isinstance(background[0], tuple):
        c.gradient(0, 0, w, h, background[0], background[1])
    else:
        c.rect(0, 0, w, h, background)
    total = sum(Canvas.text_width(t, scale, True) for t in words) + 4 * scale * (len(words) - 1)
    x = (w - total) // 2
    y = (h - 7 * scale) // 2 if top is None else top
    for text, colour in zip(words, colours):
        c.text(x, y, text, colour, scale, True, shadow)
        x += Canvas.text_width(text, scale, True) + 4 * scale
    return c


def button88(line1, line2, face, ink, accent=None, style="bevel"):
    """An 88 x 31 button, the kind sites swapped to link to each other."""
    c = Canvas(88, 31, face)
    if style == "bevel":
        c.bevel(0, 0, 88, 31, face)
    elif style == "frame":
        c.frame(0, 0, 88, 31, BLACK)
        c.frame(2, 2, 84, 27, ink)
    elif style == "split":
        c.rect(0, 0, 31, 31, accent)
        c.frame(0, 0, 88, 31, BLACK)
    x = 33 if style == "split" else 0
    c.centred_text(6, line1, ink, 1, True, x=x, w=88 - x)
    c.centred_text(18, line2, accent if accent and style != "split" else ink, 1, False, x=x, w=88 - x)
    return c


def icon_flower(c, cx, cy, r, petal=(230, 40, 40), centre=(255, 220, 0)):
    for i in range(6):
        a = i * math.pi / 3
        c.disc(cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55, r * 0.42, petal, ring=mix(petal, BLACK, 0.4))
    c.disc(cx, cy, r * 0.32, centre, ring=(160, 120, 0))


def icon_cards(c, x, y):
    for i, (dx, suit) in enumerate(((0, (200, 0, 0)), (9, BLACK))):
        c.rect(x + dx, y + i * 3, 16, 22, WHITE)
        c.frame(x + dx, y + i * 3, 16, 22, BLACK)
        c.text(x + dx + 3, y + i * 3 + 3, "A" if i else "K", suit)
        c.disc(x + dx + 9, y + i * 3 + 15, 3, suit)


def icon_ftp(c, x, y):
    c.bevel(x, y + 8, 14, 18, (230, 200, 90))
    c.bevel(x + 17, y + 8, 14, 18, (120, 170, 230))
    c.polygon([(x + 10, y + 2), (x + 22, y + 2), (x + 22, y - 1), (x + 28, y + 4), (x + 22, y + 9),
               (x + 22, y + 6), (x + 10, y + 6)], (0, 130, 0))


def photo_sky(c, top, bottom, seed):
    c.gradient(0, 0, c.width, c.height, top, bottom)
    rnd = random.Random(seed)
    for _ in range(6):
        cx, cy, r = rnd.randint(0, c.width), rnd.randint(0, c.height // 3), rnd.randint(8, 18)
        for k in range(4):
            c.disc(cx + k * r * 0.7, cy + rnd.randint(-3, 3), r * (0.8 + 0.2 * (k % 2)), mix(top, WHITE, 0.55))


def block_of_flats(c, x, y, w, h, wall, floors, seed):
    rnd = random.Random(seed)
    c.rect(x, y, w, h, wall)
    c.rect(x, y, 3, h, mix(wall, BLACK, 0.25))
    rows, cols = floors, max(2, w // 14)
    for r in range(rows):
        for k in range(cols):
            lit = rnd.random() < 0.35
            wx, wy = x + 5 + k * (w - 8) // cols, y + 5 + r * (h - 8) // rows
            c.rect(wx, wy, 6, 7, (250, 220, 120) if lit else (60, 70, 90))


# [www.start.net] ------------------------------------------------------------------------------

@picture("www.start.net/img/logo.gif")
def _():
    c = Canvas(200, 50)
    c.text(6, 8, "СТАРТ", (204, 0, 0), 5, True, shadow=(255, 170, 170))
    c.text(152, 24, ".НЕТ", (0, 0, 153), 2, True)
    c.polygon([(160, 6), (190, 6), (190, 0), (199, 10), (190, 20), (190, 14), (160, 14)], (255, 153, 0))
    return c


@picture("www.start.net/img/banner.gif")
def _():
    c = Canvas(468, 60)
    c.gradient(0, 0, 468, 60, (0, 102, 51), (0, 60, 30))
    c.frame(0, 0, 468, 60, (255, 255, 0), 2)
    c.text(14, 10, "ФРИНЕТ", (255, 255, 0), 4, True, shadow=BLACK)
    c.text(148, 12, "ИНТЕРНЕТ БЕСПЛАТНО!", WHITE, 2, True)
    c.text(148, 34, "ЗВОНИ: 52-00-52", (255, 255, 0), 2, True)
    c.bevel(396, 14, 60, 32, (255, 204, 0))
    c.centred_text(26, "ЖМИ!", (153, 0, 0), 1, True, x=396, w=60)
    return c


@picture("www.start.net/img/bar.gif")
def _():
    c = Canvas(8, 10)
    c.gradient(0, 0, 8, 10, (102, 153, 255), (0, 51, 153))
    return c


# [www.katalog.net] ----------------------------------------------------------------------------

@picture("www.katalog.net/img/logo.gif")
def _():
    c = Canvas(240, 60, (255, 255, 240))
    cx, cy = 30, 30
    for k in range(8):
        a = k * math.pi / 4
        c.line(cx, cy, int(cx + math.cos(a) * 28), int(cy + math.sin(a) * 28), GREY)
    for r in (8, 15, 22):
        pts = [(cx + math.cos(k * math.pi / 4) * r, cy + math.sin(k * math.pi / 4) * r) for k in range(9)]
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            c.line(int(ax), int(ay), int(bx), int(by), GREY)
    c.disc(cx + 10, cy + 4, 4, BLACK)
    c.line(cx + 10, 0, cx + 10, cy, BLACK)
    c.text(66, 16, "ПАУТИНКА", (102, 0, 102), 3, True, shadow=(220, 200, 220))
    c.text(68, 42, "КАТАЛОГ САЙТОВ", GREY)
    return c


@picture("www.katalog.net/img/razdely.gif")
def _():
    c = Canvas(440, 70, (255, 255, 240))
    for i, (name, face) in enumerate((("УЧЁБА", (51, 102, 204)), ("ИГРЫ", (204, 51, 0)),
                                      ("МУЗЫКА", (0, 153, 102)), ("КИНО", (153, 51, 153)))):
        x = 4 + i * 109
        c.bevel(x, 6, 104, 58, face, depth=3)
        c.centred_text(28, name, WHITE, 2, True, shadow=BLACK, x=x, w=104)
    return c


# [www.top100.net] -----------------------------------------------------------------------------

@picture("www.top100.net/img/logo.gif")
def _():
    return logo(180, 50, ["TOP", "100"], ((255, 255, 255), (255, 230, 180)), [(0, 0, 128), (204, 0, 0)], 4)


@picture("www.top100.net/img/knopka.gif")
def _():
    c = button88("TOP-100", "12 345", (255, 230, 150), (0, 0, 128), (204, 0, 0), style="frame")
    return c


@picture("www.top100.net/img/bar.gif")
def _():
    c = Canvas(10, 12)
    c.gradient(0, 0, 10, 12, (255, 120, 80), (170, 0, 0))
    return c


# [the free provider] --------------------------------------------------------------------------

@picture("www.frinet.free/img/logo.gif")
def _():
    c = Canvas(180, 60, (0, 102, 51))
    c.disc(24, 30, 18, (255, 255, 0), ring=(0, 60, 30))
    c.text(16, 23, "52", (0, 102, 51), 2, True)
    c.text(48, 18, "ФРИНЕТ", (255, 255, 0), 3, True, shadow=BLACK)
    c.text(50, 44, "ИНТЕРНЕТ ДЛЯ ВСЕХ", WHITE)
    return c


@picture("www.frinet.free/img/modem.gif")
def _():
    c = Canvas(100, 60, WHITE)
    c.polygon([(8, 30), (92, 30), (84, 18), (16, 18)], (230, 226, 210))
    c.rect(8, 30, 84, 14, (200, 196, 180))
    c.frame(8, 30, 84, 14, GREY)
    for i, on in enumerate((1, 1, 0, 1, 1, 0, 1)):
        c.disc(18 + i * 8, 37, 2.2, (255, 40, 40) if on else (90, 40, 40))
    c.text(20, 48, "14400", GREY)
    c.line(88, 24, 98, 8, BLACK)
    return c


@picture("www.frinet.free/img/knopka.gif")
def _():
    return button88("ФРИНЕТ", "БЕСПЛАТНО", (0, 102, 51), (255, 255, 0), WHITE)


@picture("mail.frinet.free/img/konvert.gif")
def _():
    c = Canvas(64, 48, WHITE)
    c.rect(4, 8, 56, 34, (255, 250, 220))
    c.frame(4, 8, 56, 34, (120, 100, 60))
    c.line(4, 8, 32, 28, (120, 100, 60))
    c.line(59, 8, 32, 28, (120, 100, 60))
    c.rect(46, 12, 10, 8, (204, 0, 0))
    return c


@picture("chat.frinet.free/img/logo.gif")
def _():
    c = Canvas(300, 60, (51, 51, 102))
    c.rect(10, 6, 34, 50, (150, 90, 40))
    c.frame(10, 6, 34, 50, (90, 50, 20), 2)
    c.disc(38, 32, 2, (255, 220, 0))
    c.text(56, 12, "ЧАТ", (255, 204, 0), 3, True, shadow=BLACK)
    c.text(56, 38, "«ПОДЪЕЗД»", WHITE, 2, True)
    for i in range(5):
        c.disc(200 + i * 18, 30 + (i % 2) * 8, 7, mix((255, 204, 0), WHITE, i / 5), ring=BLACK)
    return c


@picture("gb.frinet.free/img/kniga.gif")
def _():
    c = Canvas(60, 60, WHITE)
    c.polygon([(4, 14), (30, 20), (30, 54), (4, 48)], (255, 250, 235))
    c.polygon([(56, 14), (30, 20), (30, 54), (56, 48)], (250, 245, 225))
    for i in range(5):
        c.line(8, 22 + i * 5, 26, 26 + i * 5, (150, 150, 200))
        c.line(34, 26 + i * 5, 52, 22 + i * 5, (150, 150, 200))
    c.line(30, 20, 30, 54, (120, 60, 20), 2)
    c.line(44, 2, 36, 22, (0, 0, 150), 2)
    return c


@picture("home.frinet.free/img/dom.gif")
def _():
    c = Canvas(80, 70, WHITE)
    c.polygon([(6, 32), (40, 6), (74, 32)], (190, 40, 30))
    c.rect(14, 32, 52, 34, (240, 210, 150))
    c.rect(22, 40, 14, 12, (120, 190, 240))
    c.frame(22, 40, 14, 12, WHITE)
    c.rect(46, 44, 12, 22, (120, 70, 30))
    c.rect(56, 10, 8, 14, (120, 50, 40))
    return c


@picture("home.frinet.free/img/stroitsya.gif")
def _():
    c = Canvas(160, 60, (255, 204, 0))
    for x in range(-60, 160, 20):
        c.polygon([(x, 0), (x + 10, 0), (x + 22, 12), (x + 12, 12)], BLACK)
        c.polygon([(x, 48), (x + 10, 48), (x + 22, 60), (x + 12, 60)], BLACK)
    c.centred_text(18, "САЙТ", BLACK, 2, True)
    c.centred_text(33, "СТРОИТСЯ", (153, 0, 0), 1, True)
    return c


# [lessons, buttons and software] -------------------------------------------------------------

@picture("www.html-uroki.free/img/logo.gif")
def _():
    return logo(260, 50, ["<УРОКИ", "HTML>"], (0, 0, 102), [WHITE, (255, 204, 0)], 3)


@picture("www.html-uroki.free/img/primer.gif")
def _():
    c = Canvas(100, 60)
    c.gradient(0, 0, 100, 40, (80, 140, 255), (200, 230, 255))
    c.disc(76, 14, 9, (255, 220, 0))
    c.polygon([(0, 60), (0, 38), (30, 26), (62, 40), (100, 30), (100, 60)], (40, 150, 60))
    return c


BUTTONS = [
    ("www.knopki.free/img/knopka1.gif", "КНОПКИ", ".FREE", (204, 204, 255), (0, 0, 153), (204, 0, 0), "bevel"),
    ("www.knopki.free/img/knopka2.gif", "МОЙ САЙТ", "ЗАХОДИ!", BLACK, (0, 255, 0), (255, 255, 0), "frame"),
    ("www.knopki.free/img/knopka3.gif", "HTML", "ДЛЯ ВСЕХ", (255, 255, 255), BLACK, (0, 102, 204), "split"),
    ("www.knopki.free/img/knopka4.gif", "ДРУЗЬЯ", "ССЫЛКИ", (255, 204, 204), (153, 0, 51), (102, 0, 153), "bevel"),
    ("www.knopki.free/img/knopka5.gif", "ЧАТ", "ПОДЪЕЗД", (51, 51, 102), (255, 204, 0), WHITE, "frame"),
    ("www.knopki.free/img/knopka6.gif", "ПИШИ", "В КНИГУ", (255, 255, 204), (0, 102, 0), (204, 102, 0), "split"),
]
for _path, _a, _b, _face, _ink, _accent, _style in BUTTONS:
    PICTURES[_path] = (lambda a=_a, b=_b, f=_face, i=_ink, x=_accent, s=_style: button88(a, b, f, i, x, s))


@picture("www.knopki.free/img/banner1.gif")
def _():
    c = Canvas(468, 60)
    c.gradient(0, 0, 468, 60, (102, 0, 153), (255, 102, 204), vertical=False)
    c.text(12, 12, "ТВОЯ СТРАНИЧКА", WHITE, 3, True, shadow=BLACK)
    c.text(14, 40, "HOME.FRINET.FREE - БЕСПЛАТНО!", (255, 255, 0), 1, True)
    for i in range(7):
        c.disc(330 + i * 19, 30 + 10 * math.sin(i), 6, (255, 255, 0), ring=WHITE)
    return c


@picture("www.knopki.free/img/banner2.gif")
def _():
    c = Canvas(468, 60, BLACK)
    rnd = random.Random(7)
    for _ in range(90):
        c.put(rnd.randrange(468), rnd.randrange(60), (rnd.randint(150, 255),) * 3)
    c.text(20, 10, "МЕГАБАЙТ", (0, 255, 255), 3, True)
    c.text(20, 38, "ЖУРНАЛ О КОМПЬЮТЕРАХ", WHITE, 1, True)
    c.bevel(360, 14, 92, 32, (0, 153, 153))
    c.centred_text(26, "ЧИТАТЬ", WHITE, 1, True, x=360, w=92)
    return c


@picture("www.knopki.free/img/fon1.gif")
def _():
    c = Canvas(64, 64, (0, 0, 51))
    rnd = random.Random(11)
    for _ in range(14):
        x, y = rnd.randrange(64), rnd.randrange(64)
        c.put(x, y, WHITE)
        if rnd.random() < 0.3:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                c.put(x + dx, y + dy, (150, 150, 255))
    return c


@picture("www.knopki.free/img/fon2.gif")
def _():
    c = Canvas(64, 64, (255, 250, 230))
    for y in range(0, 64, 8):
        c.rect(0, y + 7, 64, 1, (200, 220, 255))
    c.rect(10, 0, 1, 64, (255, 180, 180))
    return c


@picture("www.knopki.free/img/fon3.gif")
def _():
    c = Canvas(64, 64, (170, 210, 255))
    for cx, cy in ((16, 20), (48, 48)):
        for k in range(3):
            c.disc(cx + k * 7 - 7, cy + (k % 2) * 3, 6, (235, 245, 255))
    return c


@picture("www.knopki.free/img/linia.gif")
def _():
    c = Canvas(400, 6, WHITE)
    for x in range(400):
        c.rect(x, 1, 1, 4, mix((255, 0, 0), (0, 0, 255), abs(math.sin(x / 60))))
    return c


@picture("www.knopki.free/img/novoe.gif")
def _():
    c = Canvas(40, 15, (255, 0, 0))
    c.centred_text(4, "НОВОЕ", (255, 255, 0), 1, True)
    return c


@picture("www.soft.net/img/logo.gif")
def _():
    c = logo(220, 50, ["СОФТ", "АРХИВ"], ((0, 51, 102), (0, 102, 153)), [(255, 255, 255), (255, 204, 0)], 3)
    c.rect(0, 46, 220, 4, (255, 204, 0))
    return c


@picture("www.soft.net/img/disketa.gif")
def _():
    c = Canvas(32, 32, WHITE)
    c.rect(2, 2, 28, 28, (40, 40, 60))
    c.rect(8, 2, 16, 10, (190, 190, 200))
    c.rect(18, 4, 4, 6, (40, 40, 60))
    c.rect(6, 16, 20, 14, (250, 250, 250))
    c.text(9, 19, "A:", (0, 0, 153))
    return c


def program_icon(key):
    c = Canvas(32, 32, (0, 128, 0) if key == "kosynka" else WHITE)
    {"dialcq": lambda: icon_flower(c, 16, 16, 14), "kosynka": lambda: icon_cards(c, 3, 3),
     "ftpkur": lambda: icon_ftp(c, 0, 3)}[key]()
    return c


# The catalogue's icons, and the provider's copies for its programs page (its visitors reach no .net).
for _site in ("www.soft.net", "www.frinet.free"):
    for _key in ("dialcq", "kosynka", "ftpkur"):
        PICTURES["%s/img/ikona-%s.gif" % (_site, _key)] = (lambda k=_key: program_icon(k))


@picture("www.dialcq.net/img/logo.gif")
def _():
    c = Canvas(220, 60, WHITE)
    icon_flower(c, 30, 30, 24)
    c.text(64, 16, "DIALCQ", (0, 102, 0), 4, True, shadow=(180, 220, 180))
    c.text(66, 48, "ПЕЙДЖЕР ДЛЯ ИНТЕРНЕТА", GREY)
    return c


@picture("www.dialcq.net/img/cvetok.gif")
def _():
    c = Canvas(24, 24, (255, 0, 255))
    icon_flower(c, 12, 12, 11, petal=(40, 180, 40))
    return c


@picture("www.dialcq.net/img/okno.gif")
def _():
    c = Canvas(140, 200, SILVER)
    c.bevel(0, 0, 140, 200, SILVER)
    c.gradient(3, 3, 134, 14, (0, 0, 128), (16, 132, 208), vertical=False)
    c.text(6, 6, "DIALCQ 99B", WHITE, 1, True)
    c.rect(6, 22, 128, 150, WHITE)
    c.frame(6, 22, 128, 150, GREY)
    c.text(10, 26, "В СЕТИ", (0, 0, 153), 1, True)
    names = ["СВЕТА", "ДИМОН", "КОТ", "МАРИНКА"]
    for i, n in enumerate(names):
        icon_flower(c, 16, 42 + i * 14, 5, petal=(40, 180, 40))
        c.text(26, 39 + i * 14, n, BLACK)
    c.text(10, 104, "НЕ В СЕТИ", (0, 0, 153), 1, True)
    for i, n in enumerate(["ВОВАН", "ТАНЯ"]):
        icon_flower(c, 16, 120 + i * 14, 5)
        c.text(26, 117 + i * 14, n, GREY)
    c.bevel(6, 178, 60, 17, SILVER)
    c.text(12, 183, "МЕНЮ", BLACK)
    icon_flower(c, 122, 186, 7, petal=(40, 180, 40))
    return c


# [reading] ------------------------------------------------------------------------------------

@picture("anekdot.free/img/smail.gif")
def _():
    c = Canvas(40, 40, (255, 0, 255))
    c.disc(20, 20, 18, (255, 220, 0), ring=BLACK)
    c.disc(13, 15, 3, BLACK)
    c.disc(27, 15, 3, BLACK)
    for x in range(10, 31):
        c.put(x, int(24 + 6 * math.sin((x - 10) / 20 * math.pi)), BLACK)
        c.put(x, int(25 + 6 * math.sin((x - 10) / 20 * math.pi)), BLACK)
    return c


def weather_icon(kind):
    c = Canvas(48, 48, WHITE)
    if kind in ("solnce", "oblachno"):
        for k in range(8):
            a = k * math.pi / 4
            c.line(18, 18, int(18 + math.cos(a) * 16), int(18 + math.sin(a) * 16), (255, 170, 0), 2)
        c.disc(18, 18, 10, (255, 220, 0))
    if kind != "solnce":
        grey = (200, 205, 215) if kind == "oblachno" else (150, 155, 170)
        for cx, cy, r in ((18, 28, 9), (30, 24, 11), (38, 30, 8)):
            c.disc(cx, cy, r, grey)
        c.rect(12, 30, 30, 8, grey)
    if kind == "dozhd":
        for x in range(14, 40, 6):
            c.line(x, 40, x - 3, 46, (0, 80, 220))
    if kind == "sneg":
        for x in range(14, 42, 8):
            c.text(x - 2, 40, "*", (80, 120, 200))
    return c


for _kind in ("solnce", "oblachno", "dozhd", "sneg"):
    PICTURES["pogoda.free/img/%s.gif" % _kind] = (lambda k=_kind: weather_icon(k))


@picture("www.vesti.net/img/logo.gif")
def _():
    c = Canvas(320, 50, WHITE)
    c.rect(0, 0, 320, 50, (153, 0, 0))
    c.text(10, 8, "ВЕСТИ", WHITE, 3, True)
    c.text(112, 8, "СТРОИТЕЛЕЙ", (255, 204, 153), 2, True)
    c.text(112, 28, "ГАЗЕТА НАШЕГО РАЙОНА", WHITE)
    c.rect(0, 46, 320, 4, (255, 204, 0))
    return c


@picture("www.vesti.net/img/foto-dvor.jpg")
def _():
    c = Canvas(200, 140)
    photo_sky(c, (150, 160, 180), (215, 215, 220), 3)
    block_of_flats(c, 10, 30, 80, 80, (200, 190, 170), 7, 1)
    block_of_flats(c, 110, 40, 84, 70, (190, 170, 160), 6, 2)
    c.gradient(0, 106, 200, 34, (240, 240, 245), (205, 210, 220))
    c.rect(96, 96, 3, 20, (70, 50, 40))
    for x, y in ((40, 118), (150, 124), (90, 130)):
        c.disc(x, y, 5, (60, 60, 80))
        c.rect(x - 2, y - 16, 4, 12, (40, 60, 140))
    c.noise(9, 21)
    return c


@picture("www.vesti.net/img/foto-shkola.jpg")
def _():
    c = Canvas(160, 120)
    photo_sky(c, (120, 150, 200), (220, 225, 235), 5)
    c.rect(10, 40, 140, 60, (225, 200, 150))
    for k in range(7):
        for r in range(3):
            c.rect(16 + k * 19, 46 + r * 17, 10, 11, (90, 110, 140))
    c.rect(70, 80, 20, 20, (120, 80, 50))
    c.gradient(0, 100, 160, 20, (230, 232, 238), (200, 200, 210))
    c.noise(8, 22)
    return c


@picture("www.megabyte.net/img/logo.gif")
def _():
    c = logo(260, 50, ["МЕГАБАЙТ"], BLACK, [(0, 255, 255)], 4, shadow=(0, 90, 120))
    return c


@picture("www.megabyte.net/img/foto-pk.jpg")
def _():
    c = Canvas(180, 135)
    c.gradient(0, 0, 180, 135, (110, 90, 80), (60, 50, 45))
    c.rect(0, 100, 180, 35, (150, 120, 90))
    c.rect(40, 14, 96, 76, (235, 230, 210))
    c.rect(48, 20, 80, 58, (30, 60, 130))
    c.gradient(50, 22, 76, 54, (60, 110, 200), (20, 50, 120))
    c.rect(52, 68, 30, 6, (200, 200, 200))
    c.rect(74, 90, 28, 10, (220, 215, 195))
    c.rect(28, 104, 120, 18, (230, 225, 205))
    for r in range(3):
        for k in range(14):
            c.rect(31 + k * 8, 106 + r * 5, 6, 3, (190, 185, 165))
    c.noise(7, 23)
    return c


@picture("www.igry.net/img/logo.gif")
def _():
    c = logo(210, 50, ["ИГРЫ", ".НЕТ"], ((0, 0, 0), (60, 0, 90)), [(255, 102, 0), (255, 255, 255)], 3)
    return c


def minefield(c, x, y, cells, size=12):
    rnd = random.Random(9)
    colours = {1: (0, 0, 255), 2: (0, 128, 0), 3: (255, 0, 0), 4: (0, 0, 128)}
    for r in range(cells):
        for k in range(cells):
            cx, cy = x + k * size, y + r * size
            if rnd.random() < 0.55:
                c.bevel(cx, cy, size, size, SILVER)
            else:
                c.rect(cx, cy, size, size, SILVER)
                c.frame(cx, cy, size + 1, size + 1, GREY)
                n = rnd.choice((0, 0, 1, 1, 2, 3))
                if n:
                    c.text(cx + 3, cy + 2, str(n), colours[n])


@picture("www.igry.net/img/saper.gif")
def _():
    c = Canvas(120, 140, SILVER)
    c.bevel(0, 0, 120, 140, SILVER)
    c.rect(6, 6, 108, 22, SILVER)
    c.rect(8, 9, 28, 16, BLACK)
    c.text(10, 13, "010", (255, 0, 0), 1, True)
    c.rect(84, 9, 28, 16, BLACK)
    c.text(86, 13, "042", (255, 0, 0), 1, True)
    c.bevel(52, 8, 18, 18, SILVER)
    c.disc(61, 17, 6, (255, 255, 0), ring=BLACK)
    minefield(c, 12, 32, 8)
    return c


@picture("www.igry.net/img/kosynka.gif")
def _():
    c = Canvas(160, 100, (0, 128, 0))
    for i in range(7):
        x = 6 + i * 22
        for k in range(min(i, 3)):
            c.rect(x, 40 + k * 5, 18, 24, (0, 0, 160))
            c.frame(x, 40 + k * 5, 18, 24, WHITE)
        y = 40 + min(i, 3) * 5
        c.rect(x, y, 18, 24, WHITE)
        c.frame(x, y, 18, 24, BLACK)
        c.text(x + 2, y + 2, "A23456789"[i], (200, 0, 0) if i % 2 else BLACK)
    for i in range(4):
        c.frame(72 + i * 22, 6, 18, 24, (0, 200, 0))
    c.rect(6, 6, 18, 24, (0, 0, 160))
    c.frame(6, 6, 18, 24, WHITE)
    return c


@picture("www.kino.free/img/logo.gif")
def _():
    c = Canvas(220, 50, BLACK)
    for x in range(0, 220, 12):
        c.rect(x + 2, 3, 7, 5, WHITE)
        c.rect(x + 2, 42, 7, 5, WHITE)
    c.centred_text(15, "КИНО", (255, 204, 0), 3, True, shadow=(150, 0, 0))
    return c


def poster(title, top, bottom, seed):
    c = Canvas(100, 140)
    c.gradient(0, 0, 100, 140, top, bottom)
    rnd = random.Random(seed)
    for _ in range(30):
        c.disc(rnd.randint(0, 100), rnd.randint(0, 90), rnd.random() * 1.5 + 0.5, (255, 255, 230))
    c.disc(50, 70, 22, mix(top, BLACK, 0.5))
    c.polygon([(30, 140), (38, 88), (62, 88), (70, 140)], mix(bottom, BLACK, 0.6))
    c.disc(50, 78, 10, (230, 190, 160))
    c.rect(0, 110, 100, 30, mix(bottom, BLACK, 0.3))
    c.noise(6, seed)
    c.centred_text(118, title, WHITE, 1, True)
    return c


PICTURES["www.kino.free/img/afisha1.jpg"] = lambda: poster("ТУМАН", (20, 30, 70), (120, 60, 120), 4)
PICTURES["www.kino.free/img/afisha2.jpg"] = lambda: poster("ЛЕТО", (240, 150, 60), (90, 40, 20), 8)


@picture("www.shkola.free/img/logo.gif")
def _():
    c = Canvas(220, 50, (0, 80, 40))
    c.frame(2, 2, 216, 46, (150, 100, 50), 3)
    c.text(14, 12, "ШКОЛА", WHITE, 3, True)
    c.text(124, 16, "2*2=4", (255, 255, 180), 2)
    return c


@picture("www.shkola.free/img/tetrad.gif")
def _():
    c = Canvas(50, 60, WHITE)
    c.rect(6, 4, 40, 52, (120, 170, 230))
    c.frame(6, 4, 40, 52, (40, 80, 150))
    c.rect(12, 16, 28, 14, WHITE)
    c.text(23, 20, "5", (200, 0, 0), 1, True)
    return c


@picture("www.saper.free/img/mina.gif")
def _():
    c = Canvas(32, 32, SILVER)
    for k in range(4):
        a = k * math.pi / 4
        c.line(int(16 - math.cos(a) * 13), int(16 - math.sin(a) * 13), int(16 + math.cos(a) * 13),
               int(16 + math.sin(a) * 13), BLACK, 2)
    c.disc(16, 16, 9, BLACK)
    c.rect(12, 12, 3, 3, WHITE)
    return c


@picture("www.saper.free/img/kubok.gif")
def _():
    c = Canvas(48, 48, WHITE)
    c.polygon([(10, 6), (38, 6), (34, 24), (14, 24)], (230, 180, 0))
    c.disc(24, 22, 10, (230, 180, 0))
    c.rect(21, 30, 6, 8, (200, 150, 0))
    c.rect(14, 38, 20, 6, (150, 100, 0))
    c.text(21, 9, "1", (255, 255, 200), 1, True)
    return c


@picture("www.saper.free/img/lico.gif")
def _():
    c = Canvas(26, 26, SILVER)
    c.bevel(0, 0, 26, 26, SILVER)
    c.disc(13, 13, 9, (255, 255, 0), ring=BLACK)
    c.rect(7, 10, 12, 3, BLACK)  # sunglasses: the winner's face
    c.line(9, 17, 17, 17, BLACK)
    return c


# [writing] ------------------------------------------------------------------------------------

TRANSPARENT = (255, 0, 255)  # the colour key of the pictures drawn on it


def main():
    written = 0
    for path, draw in sorted(PICTURES.items()):
        canvas = draw()
        data = jpeg_bytes(canvas, 82) if path.endswith(".jpg") else gif_bytes(canvas, TRANSPARENT)
        full = os.path.join(WEB, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
        written += 1
        print("%-45s %4d x %-4d %7d bytes" % (path, canvas.width, canvas.height, len(data)))
    print("%d pictures" % written)


if __name__ == "__main__":
    main()
