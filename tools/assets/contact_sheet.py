#!/usr/bin/python3
# Renders one contact sheet of the whole asset set for a person to look at: the round and menu previews,
# every picture on a fitting background, and the raw card shadows.
"""Usage: contact_sheet.py DATADIR OUT.png"""
import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scene"))
import decorations  # noqa: E402
import game_assets  # noqa: E402


def tile(img, size, bg):
    img = img.convert("RGBA")
    img.thumbnail((size, size), Image.LANCZOS)
    out = Image.new("RGBA", (size, size), bg)
    out.alpha_composite(img, ((size - img.size[0]) // 2, (size - img.size[1]) // 2))
    return out


def row(images, size, bg, label, font):
    w = 10 + len(images) * (size + 8)
    out = Image.new("RGBA", (max(w, 400), size + 34), (60, 60, 60, 255))
    ImageDraw.Draw(out).text((10, 4), label, fill=(255, 255, 255, 255), font=font)
    for k, im in enumerate(images):
        out.alpha_composite(tile(im, size, bg), (10 + k * (size + 8), 28))
    return out


def raw_shadow(path):
    data = open(path, "rb").read()
    w, h = struct.unpack("<ii", data[:8])
    im = Image.frombytes("RGBA", (w, h), data[8:8 + 4 * w * h])
    bg = Image.new("RGBA", (w, h), (235, 235, 235, 255))
    bg.alpha_composite(im)
    return bg


def main():
    data, out = sys.argv[1], sys.argv[2]
    tex = os.path.join(data, "textures")
    font = ImageFont.truetype(os.path.join(data, "fonts", "Vividly-Regular.otf"), 18)
    op = lambda n: Image.open(os.path.join(tex, n))
    with tempfile.TemporaryDirectory() as tmp:
        scene, menu = os.path.join(tmp, "scene.png"), os.path.join(tmp, "menu.png")
        subprocess.run(["/usr/bin/python3", os.path.join(HERE, "preview_scene.py"), data, scene, "1152"], check=True)
        subprocess.run(["/usr/bin/python3", os.path.join(HERE, "preview_menu.py"), data, menu, "648"], check=True)
        rows = [Image.open(scene).convert("RGBA"), Image.open(menu).convert("RGBA")]
        green = (31, 82, 64, 255)
        faces = game_assets.card_faces()
        shown = set(faces)

        def pictures(names):
            shown.update(names)
            return [op(n) for n in names]

        for part in range(0, len(faces), 10):
            rows.append(row(pictures(faces[part:part + 10]), 108, green,
                            "card faces %d-%d" % (part + 1, min(part + 10, len(faces))), font))
        rows.append(row(pictures(["back_blue.png", "back_red.png", "back_green.png", "back_yellow.png",
                                  "start.png", "1_player.png", "2_player.png", "3_player.png", "4_player.png"]),
                        108, green, "card backs, menu cards", font))
        counts = ["num%d.png" % c for c in game_assets.card_counts()]
        rows.append(row(pictures(counts), 108, green, "card counts", font))
        rows.append(row(pictures(["menu_close.png", "menu_music.png", "menu_sound.png", "menu_settings.png",
                                  "replay.png", "player.png", "crown.png", "deco.png", "white.png"]),
                        108, green, "glyphs (white on transparent), ornament", font))
        rows.append(row(pictures(["pattern.jpg", "radial2.png", "top.png", "side1.png", "side2.png", "edge.png"]),
                        140, (200, 200, 200, 255), "table, vignette, gift box, card edge", font))
        raw = game_assets.textures(game_assets.RAW)
        shown.update(raw)
        rows.append(row(pictures(list(dict.fromkeys(d.shadow_picture for d in decorations.decorations())))
                        + [raw_shadow(os.path.join(tex, n)) for n in raw[::3]],
                        108, (235, 235, 235, 255),
                        "decoration shadows, card shadows " + ", ".join(n[6:-4] for n in raw[::3]), font))
        # whatever else the game loads, so that a new picture shows without a change here
        others = [n for n in game_assets.textures() if n not in shown]
        if others:
            rows.append(row(pictures(others), 108, green, "other pictures", font))
        width = max(r.size[0] for r in rows)
        height = sum(r.size[1] + 6 for r in rows)
        sheet = Image.new("RGBA", (width, height), (40, 40, 40, 255))
        y = 0
        for r in rows:
            sheet.alpha_composite(r, (0, y))
            y += r.size[1] + 6
        sheet.convert("RGB").save(out)


if __name__ == "__main__":
    main()
