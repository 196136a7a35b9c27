#!/usr/bin/python3
# Flat preview of the menu screen at 16:9 with the shipped pictures and fonts, placed where the menu draws
# them (overlay units: the screen is 1 unit high, centred on 0). For eyes only; the menu cards are shown flat.
"""Usage: preview_menu.py DATADIR OUT.png [HEIGHT]"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_assets import credits_lines  # noqa: E402  (the five credits lines of data/README.md)


def main():
    data, out = sys.argv[1], sys.argv[2]
    H = int(sys.argv[3]) if len(sys.argv) > 3 else 720
    aspect = 16 / 9
    W = int(H * aspect)
    tex = os.path.join(data, "textures")
    img = Image.new("RGBA", (W, H), (31, 82, 64, 255))

    def px(x, y):
        return (int(round(H * (x + aspect / 2))), int(round(H * (0.5 - y))))

    def put(name, x, y, w, h, tint=(255, 255, 255), alpha=1.0, rot=0):
        p = Image.open(os.path.join(tex, name)).convert("RGBA").resize((int(w * H), int(h * H)), Image.LANCZOS)
        if rot:
            p = p.rotate(rot)
        r, g, b, a = p.split()
        r = r.point(lambda v: v * tint[0] // 255)
        g = g.point(lambda v: v * tint[1] // 255)
        b = b.point(lambda v: v * tint[2] // 255)
        a = a.point(lambda v: int(v * alpha))
        p = Image.merge("RGBA", (r, g, b, a))
        cx, cy = px(x, y)
        img.alpha_composite(p, (cx - p.size[0] // 2, cy - p.size[1] // 2))

    R, L, T, B = aspect / 2, -aspect / 2, 0.5, -0.5
    put("deco.png", R - 0.25, B + 0.25, 0.6, 0.6)
    put("deco.png", L + 0.25, T - 0.25, 0.6, 0.6, rot=180)
    for k, name in enumerate(("5.png", "num16.png", "2_player.png", "start.png")):
        put(name, -0.289 + 0.192 * k * 1.0, 0.058, 0.144, 0.144 * 0.94)
    d = ImageDraw.Draw(img)
    title = ImageFont.truetype(os.path.join(data, "fonts", "Anjhay.otf"), int(0.176 * H))
    text = ImageFont.truetype(os.path.join(data, "fonts", "Vividly-Regular.otf"), int(0.016 * H))
    status = ImageFont.truetype(os.path.join(data, "fonts", "Vividly-Regular.otf"), int(0.032 * H))
    # the title's shadow is black at alpha 0.03, blended (drawing on the picture itself would not blend)
    shade = Image.new("RGBA", img.size, (0, 0, 0, 0))
    ImageDraw.Draw(shade).text(px(-0.305, 0.245), "Christmas Zelmora", font=title, fill=(0, 0, 0, 8), anchor="ls")
    img.alpha_composite(shade)
    d.text(px(-0.3, 0.25), "Christmas Zelmora", font=title, fill=(255, 255, 255, 255), anchor="ls")
    d.text(px(-0.14, -0.065), "    Start Game", font=status, fill=(255, 255, 255, 255), anchor="ls")
    for k, name in enumerate(("menu_music.png", "menu_sound.png", "menu_settings.png")):
        put(name, -0.1 + 0.1 * k + 0.007, -0.13 - 0.007, 0.085, 0.085, (0, 0, 0), 0.1)
        put(name, -0.1 + 0.1 * k, -0.13, 0.085, 0.085, alpha=1.0 if k != 1 else 0.2)
    put("menu_close.png", R - 0.075, T - 0.075, 0.05, 0.05)
    for k, (_, line, _) in enumerate(credits_lines(os.path.join(data, "README.md"))):
        d.text(px(-0.45 * aspect, -0.35 - 0.02 * k), line, font=text, fill=(255, 255, 255, 255), anchor="ls")
    img.convert("RGB").save(out)


if __name__ == "__main__":
    main()
