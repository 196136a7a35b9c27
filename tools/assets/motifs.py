# The twenty card motifs: one painting function per picture, each drawing into a transparent layer.
# Every motif has its own shape and main colour so that a child tells the pairs apart at a glance.
import math

from paint import star

INK = "#3a2418"      # outline colour of every motif
OW = 0.012           # outline width


def tree(m):
    m.rect(0.45, 0.74, 0.55, 0.87, "#7a4a22", 0.01, INK, OW)
    for (y0, y1, hw) in ((0.50, 0.80, 0.33), (0.33, 0.62, 0.26), (0.16, 0.45, 0.19)):
        m.poly([(0.5, y0), (0.5 + hw, y1), (0.5 - hw, y1)], "#1f8a3a", INK, OW)
    m.line([(0.33, 0.70), (0.62, 0.60), (0.78, 0.73)], "#f2c230", 0.018)
    m.line([(0.36, 0.52), (0.58, 0.45), (0.68, 0.54)], "#f2c230", 0.018)
    for (x, y, c) in ((0.38, 0.74, "#e8283a"), (0.62, 0.72, "#2f7fe0"), (0.5, 0.62, "#e8283a"),
                      (0.41, 0.55, "#2f7fe0"), (0.6, 0.50, "#e8283a"), (0.5, 0.40, "#f2c230"), (0.71, 0.77, "#f2c230")):
        m.circle(x, y, 0.028, c, INK, 0.008)
    m.poly(star(0.5, 0.15, 0.075, 0.032), "#ffd23a", INK, OW)


def snowman(m):
    m.circle(0.5, 0.70, 0.2, "#ffffff", INK, OW)
    m.circle(0.5, 0.40, 0.145, "#ffffff", INK, OW)
    m.rect(0.39, 0.12, 0.61, 0.27, "#2b2b35", 0.01, INK, OW)
    m.rect(0.33, 0.25, 0.67, 0.29, "#2b2b35", 0.01, INK, OW)
    m.rect(0.39, 0.21, 0.61, 0.245, "#d22a2a")
    m.circle(0.45, 0.38, 0.018, INK)
    m.circle(0.55, 0.38, 0.018, INK)
    m.poly([(0.5, 0.415), (0.62, 0.44), (0.5, 0.45)], "#f28a1e", INK, 0.006)
    m.poly([(0.36, 0.51), (0.64, 0.51), (0.62, 0.56), (0.38, 0.56)], "#d22a2a", INK, 0.008)
    m.poly([(0.56, 0.53), (0.66, 0.53), (0.68, 0.70), (0.58, 0.69)], "#d22a2a", INK, 0.008)
    for y in (0.64, 0.72, 0.80):
        m.circle(0.5, y, 0.018, "#2b2b35")
    m.line([(0.32, 0.64), (0.16, 0.52), (0.12, 0.46)], "#7a4a22", 0.02)
    m.line([(0.68, 0.64), (0.84, 0.52), (0.88, 0.46)], "#7a4a22", 0.02)


def gift(m):
    m.rect(0.2, 0.42, 0.8, 0.85, "#d8232f", 0.02, INK, OW)
    m.rect(0.16, 0.32, 0.84, 0.44, "#e83a45", 0.02, INK, OW)
    m.rect(0.45, 0.32, 0.55, 0.85, "#f5c431", 0.0, INK, 0.008)
    for sgn in (-1, 1):
        m.poly([(0.5, 0.31), (0.5 + sgn * 0.24, 0.14), (0.5 + sgn * 0.28, 0.26), (0.5 + sgn * 0.06, 0.33)],
               "#f5c431", INK, OW)
        m.poly([(0.5, 0.32), (0.5 + sgn * 0.16, 0.42), (0.5 + sgn * 0.10, 0.44)], "#f5c431", INK, 0.008)
    m.circle(0.5, 0.31, 0.05, "#f5c431", INK, OW)
    for (x, y) in ((0.3, 0.55), (0.68, 0.62), (0.32, 0.75), (0.66, 0.78)):
        m.poly(star(x, y, 0.03, 0.013), "#ffffff")


