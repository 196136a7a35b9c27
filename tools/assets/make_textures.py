#!/usr/bin/python3
# Paints every picture of data/textures except the decoration shadows (make_meshes.py makes those):
# card faces and backs, edges, menu cards, icons, badge, crown, table, vignette, gift box, ornament, card shadows.
"""Usage: make_textures.py DATADIR"""
import math
import os
import struct
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scene"))
import game_assets  # noqa: E402
from transforms import CARD_SIDE, ROUND_CARD_SCALE  # noqa: E402
from motifs import MOTIFS, INK  # noqa: E402
from paint import Layer, mix, noise, radial, rgb, shadow_of, star  # noqa: E402

FONT_TEXT = None    # set in main: the generated Vividly font
FONT_TITLE = None   # the generated Anjhay font
CARD = 256
PLAYER_COLOURS = {"blue": (0, 0.38, 1), "red": (0.85, 0, 0.28), "green": (0.06, 0.75, 0.06), "yellow": (0.96, 0.82, 0.33)}


def save_opaque(img, path, fmt="PNG"):
    img = img.convert("RGB")
    if fmt == "JPEG":
        img.save(path, "JPEG", quality=90, optimize=True)
    else:
        img.save(path, optimize=True)


def save_rgba(img, path):
    img.save(path, optimize=True)


# ---------------------------------------------------------------- card faces

def face_base(tint):
    """Cream card face with a soft tinted panel and a thin gold frame."""
    base = Layer(CARD, CARD, rgb("#fbf7ee"))
    panel = Image.new("RGBA", (CARD * 4, CARD * 4), (0, 0, 0, 0))
    grad = radial(CARD * 4, CARD * 4, mix(tint, "#ffffff", 0.45), rgb(tint), radius=0.7)
    mask = Layer(CARD)
    mask.rect(0.06, 0.06, 0.94, 0.94, "#ffffff", 0.07)
    panel.paste(grad, (0, 0), mask.img.split()[3])
    base.img.alpha_composite(panel)
    frame = Layer(CARD)
    frame.rect(0.045, 0.045, 0.955, 0.955, (0, 0, 0, 0), 0.08, "#d9b45a", 0.012)
    # punch the inside of the frame clear again
    inner = Layer(CARD)
    inner.rect(0.051, 0.051, 0.949, 0.949, "#ffffff", 0.075)
    fa = np.asarray(frame.img).copy()
    ia = np.asarray(inner.img)[..., 3]
    fa[..., 3] = np.minimum(fa[..., 3], 255 - ia)
    base.img.alpha_composite(Image.fromarray(fa, "RGBA"))
    for (x, y) in ((0.12, 0.12), (0.88, 0.12), (0.12, 0.88), (0.88, 0.88)):
        base.poly(star(x, y, 0.028, 0.011, 4, -90), "#d9b45a")
    return base


def card_face(painter, tint):
    base = face_base(tint)
    m = Layer(CARD)
    painter(m)
    # keep the motif inside the frame: shrink it a little around the centre
    shrunk = m.img.resize((int(CARD * 4 * 0.84), int(CARD * 4 * 0.84)), Image.LANCZOS)
    mm = Layer(CARD)
    off = (CARD * 4 - shrunk.size[0]) // 2
    mm.img.alpha_composite(shrunk, (off, off))
    base.paste(shadow_of(mm, 0.012, 0.018, 0.012, 0.35))
    base.paste(mm)
    return base.result()


# ---------------------------------------------------------------- card backs and edge

