# Small painting kit over PIL for the texture generators: supersampled layers, shapes in unit coordinates,
# soft shadows and gradients. Coordinates are fractions of the picture, (0, 0) top left, (1, 1) bottom right.
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

SS = 4  # supersampling factor


def rgb(h):
    """'#rrggbb' or (r, g, b[, a]) with 0..255 ints -> RGBA tuple."""
    if isinstance(h, str):
        h = h.lstrip("#")
        return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4)) + (255,)
    return tuple(h) + ((255,) if len(h) == 3 else ())


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


class Layer:
    """A transparent RGBA drawing surface of size w x h (final pixels), drawn at SS times the size."""

    def __init__(self, w, h=None, fill=(0, 0, 0, 0)):
        h = h or w
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), rgb(fill) if not isinstance(fill, tuple) or len(fill) != 4 else fill)
        self.d = ImageDraw.Draw(self.img)

    # unit -> supersampled pixels
    def P(self, x, y):
        return (x * self.w * SS, y * self.h * SS)

    def L(self, v):
        return v * self.w * SS

    def poly(self, pts, fill, outline=None, width=0.0):
        pts = [self.P(x, y) for x, y in pts]
        self.d.polygon(pts, fill=rgb(fill) if fill else None)
        if outline and width > 0:
            self.d.line(pts + [pts[0]], fill=rgb(outline), width=max(1, int(self.L(width))), joint="curve")
            r = self.L(width) / 2
            for p in pts:
                self.d.ellipse([p[0] - r, p[1] - r, p[0] + r, p[1] + r], fill=rgb(outline))

    def circle(self, cx, cy, r, fill, outline=None, width=0.0):
        self.ellipse(cx, cy, r, r, fill, outline, width)

    def ellipse(self, cx, cy, rx, ry, fill, outline=None, width=0.0):
        box = [self.P(cx - rx, cy - ry), self.P(cx + rx, cy + ry)]
        box = [box[0][0], box[0][1], box[1][0], box[1][1]]
        if outline and width > 0 and not fill:
            w = self.L(width)
            self.d.ellipse([box[0] - w / 2, box[1] - w / 2, box[2] + w / 2, box[3] + w / 2], outline=rgb(outline),
                           width=max(1, int(w)))
        elif outline and width > 0:
            w = self.L(width)
            self.d.ellipse([box[0] - w / 2, box[1] - w / 2, box[2] + w / 2, box[3] + w / 2], fill=rgb(outline))
            self.d.ellipse([box[0] + w / 2, box[1] + w / 2, box[2] - w / 2, box[3] - w / 2], fill=rgb(fill) if fill else None)
        else:
            self.d.ellipse(box, fill=rgb(fill) if fill else None)

    def rect(self, x0, y0, x1, y1, fill, radius=0.0, outline=None, width=0.0):
        box = list(self.P(x0, y0)) + list(self.P(x1, y1))
        if outline and width > 0:
            w = self.L(width)
            self.d.rounded_rectangle([box[0] - w / 2, box[1] - w / 2, box[2] + w / 2, box[3] + w / 2],
                                     radius=self.L(radius) + w / 2, fill=rgb(outline))
            self.d.rounded_rectangle([box[0] + w / 2, box[1] + w / 2, box[2] - w / 2, box[3] - w / 2],
                                     radius=max(0, self.L(radius) - w / 2), fill=rgb(fill))
        else:
            self.d.rounded_rectangle(box, radius=self.L(radius), fill=rgb(fill))

    def line(self, pts, color, width, round_caps=True):
        pp = [self.P(x, y) for x, y in pts]
        self.d.line(pp, fill=rgb(color), width=max(1, int(self.L(width))), joint="curve")
        if round_caps:
            r = self.L(width) / 2
            for p in (pp[0], pp[-1]):
                self.d.ellipse([p[0] - r, p[1] - r, p[0] + r, p[1] + r], fill=rgb(color))

    def arc(self, cx, cy, r, a0, a1, color, width):
        w = self.L(width)
        box = list(self.P(cx - r, cy - r)) + list(self.P(cx + r, cy + r))
        box = [box[0] - w / 2, box[1] - w / 2, box[2] + w / 2, box[3] + w / 2]
        self.d.arc(box, a0, a1, fill=rgb(color), width=max(1, int(w)))
        for a in (a0, a1):
            p = self.P(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
            self.d.ellipse([p[0] - w / 2, p[1] - w / 2, p[0] + w / 2, p[1] + w / 2], fill=rgb(color))

    def pieslice(self, cx, cy, r, a0, a1, fill):
        box = list(self.P(cx - r, cy - r)) + list(self.P(cx + r, cy + r))
        self.d.pieslice(box, a0, a1, fill=rgb(fill))

    def text(self, s, cx, cy, font_path, size, fill, anchor="mm", stroke=0.0, stroke_fill=None):
        font = ImageFont.truetype(font_path, int(self.L(size)))
        self.d.text(self.P(cx, cy), s, font=font, fill=rgb(fill), anchor=anchor,
                    stroke_width=int(self.L(stroke)), stroke_fill=rgb(stroke_fill) if stroke_fill else None)

    def paste(self, other):
        self.img.alpha_composite(other.img)

    def result(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def star(cx, cy, ro, ri, n=5, rot=-90):
    return [(cx + (ro if k % 2 == 0 else ri) * math.cos(math.radians(rot + 180.0 * k / n)),
             cy + (ro if k % 2 == 0 else ri) * math.sin(math.radians(rot + 180.0 * k / n))) for k in range(2 * n)]


def shadow_of(layer, dx=0.015, dy=0.02, blur=0.02, alpha=0.35):
    """A soft drop shadow of a layer's painted shape, as a new layer."""
    a = layer.img.split()[3]
    sh = Image.new("RGBA", layer.img.size, (0, 0, 0, 0))
    black = Image.new("RGBA", layer.img.size, (20, 10, 0, 255))
    sh.paste(black, (int(layer.L(dx)), int(layer.L(dy))), a)
    sh = sh.filter(ImageFilter.GaussianBlur(layer.L(blur)))
    arr = np.asarray(sh).copy()
    arr[..., 3] = (arr[..., 3].astype(float) * alpha).astype(np.uint8)
    out = Layer(layer.w, layer.h)
    out.img = Image.fromarray(arr, "RGBA")
    out.d = ImageDraw.Draw(out.img)
    return out


def radial(w, h, inner, outer, cx=0.5, cy=0.5, radius=0.75):
    """Opaque radial gradient picture from inner colour (centre) to outer colour."""
    y, x = np.mgrid[0:h, 0:w]
    r = np.hypot((x + 0.5) / w - cx, (y + 0.5) / h - cy) / radius
    r = np.clip(r, 0, 1)[..., None]
    a, b = np.array(rgb(inner), float), np.array(rgb(outer), float)
    return Image.fromarray(np.round(a + (b - a) * r).astype(np.uint8), "RGBA")


def noise(w, h, scale, seed, octaves=3):
    """Smooth tileable value noise in 0..1, period w x h."""
    rng = np.random.default_rng(seed)
    out = np.zeros((h, w))
    amp, total = 1.0, 0.0
    for o in range(octaves):
        n = max(2, int(scale * 2 ** o))
        g = rng.random((n, n))
        ys = np.arange(h) * n / h
        xs = np.arange(w) * n / w
        y0, x0 = ys.astype(int), xs.astype(int)
        fy, fx = ys - y0, xs - x0
        fy = fy * fy * (3 - 2 * fy)
        fx = fx * fx * (3 - 2 * fx)
        y1, x1 = (y0 + 1) % n, (x0 + 1) % n
        a = g[y0][:, x0] * (1 - fx) + g[y0][:, x1] * fx
        b = g[y1][:, x0] * (1 - fx) + g[y1][:, x1] * fx
        out += amp * (a * (1 - fy[:, None]) + b * fy[:, None])
        total += amp
        amp *= 0.5
    return out / total