def candy_cane(m):
    pts = [(0.60, 0.88), (0.60, 0.38)] + [(0.46 + 0.14 * math.cos(math.radians(a)), 0.34 - 0.14 * math.sin(math.radians(a)))
                                          for a in range(0, 181, 10)] + [(0.32, 0.42)]
    m.line(pts, INK, 0.13)
    m.line(pts, "#ffffff", 0.10)
    # red stripes: short thick segments along the path
    import numpy as np
    seg = []
    for a, b in zip(pts, pts[1:]):
        steps = max(2, int(math.hypot(b[0] - a[0], b[1] - a[1]) / 0.004))
        for t in np.linspace(0, 1, steps, endpoint=False):
            seg.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    seg.append(pts[-1])
    dist = [0.0]
    for a, b in zip(seg, seg[1:]):
        dist.append(dist[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
    period = 0.09
    run = []
    for p, dd in zip(seg, dist):
        if (dd % period) < period * 0.45:
            run.append(p)
        else:
            if len(run) > 1:
                m.line(run, "#e0202e", 0.085, round_caps=False)
            run = []
    if len(run) > 1:
        m.line(run, "#e0202e", 0.085, round_caps=False)
    m.line([(0.52, 0.80), (0.52, 0.46)], "#ffffff", 0.015)


def big_star(m):
    m.poly(star(0.5, 0.53, 0.38, 0.16), "#f7b81c", INK, OW * 1.3)
    m.poly(star(0.5, 0.53, 0.25, 0.105), "#ffd75a")
    m.circle(0.42, 0.45, 0.03, "#fff4c0")
    for (x, y) in ((0.18, 0.2), (0.82, 0.22), (0.84, 0.84), (0.16, 0.82)):
        m.poly(star(x, y, 0.035, 0.012, 4, -90), "#f7b81c")


def bell(m):
    def one(cx, ang):
        pts = []
        for k in range(0, 21):
            t = k / 20
            y = 0.28 + 0.44 * t
            hw = 0.07 + 0.08 * t * t + 0.05 * t ** 6
            pts.append((cx + hw, y))
        pts2 = [(2 * cx - x, y) for x, y in pts[::-1]]
        c, s = math.cos(math.radians(ang)), math.sin(math.radians(ang))
        rot = lambda p: (cx + (p[0] - cx) * c - (p[1] - 0.3) * s, 0.3 + (p[0] - cx) * s + (p[1] - 0.3) * c)
        shape = [rot(p) for p in [(cx, 0.22)] + pts + pts2]
        m.circle(*rot((cx, 0.74)), 0.045, "#b07a10", INK, OW)
        m.poly(shape, "#f2b51e", INK, OW)
        m.line([rot((cx - 0.03, 0.35)), rot((cx - 0.06, 0.6))], "#fff0b0", 0.03)
        m.line([rot((cx - 0.19, 0.7)), rot((cx + 0.19, 0.7))], "#c98e12", 0.025)
    one(0.38, 12)
    one(0.62, -12)
    for sgn in (-1, 1):
        m.poly([(0.5, 0.25), (0.5 + sgn * 0.2, 0.12), (0.5 + sgn * 0.22, 0.28)], "#2a9d45", INK, OW)
    m.circle(0.5, 0.24, 0.05, "#e0202e", INK, OW)
    m.circle(0.46, 0.2, 0.05, "#e0202e", INK, OW)
    m.circle(0.55, 0.19, 0.05, "#e0202e", INK, OW)


def snowflake(m):
    c = (0.5, 0.5)
    # the six arms twice: a dark outline, then the light strokes over it
    for colour, arm, twig in (("#1f5fb8", 0.06, 0.05), ("#8fd0ff", 0.025, 0.02)):
        for k in range(6):
            a = math.radians(90 + 60 * k)
            end = (c[0] + 0.38 * math.cos(a), c[1] - 0.38 * math.sin(a))
            m.line([c, end], colour, arm)
            for f, L in ((0.5, 0.13), (0.78, 0.09)):
                base = (c[0] + 0.38 * f * math.cos(a), c[1] - 0.38 * f * math.sin(a))
                for s in (-1, 1):
                    b = a + s * math.radians(45)
                    m.line([base, (base[0] + L * math.cos(b), base[1] - L * math.sin(b))], colour, twig)
    m.poly([(0.5 + 0.09 * math.cos(math.radians(30 + 60 * k)), 0.5 + 0.09 * math.sin(math.radians(30 + 60 * k)))
            for k in range(6)], "#ffffff", "#1f5fb8", 0.02)


def gingerbread(m):
    col = "#b8692c"
    m.circle(0.5, 0.24, 0.13, col, INK, OW)
    m.poly([(0.36, 0.34), (0.64, 0.34), (0.66, 0.62), (0.34, 0.62)], col, INK, OW)
    m.line([(0.38, 0.40), (0.18, 0.52)], INK, 0.135)
    m.line([(0.62, 0.40), (0.82, 0.52)], INK, 0.135)
    m.line([(0.44, 0.58), (0.34, 0.84)], INK, 0.155)
    m.line([(0.56, 0.58), (0.66, 0.84)], INK, 0.155)
    m.line([(0.38, 0.40), (0.18, 0.52)], col, 0.11)
    m.line([(0.62, 0.40), (0.82, 0.52)], col, 0.11)
    m.line([(0.44, 0.58), (0.34, 0.84)], col, 0.13)
    m.line([(0.56, 0.58), (0.66, 0.84)], col, 0.13)
    m.poly([(0.37, 0.35), (0.63, 0.35), (0.645, 0.6), (0.355, 0.6)], col)
    m.circle(0.5, 0.24, 0.118, col)
    m.circle(0.455, 0.21, 0.018, INK)
    m.circle(0.545, 0.21, 0.018, INK)
    m.arc(0.5, 0.25, 0.055, 30, 150, "#ffffff", 0.014)
    for y in (0.42, 0.5):
        m.circle(0.5, y, 0.025, "#e0202e", "#ffffff", 0.008)
    for pts in (((0.17, 0.49), (0.22, 0.55)), ((0.83, 0.49), (0.78, 0.55)),
                ((0.31, 0.80), (0.38, 0.82)), ((0.69, 0.80), (0.62, 0.82))):
        m.line(list(pts), "#ffffff", 0.014)
    m.line([(0.44, 0.15), (0.48, 0.17), (0.52, 0.15), (0.56, 0.17)], "#ffffff", 0.012)


def candle(m):
    m.ellipse(0.5, 0.82, 0.3, 0.07, "#2a9d45", INK, OW)
    m.rect(0.38, 0.36, 0.62, 0.82, "#d8232f", 0.02, INK, OW)
    m.ellipse(0.5, 0.36, 0.12, 0.035, "#f05a5f", INK, 0.008)
    m.line([(0.44, 0.42), (0.44, 0.76)], "#f27f84", 0.03)
    m.line([(0.5, 0.335), (0.5, 0.29)], INK, 0.012)
    m.poly([(0.5, 0.08), (0.57, 0.22), (0.55, 0.29), (0.5, 0.31), (0.45, 0.29), (0.43, 0.22)], "#ffb21e", "#e06a10", 0.01)
    m.poly([(0.5, 0.16), (0.53, 0.24), (0.5, 0.28), (0.47, 0.24)], "#fff3a0")
    for (x, y, a) in ((0.3, 0.8, -20), (0.7, 0.8, 20)):
        m.poly([(x - 0.1 * math.cos(math.radians(a)), y - 0.03), (x, y - 0.07), (x + 0.1 * math.cos(math.radians(a)), y - 0.03),
                (x, y + 0.02)], "#1f8a3a", INK, 0.008)
    for (x, y) in ((0.47, 0.79), (0.53, 0.8), (0.5, 0.76)):
        m.circle(x, y, 0.025, "#e0202e", INK, 0.006)


def bauble(m):
    m.line([(0.5, 0.06), (0.5, 0.19)], INK, 0.012)
    m.arc(0.5, 0.1, 0.035, 180, 360, INK, 0.01)
    m.rect(0.43, 0.17, 0.57, 0.26, "#f2c230", 0.015, INK, OW)
    m.circle(0.5, 0.56, 0.32, "#2467d8", INK, OW)
    m.line([(0.2, 0.5), (0.35, 0.56), (0.5, 0.5), (0.65, 0.56), (0.8, 0.5)], "#f2c230", 0.04)
    m.line([(0.21, 0.64), (0.35, 0.7), (0.5, 0.64), (0.65, 0.7), (0.79, 0.64)], "#ffffff", 0.03)
    for x in (0.28, 0.5, 0.72):
        m.poly(star(x, 0.41, 0.04, 0.017), "#ffffff")
    m.ellipse(0.39, 0.38, 0.05, 0.08, "#9cc3ff")


def holly(m):
    def leaf(cx, cy, ang, L=0.3, W=0.11):
        ca, sa = math.cos(math.radians(ang)), math.sin(math.radians(ang))
        pts = []
        n = 6
        for k in range(n + 1):
            t = k / n
            w = W * math.sin(math.pi * t) * (1.0 if k % 2 == 0 else 0.62)
            pts.append((t * L, w))
        pts += [(t * L, -w) for (t, w) in [((k / n), W * math.sin(math.pi * k / n) * (1.0 if k % 2 == 0 else 0.62))
                                          for k in range(n - 1, 0, -1)]]
        pts = [(cx + x * ca - y * sa, cy + x * sa + y * ca) for x, y in pts]
        m.poly(pts, "#1a8a3c", INK, OW)
        m.line([(cx, cy), (cx + L * 0.9 * ca, cy + L * 0.9 * sa)], "#0e5c26", 0.012)
    leaf(0.5, 0.5, 205, 0.4, 0.15)
    leaf(0.5, 0.5, -25, 0.4, 0.15)
    leaf(0.5, 0.5, 95, 0.34, 0.13)
    for (x, y) in ((0.43, 0.44), (0.57, 0.43), (0.5, 0.56)):
        m.circle(x, y, 0.08, "#e0202e", INK, OW)
        m.circle(x - 0.02, y - 0.02, 0.015, "#ffb0b0")


def stocking(m):
    pts = [(0.34, 0.28), (0.62, 0.28), (0.62, 0.62), (0.74, 0.70), (0.78, 0.78), (0.72, 0.86), (0.55, 0.86),
           (0.40, 0.76), (0.34, 0.66)]
    m.poly(pts, "#d8232f", INK, OW)
    m.poly([(0.55, 0.86), (0.72, 0.86), (0.78, 0.78), (0.74, 0.70), (0.66, 0.72), (0.62, 0.8)], "#ffffff", INK, 0.008)
    m.rect(0.29, 0.14, 0.67, 0.3, "#ffffff", 0.04, INK, OW)
    m.line([(0.40, 0.45), (0.56, 0.45)], "#1f8a3a", 0.03)
    m.line([(0.40, 0.55), (0.56, 0.55)], "#1f8a3a", 0.03)
    m.poly(star(0.48, 0.5, 0.03, 0.013), "#f2c230")
    m.poly(star(0.8, 0.2, 0.05, 0.02, 4, -90), "#f2c230", INK, 0.006)
    m.arc(0.67, 0.2, 0.04, 270, 450, INK, 0.012)


def mitten(m):
    pts = [(0.32, 0.72), (0.30, 0.40), (0.36, 0.22), (0.48, 0.16), (0.60, 0.20), (0.64, 0.34), (0.66, 0.44),
           (0.74, 0.38), (0.80, 0.42), (0.78, 0.54), (0.68, 0.66), (0.66, 0.72)]
    m.poly(pts, "#2e9bd6", INK, OW)
    m.rect(0.28, 0.70, 0.70, 0.86, "#ffffff", 0.03, INK, OW)
    for x in (0.35, 0.45, 0.55, 0.65):
        m.line([(x, 0.72), (x, 0.84)], "#c7dbe6", 0.015)
    for k, y in enumerate((0.36, 0.52)):
        for x in (0.38, 0.48, 0.58):
            m.poly(star(x + (0.05 if k else 0), y, 0.03, 0.012, 4, -90), "#ffffff")
    m.line([(0.32, 0.62), (0.66, 0.62)], "#e0202e", 0.03)


def santa_hat(m):
    m.poly([(0.2, 0.72), (0.44, 0.22), (0.62, 0.16), (0.78, 0.30), (0.74, 0.45), (0.70, 0.34), (0.62, 0.32),
            (0.82, 0.72)], "#d8232f", INK, OW)
    m.line([(0.30, 0.62), (0.46, 0.30)], "#f05a5f", 0.03)
    m.rect(0.14, 0.66, 0.86, 0.84, "#ffffff", 0.08, INK, OW)
    m.circle(0.75, 0.5, 0.085, "#ffffff", INK, OW)
    for (x, y) in ((0.3, 0.75), (0.5, 0.73), (0.7, 0.76)):
        m.circle(x, y, 0.02, "#e6eef5")


def house(m):
    m.rect(0.22, 0.46, 0.78, 0.84, "#c0522d", 0.01, INK, OW)
    m.poly([(0.12, 0.5), (0.5, 0.2), (0.88, 0.5)], "#6b3a26", INK, OW)
    m.poly([(0.10, 0.52), (0.5, 0.18), (0.90, 0.52), (0.86, 0.56), (0.5, 0.26), (0.14, 0.56)], "#ffffff", INK, 0.008)
    m.rect(0.64, 0.18, 0.72, 0.34, "#8a3a22", 0.0, INK, 0.008)
    m.rect(0.62, 0.15, 0.74, 0.19, "#ffffff", 0.02, INK, 0.006)
    m.rect(0.44, 0.62, 0.56, 0.84, "#5a3018", 0.02, INK, 0.008)
    for x in (0.29, 0.62):
        m.rect(x, 0.58, x + 0.1, 0.70, "#ffd75a", 0.01, INK, 0.008)
        m.line([(x + 0.05, 0.58), (x + 0.05, 0.70)], INK, 0.008)
    m.circle(0.53, 0.74, 0.01, "#f2c230")
    m.rect(0.16, 0.84, 0.84, 0.88, "#ffffff", 0.02)


def heart(m):
    pts = []
    for k in range(0, 73):
        t = 2 * math.pi * k / 72
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((0.5 + x * 0.021, 0.48 - y * 0.021))
    m.poly(pts, "#a8501e", INK, OW)
    inner = [(0.5 + (x - 0.5) * 0.82, 0.48 + (y - 0.48) * 0.82) for x, y in pts]
    m.line(inner + [inner[0]], "#ffffff", 0.022, round_caps=False)
    for k in range(0, 72, 6):
        x, y = inner[k]
        m.circle(x, y, 0.016, "#e0202e" if k % 12 == 0 else "#2a9d45")
    small = [(0.5 + (x - 0.5) * 0.3, 0.47 + (y - 0.48) * 0.3) for x, y in pts]
    m.poly(small, "#e0202e", "#ffffff", 0.01)
    m.arc(0.5, 0.16, 0.06, 180, 360, "#e0202e", 0.018)


def penguin(m):
    m.ellipse(0.5, 0.55, 0.25, 0.32, "#23262e", INK, OW)
    m.ellipse(0.5, 0.6, 0.17, 0.25, "#ffffff")
    m.ellipse(0.27, 0.58, 0.06, 0.17, "#23262e")
    m.ellipse(0.73, 0.58, 0.06, 0.17, "#23262e")
    m.circle(0.44, 0.38, 0.045, "#ffffff")
    m.circle(0.56, 0.38, 0.045, "#ffffff")
    m.circle(0.45, 0.385, 0.02, INK)
    m.circle(0.55, 0.385, 0.02, INK)
    m.poly([(0.46, 0.44), (0.54, 0.44), (0.5, 0.51)], "#f5a11e", INK, 0.006)
    m.ellipse(0.42, 0.88, 0.07, 0.03, "#f5a11e", INK, 0.006)
    m.ellipse(0.58, 0.88, 0.07, 0.03, "#f5a11e", INK, 0.006)
    m.rect(0.3, 0.50, 0.7, 0.56, "#e0202e", 0.02)
    m.poly([(0.6, 0.53), (0.68, 0.53), (0.70, 0.70), (0.62, 0.68)], "#e0202e")
    m.poly([(0.34, 0.27), (0.5, 0.06), (0.66, 0.27)], "#2a9d45", INK, OW)
    m.circle(0.5, 0.07, 0.04, "#ffffff", INK, 0.006)
    m.rect(0.32, 0.24, 0.68, 0.29, "#ffffff", 0.02, INK, 0.006)


def sled(m):
    m.line([(0.10, 0.80), (0.78, 0.80)], INK, 0.06)
    m.arc(0.80, 0.70, 0.10, -90, 90, INK, 0.06)
    m.line([(0.10, 0.80), (0.78, 0.80)], "#c9a13a", 0.035)
    m.arc(0.80, 0.70, 0.10, -90, 90, "#c9a13a", 0.035)
    for x in (0.25, 0.55):
        m.line([(x, 0.78), (x + 0.03, 0.62)], "#6b3a26", 0.04)
    m.poly([(0.12, 0.48), (0.78, 0.48), (0.84, 0.56), (0.78, 0.64), (0.14, 0.64), (0.10, 0.56)], "#d8232f", INK, OW)
    for x in (0.28, 0.46, 0.64):
        m.line([(x, 0.50), (x, 0.62)], "#a11822", 0.02)
    m.rect(0.22, 0.30, 0.48, 0.48, "#2a9d45", 0.02, INK, OW)
    m.rect(0.33, 0.30, 0.37, 0.48, "#f2c230")
    m.rect(0.50, 0.24, 0.70, 0.48, "#2467d8", 0.02, INK, OW)
    m.rect(0.50, 0.33, 0.70, 0.37, "#ffffff")
    m.line([(0.84, 0.56), (0.92, 0.40)], INK, 0.02)


def cocoa(m):
    for k, x in enumerate((0.36, 0.5, 0.64)):
        m.line([(x, 0.30), (x - 0.04, 0.22), (x + 0.03, 0.15), (x - 0.01, 0.07)], "#cfd8e0", 0.03)
    m.arc(0.76, 0.56, 0.11, -80, 80, INK, 0.085)
    m.arc(0.76, 0.56, 0.11, -80, 80, "#2467d8", 0.055)
    m.rect(0.22, 0.34, 0.76, 0.86, "#2467d8", 0.05, INK, OW)
    m.ellipse(0.49, 0.36, 0.255, 0.05, "#6b3a1e", INK, 0.008)
    for (x, y) in ((0.38, 0.35), (0.5, 0.34), (0.6, 0.36)):
        m.rect(x - 0.04, y - 0.035, x + 0.04, y + 0.025, "#ffffff", 0.015, INK, 0.006)
    m.poly(star(0.49, 0.62, 0.12, 0.05), "#ffffff")
    m.line([(0.26, 0.78), (0.72, 0.78)], "#8fbaff", 0.02)


def wreath(m):
    m.circle(0.5, 0.5, 0.36, "#14702e", INK, OW)
    m.circle(0.5, 0.5, 0.17, None, INK, OW)
    inner = m.L(0.17)
    c = m.P(0.5, 0.5)
    for k in range(24):
        a = 2 * math.pi * k / 24
        r = 0.265
        x, y = 0.5 + r * math.cos(a), 0.5 + r * math.sin(a)
        m.ellipse(x, y, 0.06, 0.06, "#1f8f3c" if k % 2 else "#2aa84a")
    m.d.ellipse([c[0] - inner, c[1] - inner, c[0] + inner, c[1] + inner], fill=(0, 0, 0, 0))
    m.circle(0.5, 0.5, 0.17, None, INK, OW * 0.8)
    m.d.ellipse([c[0] - inner + 2, c[1] - inner + 2, c[0] + inner - 2, c[1] + inner - 2], fill=(0, 0, 0, 0))
    for k in range(8):
        a = 2 * math.pi * (k + 0.5) / 8
        m.circle(0.5 + 0.28 * math.cos(a), 0.5 + 0.28 * math.sin(a), 0.03, "#e0202e", INK, 0.006)
    for sgn in (-1, 1):
        m.poly([(0.5, 0.82), (0.5 + sgn * 0.18, 0.72), (0.5 + sgn * 0.18, 0.92)], "#e0202e", INK, OW)
        m.poly([(0.5, 0.84), (0.5 + sgn * 0.08, 0.98), (0.5 + sgn * 0.14, 0.96)], "#e0202e", INK, 0.008)
    m.circle(0.5, 0.82, 0.045, "#c21824", INK, OW)


# motif number -> (painter, background tint)
MOTIFS = [
    (tree, "#e3f4e6"),        # 1
    (snowman, "#dbe9f7"),     # 2
    (gift, "#fde6d8"),        # 3
    (candy_cane, "#f3ecfa"),  # 4
    (big_star, "#dde3f5"),    # 5 (also the menu's card-set card)
    (bell, "#eaf6dc"),        # 6
    (snowflake, "#e8f3fb"),   # 7
    (gingerbread, "#fbf1d8"), # 8
    (candle, "#f2eadf"),      # 9
    (bauble, "#fdf0d8"),      # 10
    (holly, "#fbe6e6"),       # 11
    (stocking, "#e0f1e8"),    # 12
    (mitten, "#fff5d6"),      # 13
    (santa_hat, "#e6f0fa"),   # 14
    (house, "#dfe8f3"),       # 15
    (heart, "#fbe3ec"),       # 16
    (penguin, "#d9eef8"),     # 17
    (sled, "#f6f1e4"),        # 18
    (cocoa, "#fae8dc"),       # 19
    (wreath, "#f8efe2"),      # 20
]