def card_back(colour):
    r, g, b = colour
    main = (int(r * 255), int(g * 255), int(b * 255))
    dark = mix(main, "#000000", 0.35)
    light = mix(main, "#ffffff", 0.35)
    n = CARD * 4
    y, x = np.mgrid[0:n, 0:n] / n
    # diagonal lattice
    d1 = np.abs(((x + y) * 8) % 1 - 0.5)
    d2 = np.abs(((x - y) * 8) % 1 - 0.5)
    lat = np.clip(1 - np.minimum(d1, d2) / 0.06, 0, 1)
    rr = np.hypot(x - 0.5, y - 0.5)
    shade = np.clip(1 - rr * 0.9, 0, 1)
    base = np.array(mix(main, dark, 0.5)[:3], float) * (1 - shade[..., None]) + np.array(main[:3], float) * shade[..., None]
    base = base * (1 - 0.25 * lat[..., None]) + np.array(light[:3], float) * 0.25 * lat[..., None]
    img = Image.fromarray(np.clip(base, 0, 255).astype(np.uint8), "RGB").convert("RGBA")
    L = Layer(CARD)
    L.img = img
    from PIL import ImageDraw
    L.d = ImageDraw.Draw(L.img)
    # white border outside the rounded panel, then a thin gold line inside it
    inner = Layer(CARD)
    inner.rect(0.062, 0.062, 0.938, 0.938, "#ffffff", 0.07)
    inner2 = Layer(CARD)
    inner2.rect(0.09, 0.09, 0.91, 0.91, "#ffffff", 0.055)
    ia = np.asarray(inner.img)[..., 3].astype(int)
    i2 = np.asarray(inner2.img)[..., 3].astype(int)
    white = Layer(CARD)
    white.rect(0.0, 0.0, 1.0, 1.0, "#ffffff")
    wa = np.asarray(white.img).copy()
    wa[..., 3] = 255 - ia
    L.img.alpha_composite(Image.fromarray(wa, "RGBA"))
    gold = Layer(CARD)
    gold.rect(0.082, 0.082, 0.918, 0.918, "#f2d27a", 0.06)
    ga = np.asarray(gold.img).copy()
    ga[..., 3] = np.minimum(ga[..., 3].astype(int), 255 - i2).astype(np.uint8)
    L.img.alpha_composite(Image.fromarray(ga, "RGBA"))
    # centre emblem: snowflake in a ring, white strokes over a darker rim so it reads on every colour
    em = Layer(CARD)
    rim = mix(main, "#000000", 0.45)
    em.circle(0.5, 0.5, 0.2, mix(main, "#000000", 0.12), "#ffffff", 0.02)
    em.circle(0.5, 0.5, 0.212, None, rim, 0.006)
    for colour, extra in ((rim, 0.016), ("#ffffff", 0.0)):
        for k in range(6):
            a = math.radians(90 + 60 * k)
            end = (0.5 + 0.15 * math.cos(a), 0.5 - 0.15 * math.sin(a))
            em.line([(0.5, 0.5), end], colour, 0.022 + extra)
            base_pt = (0.5 + 0.09 * math.cos(a), 0.5 - 0.09 * math.sin(a))
            for sgn in (-1, 1):
                bb = a + sgn * math.radians(45)
                em.line([base_pt, (base_pt[0] + 0.05 * math.cos(bb), base_pt[1] - 0.05 * math.sin(bb))], colour,
                        0.016 + extra)
    em.circle(0.5, 0.5, 0.03, "#f2d27a", rim, 0.006)
    for (x, y) in ((0.2, 0.2), (0.8, 0.2), (0.2, 0.8), (0.8, 0.8)):
        em.poly(star(x, y, 0.05, 0.02, 4, -90), "#ffffff", rim, 0.006)
    L.paste(shadow_of(em, 0.006, 0.01, 0.01, 0.3))
    L.paste(em)
    return L.result()


def edge():
    w, h = 256, 16
    y = (np.arange(h) + 0.5) / h
    prof = 0.93 - 0.10 * (np.abs(y - 0.5) * 2) ** 3
    col = np.array([251, 245, 230], float)[None, :] * prof[:, None]
    img = np.repeat(col[:, None, :], w, axis=1)
    img[h // 2 - 1:h // 2 + 1, :, :] = np.array([217, 180, 90])
    return Image.fromarray(np.clip(img, 0, 255).astype(np.uint8), "RGB")


# ---------------------------------------------------------------- menu cards

def menu_face(title, sub, draw_icon, tint):
    base = face_base(tint)
    icon = Layer(CARD)
    draw_icon(icon)
    base.paste(shadow_of(icon, 0.01, 0.014, 0.01, 0.3))
    base.paste(icon)
    t = Layer(CARD)
    t.text(title, 0.5, 0.34, FONT_TITLE, 0.32 if len(title) <= 3 else 0.25, "#c21824", stroke=0.012, stroke_fill="#ffffff")
    t.text(sub, 0.5, 0.80, FONT_TEXT, 0.11, "#2b3a2e")
    base.paste(shadow_of(t, 0.008, 0.012, 0.008, 0.35))
    base.paste(t)
    return base.result()


def person(m, cx, cy, s, col):
    m.circle(cx, cy - 0.06 * s, 0.045 * s, col, INK, 0.008)
    m.pieslice(cx, cy + 0.1 * s, 0.085 * s, 180, 360, rgb(col))
    m.arc(cx, cy + 0.1 * s, 0.085 * s, 180, 360, INK, 0.008)


def players_icon(n):
    cols = ["#0061ff", "#d90047", "#0fbf0f", "#f5d154"]

    def draw(m):
        xs = {1: [0.5], 2: [0.4, 0.6], 3: [0.3, 0.5, 0.7], 4: [0.22, 0.41, 0.59, 0.78]}[n]
        for k, x in enumerate(xs):
            person(m, x, 0.635, 1.0, cols[k])
    return draw


def cards_icon(m):
    for k, (dx, ang) in enumerate(((-0.08, -12), (0.0, 0), (0.08, 12))):
        cx, cy = 0.5 + dx, 0.62
        c, s = math.cos(math.radians(ang)), math.sin(math.radians(ang))
        pts = [(cx + x * c - y * s, cy + x * s + y * c) for x, y in ((-0.06, -0.08), (0.06, -0.08), (0.06, 0.08), (-0.06, 0.08))]
        m.poly(pts, ["#0061ff", "#d90047", "#0fbf0f"][k], "#ffffff", 0.012)


def start_icon(m):
    m.circle(0.5, 0.62, 0.1, "#2a9d45", "#ffffff", 0.015)
    m.poly([(0.47, 0.56), (0.56, 0.62), (0.47, 0.68)], "#ffffff")


# ---------------------------------------------------------------- icons (white on transparent)

def icon_close():
    m = Layer(128)
    m.circle(0.5, 0.5, 0.42, None, "#ffffff", 0.08)
    m.line([(0.34, 0.34), (0.66, 0.66)], "#ffffff", 0.1)
    m.line([(0.66, 0.34), (0.34, 0.66)], "#ffffff", 0.1)
    return m.result()


def icon_music():
    m = Layer(128)
    m.ellipse(0.32, 0.74, 0.12, 0.09, "#ffffff")
    m.ellipse(0.72, 0.66, 0.12, 0.09, "#ffffff")
    m.line([(0.43, 0.73), (0.43, 0.2)], "#ffffff", 0.07, round_caps=False)
    m.line([(0.83, 0.65), (0.83, 0.12)], "#ffffff", 0.07, round_caps=False)
    m.poly([(0.4, 0.17), (0.86, 0.08), (0.86, 0.22), (0.4, 0.31)], "#ffffff")
    return m.result()


def icon_sound():
    m = Layer(128)
    m.poly([(0.1, 0.38), (0.26, 0.38), (0.48, 0.18), (0.48, 0.82), (0.26, 0.62), (0.1, 0.62)], "#ffffff")
    m.arc(0.5, 0.5, 0.16, -45, 45, "#ffffff", 0.07)
    m.arc(0.5, 0.5, 0.30, -48, 48, "#ffffff", 0.07)
    return m.result()


def icon_settings():
    m = Layer(128)
    pts = []
    teeth = 8
    for k in range(teeth * 4):
        a = 2 * math.pi * k / (teeth * 4)
        r = 0.43 if (k % 4) in (1, 2) else 0.33
        pts.append((0.5 + r * math.cos(a + math.pi / (teeth * 4)), 0.5 + r * math.sin(a + math.pi / (teeth * 4))))
    m.poly(pts, "#ffffff")
    m.d.ellipse(list(m.P(0.35, 0.35)) + list(m.P(0.65, 0.65)), fill=(0, 0, 0, 0))
    return m.result()


def icon_replay():
    m = Layer(128)
    m.arc(0.5, 0.52, 0.3, -60, 220, "#ffffff", 0.1)
    a = math.radians(-60)
    tip = (0.5 + 0.3 * math.cos(a), 0.52 + 0.3 * math.sin(a))
    m.poly([(tip[0] + 0.14, tip[1] - 0.02), (tip[0] - 0.08, tip[1] - 0.12), (tip[0] - 0.02, tip[1] + 0.13)], "#ffffff")
    return m.result()


def badge():
    """Player panel: a white medallion (the game tints it with the player's colour) with a figure."""
    m = Layer(128)
    m.circle(0.5, 0.5, 0.47, "#ffffff")
    m.circle(0.5, 0.5, 0.40, "#d8d8d8")
    g = Layer(128)
    g.circle(0.5, 0.5, 0.37, "#f4f4f4")
    m.paste(g)
    m.circle(0.5, 0.40, 0.12, "#8c8c8c")
    m.pieslice(0.5, 0.80, 0.22, 180, 360, rgb("#8c8c8c"))
    # the inner disc cuts the figure's base
    a = np.asarray(m.img).copy()
    yy, xx = np.mgrid[0:a.shape[0], 0:a.shape[1]] / a.shape[0]
    outside = np.hypot(xx - 0.5, yy - 0.5) > 0.37
    ring = (np.hypot(xx - 0.5, yy - 0.5) > 0.40) & (np.hypot(xx - 0.5, yy - 0.5) <= 0.47)
    band = outside & ~ring & (np.hypot(xx - 0.5, yy - 0.5) <= 0.40)
    a[band] = (216, 216, 216, 255)
    a[ring] = (255, 255, 255, 255)
    m.img = Image.fromarray(a, "RGBA")
    # a highlight arc
    h = Layer(128)
    h.arc(0.5, 0.5, 0.435, 200, 280, (255, 255, 255, 255), 0.03)
    m.paste(h)
    return m.result()


def crown():
    m = Layer(128)
    pts = [(0.12, 0.78), (0.08, 0.30), (0.32, 0.52), (0.5, 0.18), (0.68, 0.52), (0.92, 0.30), (0.88, 0.78)]
    m.poly(pts, "#ffffff")
    m.rect(0.12, 0.70, 0.88, 0.84, "#e6e6e6", 0.02)
    for (x, y) in ((0.08, 0.28), (0.5, 0.16), (0.92, 0.28)):
        m.circle(x, y, 0.065, "#ffffff")
    for (x, c) in ((0.3, "#9a9a9a"), (0.5, "#7a7a7a"), (0.7, "#9a9a9a")):
        m.circle(x, 0.77, 0.045, c)
    m.poly([(0.5, 0.5), (0.56, 0.6), (0.5, 0.7), (0.44, 0.6)], "#b8b8b8")
    return m.result()


# ---------------------------------------------------------------- table, vignette, white

def table_pattern():
    """Seamless red tartan tablecloth: a woven sett of threads (warp across, weft down) in a 2/2 twill,
    two repeats of the sett per picture, so the picture tiles in both directions."""
    n = 512
    red, dark_red = (122, 20, 30), (86, 12, 20)
    green, navy = (18, 66, 40), (18, 24, 42)
    gold, white = (176, 140, 60), (166, 156, 146)
    sett = [(red, 34), (dark_red, 4), (red, 10), (green, 30), (red, 4), (navy, 12), (red, 4), (green, 30),
            (red, 10), (gold, 3), (red, 10), (white, 2), (red, 10), (gold, 3), (red, 10), (dark_red, 4), (red, 36)]
    total = sum(w for _, w in sett)
    line = []
    for colour, w in sett:
        line += [colour] * w
    line = np.array(line, float)
    idx = (np.arange(n) * total * 2 // n) % total
    threads = line[idx]
    y, x = np.mgrid[0:n, 0:n]
    warp = ((x + y) // 2) % 4 < 2
    img = np.where(warp[..., None], threads[None, :, :], threads[:, None, :])
    img *= (0.9 + 0.1 * np.where(warp, (x % 2), (y % 2)))[..., None]
    img *= (0.94 + 0.1 * noise(n, n, 8, 3))[..., None]
    return Image.fromarray(np.clip(img, 0, 255).astype(np.uint8), "RGB")


def vignette():
    """Black with alpha growing towards the edge; the game stretches it once over a 10 x 10 square around
    the 4 x 4 table, so the visible table is the middle fifth of the picture."""
    n = 512
    y, x = np.mgrid[0:n, 0:n]
    r = np.hypot((x + 0.5) / n - 0.5, (y + 0.5) / n - 0.5)
    t = np.clip((r - 0.02) / (0.17 - 0.02), 0, 1)
    a = t * t * (3 - 2 * t) * 0.95
    rgba = np.zeros((n, n, 4), np.uint8)
    rgba[..., 3] = np.round(a * 255).astype(np.uint8)
    return Image.fromarray(rgba, "RGBA")


# ---------------------------------------------------------------- gift box

def wrapping_paper(w, h, seed):
    """Red paper with gold stars and white dots, painted square so that nothing is stretched in the picture."""
    tile = 128
    t = Layer(tile, tile, rgb("#24864a"))
    rng = np.random.default_rng(seed)
    for k in range(14):
        x, y = rng.random(), rng.random()
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if k % 2 == 0:
                    t.poly(star(x + dx, y + dy, 0.075, 0.03), "#f5d26a")
                else:
                    t.circle(x + dx, y + dy, 0.028, "#ffffff")
    tile_img = t.result()
    out = Image.new("RGBA", (w, h))
    for ox in range(0, w, tile):
        for oy in range(0, h, tile):
            out.paste(tile_img, (ox, oy))
    layer = Layer(w, h)
    layer.img = out.resize((w * 4, h * 4), Image.NEAREST)
    from PIL import ImageDraw
    layer.d = ImageDraw.Draw(layer.img)
    return layer


def box_top():
    m = wrapping_paper(256, 256, 5)
    m.rect(0.44, 0.0, 0.56, 1.0, "#f5c431")
    m.rect(0.0, 0.44, 1.0, 0.56, "#f5c431")
    m.line([(0.5, 0.0), (0.5, 1.0)], "#d9a520", 0.01)
    m.line([(0.0, 0.5), (1.0, 0.5)], "#d9a520", 0.01)
    bow = Layer(256)
    for ang in (35, 145, 215, 325):
        a = math.radians(ang)
        tip = (0.5 + 0.26 * math.cos(a), 0.5 + 0.26 * math.sin(a))
        side = (-math.sin(a) * 0.1, math.cos(a) * 0.1)
        bow.poly([(0.5, 0.5), (tip[0] + side[0], tip[1] + side[1]), (tip[0] + 0.04 * math.cos(a), tip[1] + 0.04 * math.sin(a)),
                  (tip[0] - side[0], tip[1] - side[1])], "#ffd457", "#b8860b", 0.012)
        bow.line([(0.5, 0.5), (tip[0] * 0.8 + 0.1, tip[1] * 0.8 + 0.1)], "#e0ac2a", 0.015)
    bow.circle(0.5, 0.5, 0.07, "#f5c431", "#b8860b", 0.012)
    m.paste(shadow_of(bow, 0.015, 0.02, 0.015, 0.45))
    m.paste(bow)
    return m.result()


def box_side(seed):
    m = wrapping_paper(512, 128, seed)
    m.rect(0.47, 0.0, 0.53, 1.0, "#f5c431")
    m.line([(0.5, 0.0), (0.5, 1.0)], "#d9a520", 0.004)
    m.rect(0.0, 0.0, 1.0, 0.05, "#17603a")
    return m.result()


# ---------------------------------------------------------------- menu ornament

def ornament():
    """Fir sprig with holly, berries and baubles, laid into the lower right corner of the picture
    (the game puts that corner near the screen corner and turns a second copy for the opposite one)."""
    m = Layer(512)
    cx, cy = 0.93, 0.93
    rng = np.random.default_rng(11)
    for ang, length in ((200, 0.75), (230, 0.68), (255, 0.6), (180, 0.55), (270, 0.5)):
        a = math.radians(ang)
        end = (cx + length * math.cos(a), cy + length * math.sin(a))
        m.line([(cx, cy), end], "#5a3a1e", 0.012)
        steps = 34
        for k in range(4, steps):
            t = k / steps
            px, py = cx + (end[0] - cx) * t, cy + (end[1] - cy) * t
            nl = 0.07 * (1 - t * 0.6)
            for s in (-1, 1):
                b = a + s * math.radians(50)
                col = "#1f7a3a" if (k + (s > 0)) % 2 else "#2f9a4c"
                m.line([(px, py), (px + nl * math.cos(b), py + nl * math.sin(b))], col, 0.01)
    for (x, y, ang) in ((0.70, 0.80, 210), (0.78, 0.66, 250), (0.62, 0.90, 190)):
        a = math.radians(ang)
        pts = []
        for k in range(9):
            t = k / 8
            w = 0.05 * math.sin(math.pi * t) * (1.0 if k % 2 == 0 else 0.65)
            pts.append((t * 0.2, w))
        pts += [(t, -w) for (t, w) in pts[-2:0:-1]]
        pts = [(x + px * math.cos(a) - py * math.sin(a), y + px * math.sin(a) + py * math.cos(a)) for px, py in pts]
        m.poly(pts, "#17803a", "#0b4a20", 0.006)
    for (x, y) in ((0.72, 0.76), (0.75, 0.79), (0.69, 0.79)):
        m.circle(x, y, 0.025, "#e0202e", "#7a0a12", 0.005)
        m.circle(x - 0.008, y - 0.008, 0.006, "#ffb0b0")
    for (x, y, r, c) in ((0.56, 0.74, 0.055, "#d8232f"), (0.80, 0.52, 0.05, "#f2c230"), (0.48, 0.9, 0.04, "#2467d8"),
                         (0.86, 0.70, 0.035, "#2467d8")):
        # the cap points at the corner the sprig grows from, so the picture reads well turned round too
        dx, dy = cx - x, cy - y
        ln = math.hypot(dx, dy)
        ux, uy = dx / ln, dy / ln
        capx, capy = x + ux * r * 0.95, y + uy * r * 0.95
        m.circle(capx, capy, r * 0.32, "#f2c230", "#8a6a10", 0.004)
        m.circle(x, y, r, c, mix(c, "#000000", 0.4), 0.006)
        m.ellipse(x - r * 0.35, y - r * 0.35, r * 0.25, r * 0.25, mix(c, "#ffffff", 0.6))
    for k in range(24):
        x, y = rng.random() * 0.8 + 0.15, rng.random() * 0.8 + 0.15
        if math.hypot(x - cx, y - cy) < 0.75:
            m.poly(star(x, y, 0.012, 0.005, 4, -90), (255, 250, 220, 200))
    out = Layer(512)
    out.paste(shadow_of(m, 0.01, 0.015, 0.012, 0.45))
    out.paste(m)
    return out.result()


# ---------------------------------------------------------------- card shadows (.tex)

def card_shadow_tex(n, size=128):
    """Shadow n of 10: the card's square, blurred more and drawn smaller inside its quad as n grows
    (the game draws a higher card's shadow on a larger quad)."""
    from math import erf
    height = 1.5 * n - 0.75                          # middle of the height band that picks shadow n
    grow = 1.0 + height * 1.5 * ROUND_CARD_SCALE
    sigma = 0.012 + 0.0048 * (n - 1)
    half = min(0.5 * CARD_SIDE / 13.25 / grow, 0.49 - 3 * sigma)
    c = (np.arange(size) + 0.5) / size - 0.5
    k = 1 / (math.sqrt(2) * sigma)
    a1 = np.array([0.5 * (erf((half - v) * k) + erf((half + v) * k)) for v in c])
    a = np.outer(a1, a1)
    rgba = np.zeros((size, size, 4), np.uint8)
    rgba[..., 3] = np.clip(np.round(a * 255), 0, 255).astype(np.uint8)
    return struct.pack("<ii", size, size) + rgba.tobytes()


# ---------------------------------------------------------------- main

def main():
    global FONT_TEXT, FONT_TITLE
    datadir = sys.argv[1] if len(sys.argv) > 1 else "data"
    tex = os.path.join(datadir, "textures")
    os.makedirs(tex, exist_ok=True)
    FONT_TEXT = os.path.join(datadir, "fonts", "Vividly-Regular.otf")
    FONT_TITLE = os.path.join(datadir, "fonts", "Anjhay.otf")
    only = set(sys.argv[2:])

    def want(group):
        return not only or group in only

    if want("faces"):
        for i, (painter, tint) in enumerate(MOTIFS, 1):
            card_face(painter, tint).convert("RGBA").save(os.path.join(tex, "%d.png" % i), optimize=True)
    if want("backs"):
        for name, col in PLAYER_COLOURS.items():
            save_opaque(card_back(col), os.path.join(tex, "back_%s.png" % name))
        save_opaque(edge(), os.path.join(tex, "edge.png"))
    if want("menu"):
        save_opaque(menu_face("Start", "Play!", start_icon, "#e3f4e6"), os.path.join(tex, "start.png"))
        for n in range(1, 5):
            save_opaque(menu_face(str(n), "Player" if n == 1 else "Players", players_icon(n), "#dbe9f7"),
                        os.path.join(tex, "%d_player.png" % n))
        for c in game_assets.card_counts():
            save_opaque(menu_face(str(c), "Cards", cards_icon, "#fde6d8"), os.path.join(tex, "num%d.png" % c))
    if want("icons"):
        save_rgba(icon_close(), os.path.join(tex, "menu_close.png"))
        save_rgba(icon_music(), os.path.join(tex, "menu_music.png"))
        save_rgba(icon_sound(), os.path.join(tex, "menu_sound.png"))
        save_rgba(icon_settings(), os.path.join(tex, "menu_settings.png"))
        save_rgba(icon_replay(), os.path.join(tex, "replay.png"))
        save_rgba(badge(), os.path.join(tex, "player.png"))
        save_rgba(crown(), os.path.join(tex, "crown.png"))
    if want("table"):
        save_opaque(table_pattern(), os.path.join(tex, "pattern.jpg"), "JPEG")
        save_rgba(vignette(), os.path.join(tex, "radial2.png"))
        save_opaque(Image.new("RGB", (32, 32), (255, 255, 255)), os.path.join(tex, "white.png"))
    if want("box"):
        save_opaque(box_top(), os.path.join(tex, "top.png"))
        save_opaque(box_side(7), os.path.join(tex, "side1.png"))
        save_opaque(box_side(9), os.path.join(tex, "side2.png"))
    if want("deco"):
        save_rgba(ornament(), os.path.join(tex, "deco.png"))
    if want("shadows"):
        for n in range(1, game_assets.card_shadow_count() + 1):
            with open(os.path.join(tex, "shadow%d.tex" % n), "wb") as f:
                f.write(card_shadow_tex(n))


if __name__ == "__main__":
    main()
