#!/usr/bin/env python3
# Validates the game's asset tree without a window: every file the game opens exists and has the form
# its loader needs (pictures, raw shadows, 3ARG meshes, fonts, PCM sounds, MP3 music). The textures, the
# meshes and their placements come from the game's own tables (tools/scene).
"""Usage: check_assets.py DATADIR

Exit code 0 when every check passes, 1 otherwise; prints one line per failed check and a summary
line "N passed, M failed".
"""
import os
import struct
import subprocess
import sys

try:
    import numpy as np
    from PIL import Image
    from fontTools.ttLib import TTFont
except ImportError:
    # Debian's interpreter has the packages (python3-pil, python3-numpy, python3-fonttools); another
    # python3 first on PATH may not.
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

# ---------------------------------------------------------------- what the game opens

sys.path.insert(0, os.path.join(HERE, "..", "scene"))
import cpp_tables  # noqa: E402
import decorations  # noqa: E402  (the decoration table, read from the game's source)
import game_assets  # noqa: E402  (the texture loads and meshes, read from the game's loader tables)
import transforms  # noqa: E402

# The textures and meshes are the game's own lists, read when a check starts. Of the pictures whose alpha
# channel the game uses, these are white glyphs that it tints; the decorations' shadows and the vignette
# are black with the shape in alpha.
GLYPHS = ["menu_close.png", "menu_music.png", "menu_sound.png", "menu_settings.png", "replay.png",
          "player.png", "crown.png"]
VIGNETTE = "radial2.png"
FONTS = {"Vividly-Regular.otf": "Vividly", "Anjhay.otf": "Anjhay"}
SOUNDS = ["click.wav", "uncover.wav", "cover.wav", "stack.wav"]
MUSIC = ["winteryloop.mp3", "jinglebells.mp3"]

LIMITS = dict(stream=104166, groups=101, materials=100, polygons=2000, poly_vertices=408)
POLY_RECORD = 26137


class Checker:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print("FAIL: " + what)
        return ok


# ---------------------------------------------------------------- pictures

def is_pow2(v):
    return v > 0 and (v & (v - 1)) == 0


def check_picture(c, path, name):
    try:
        img = Image.open(path)
        img.load()
    except Exception as e:  # noqa: BLE001
        c.check(False, "%s does not decode: %s" % (name, e))
        return None
    w, h = img.size
    c.check(is_pow2(w) and is_pow2(h), "%s: size %dx%d is not a power of two per side" % (name, w, h))
    if name.endswith(".jpg"):
        c.check(img.format == "JPEG" and img.mode == "RGB", "%s is not an RGB JPEG" % name)
        c.check(not img.info.get("progressive") and not img.info.get("progression"),
                "%s is progressive; the system picture loader wants baseline" % name)
    else:
        c.check(img.format == "PNG", "%s is not a PNG" % name)
        c.check(img.mode in ("RGB", "RGBA"), "%s: mode %s, the loaders want 8-bit RGB or RGBA" % (name, img.mode))
    return img


def checked_pictures(c, folder, names):
    """Yields (name, picture) for each of names that is in folder and passes check_picture."""
    for name in names:
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            continue
        img = check_picture(c, path, name)
        if img is not None:
            yield name, img


def alpha_of(img):
    if img.mode == "RGBA":
        return np.asarray(img)[..., 3]
    return np.full((img.size[1], img.size[0]), 255, np.uint8)


def check_textures(c, tex):
    # Pictures the game loads without transparency (the loader reads 24-bit colour).
    opaque = game_assets.textures(game_assets.COLOUR)
    # Card faces: loaded with their alpha channel, but drawn as fully opaque pictures.
    faces = game_assets.card_faces()
    alpha = [name for name in game_assets.textures(game_assets.ALPHA) if name not in faces]
    shadows = {d.shadow_picture for d in decorations.decorations()} | {VIGNETTE}
    for name in game_assets.textures():
        c.check(os.path.isfile(os.path.join(tex, name)), "missing texture " + name)
    for name, img in checked_pictures(c, tex, opaque + faces):
        a = alpha_of(img)
        c.check(a.min() == 255, "%s must be fully opaque (lowest alpha %d)" % (name, a.min()))
        rgbv = np.asarray(img.convert("RGB"), float)
        c.check(rgbv.std() > 4 or name == "white.png", "%s is a flat colour" % name)
    for name in faces + ["back_blue.png", "start.png", "1_player.png", "num4.png"]:
        img = Image.open(os.path.join(tex, name)) if os.path.isfile(os.path.join(tex, name)) else None
        if img is not None:
            c.check(img.size[0] == img.size[1], "%s: card pictures are square" % name)
    looks = []
    for name in faces:
        path = os.path.join(tex, name)
        if os.path.isfile(path):
            looks.append(np.asarray(Image.open(path).convert("RGB").resize((32, 32)), float))
    if len(looks) == len(faces):
        worst = min(np.abs(looks[i] - looks[j]).mean() for i in range(len(looks)) for j in range(i + 1, len(looks)))
        c.check(worst > 6.0, "two card faces look almost the same (mean difference %.1f)" % worst)
    for name, img in checked_pictures(c, tex, alpha):
        if not c.check(img.mode == "RGBA", "%s needs an alpha channel" % name):
            continue
        arr = np.asarray(img).astype(int)
        a = arr[..., 3]
        floor = 100 if name in shadows else 200
        c.check(a.min() == 0 and a.max() >= floor, "%s: alpha should run from clear to solid (%d..%d)" % (name, a.min(), a.max()))
        seen = a > 32
        if name in GLYPHS:
            lum = arr[..., :3][seen].mean(axis=1)
            c.check(lum.mean() > 170 and np.abs(arr[..., 0][seen] - arr[..., 2][seen]).max() < 24,
                    "%s: glyphs are white/grey on transparent so that the game can tint them" % name)
        if name in shadows:
            c.check(arr[..., :3][seen].max() <= 16, "%s: shadows are black with the shape in alpha" % name)
            border = np.concatenate([a[0], a[-1], a[:, 0], a[:, -1]])
            if name == VIGNETTE:
                h, w = a.shape
                c.check(a[h // 2, w // 2] == 0 and border.min() >= 200,
                        "radial2.png: the vignette should be clear in the middle and dark at the rim")
            else:
                c.check(border.max() <= 8, "%s: the shadow is cut by the picture's border (alpha %d)" % (name, border.max()))
    path = os.path.join(tex, "pattern.jpg")
    if os.path.isfile(path):
        p = np.asarray(Image.open(path).convert("RGB"), float)
        inner = (np.abs(np.diff(p, axis=1)).mean() + np.abs(np.diff(p, axis=0)).mean()) / 2
        seam = (np.abs(p[:, 0] - p[:, -1]).mean() + np.abs(p[0] - p[-1]).mean()) / 2
        c.check(seam <= inner * 1.6 + 2, "pattern.jpg does not tile seamlessly (seam %.1f, inside %.1f)" % (seam, inner))
    softness = []
    raw = game_assets.textures(game_assets.RAW)
    for name in raw:
        path = os.path.join(tex, name)
        if not os.path.isfile(path):
            continue
        data = open(path, "rb").read()
        if not c.check(len(data) >= 8, name + " is shorter than its header"):
            continue
        w, h = struct.unpack("<ii", data[:8])
        if not c.check(w > 0 and h > 0 and len(data) == 8 + 4 * w * h,
                       "%s: %d bytes for %dx%d, expected 8 + 4*w*h = %d" % (name, len(data), w, h, 8 + 4 * max(w, 0) * max(h, 0))):
            continue
        px = np.frombuffer(data[8:], np.uint8).reshape(h, w, 4).astype(int)
        a = px[..., 3]
        c.check(px[..., :3][a > 0].max(initial=0) <= 16, name + ": card shadows are black with the shape in alpha")
        c.check(a[h // 2, w // 2] >= 200, name + ": the shadow's middle should be dark")
        border = np.concatenate([a[0], a[-1], a[:, 0], a[:, -1]])
        c.check(border.max() <= 8, name + ": the shadow is cut by the border")
        softness.append(((a > 8) & (a < 247)).mean())
    if len(softness) == len(raw):
        c.check(all(softness[i] < softness[i + 1] for i in range(len(raw) - 1)),
                "card shadows: blur should grow with the number (%s)" % ", ".join("%.2f" % s for s in softness))


# ---------------------------------------------------------------- 3ARG meshes

class Reader:
    def __init__(self, data):
        self.d, self.p = data, 0

    def take(self, n):
        if self.p + n > len(self.d):
            raise ValueError("file ends early at byte %d (needs %d more)" % (self.p, n))
        b = self.d[self.p:self.p + n]
        self.p += n
        return b

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def f32s(self, n):
        return struct.unpack("<%df" % n, self.take(4 * n))

    def f64s(self, n):
        return np.frombuffer(self.take(8 * n), "<f8")

    def name(self):
        n = self.i32()
        if n < 0:
            raise ValueError("negative name length")
        return self.take(n)


def read_3arg(data):
    r = Reader(data)
    if r.take(10) != b"3ARG V0.1A":
        raise ValueError("wrong magic")
    T, Q, G, M = r.i32(), r.i32(), r.i32(), r.i32()
    if not (0 <= T <= LIMITS["stream"] and 0 <= Q <= LIMITS["stream"]):
        raise ValueError("vertex counts T=%d Q=%d outside 0..%d" % (T, Q, LIMITS["stream"]))
    if not (0 <= G <= LIMITS["groups"] and 0 <= M <= LIMITS["materials"]):
        raise ValueError("G=%d or M=%d outside the tables" % (G, M))
    r.take(24)
    mesh = dict(T=T, Q=Q, G=G, M=M)
    mesh["pos1"] = r.f64s(3 * T).reshape(T, 3)
    mesh["nrm1"] = r.f64s(3 * T).reshape(T, 3)
    r.f64s(2 * Q)
    mesh["pos2"] = r.f64s(3 * Q).reshape(Q, 3)
    mesh["nrm2"] = r.f64s(3 * Q).reshape(Q, 3)
    r.f64s(2 * Q)
    mesh["ambient"] = [r.f32s(3) for _ in range(M + 1)]
    mesh["diffuse"] = [r.f32s(3) for _ in range(M + 1)]
    mesh["specular"] = [r.f32s(3) for _ in range(M + 1)]
    mesh["dissolve"] = [r.f32s(1)[0] for _ in range(M + 1)]
    mesh["shininess"] = [r.f32s(1)[0] for _ in range(M + 1)]
    mesh["start1"] = [r.i32() for _ in range(G + 1)]
    mesh["start2"] = [r.i32() for _ in range(G + 1)]
    P = r.i32()
    if not 0 <= P <= LIMITS["polygons"]:
        raise ValueError("P=%d outside 0..%d" % (P, LIMITS["polygons"]))
    mesh["P"] = P
    mesh["poly_counts"] = []
    for _ in range(P):
        rec = r.take(POLY_RECORD)
        mesh["poly_counts"].append(struct.unpack("<i", rec[:4])[0])
    mesh["first_poly"] = [r.i32() for _ in range(G + 1)]
    mesh["group_names"] = [r.name() for _ in range(G + 1)]
    mesh["material_names"] = [r.name() for _ in range(M + 1)]
    mesh["texture_names"] = [r.name() for _ in range(M + 1)]
    mesh["trailing"] = len(data) - r.p
    return mesh


def placement_matrix(steps):
    return np.array(transforms.chain(steps))


def check_shadow_under(c, decoration, world, texdir):
    """The shadow quad must lie under the object: its footprint falls on the dark part of the picture."""
    name, picture, (w, h) = decoration.mesh, decoration.shadow_picture, decoration.shadow_size
    path = os.path.join(texdir, picture)
    if not os.path.isfile(path):
        return
    alpha = alpha_of(Image.open(path).convert("RGBA")).astype(float)
    ph, pw = alpha.shape
    quad = placement_matrix(decoration.shadow_steps())
    inv = np.linalg.inv(quad)
    foot = world[world[:, 2] < 0.004]
    local = (inv[:3, :3] @ foot.T).T + inv[:3, 3]
    u = np.clip(((local[:, 0] / w + 0.5) * pw).astype(int), 0, pw - 1)
    v = np.clip(((0.5 - local[:, 1] / h) * ph).astype(int), 0, ph - 1)
    under = alpha[v, u]
    c.check(len(foot) > 0 and under.min() >= 0.25 * alpha.max(),
            "%s: its shadow %s does not lie under its footprint (weakest %.0f of %.0f)" %
            (name, picture, under.min() if len(foot) else 0, alpha.max()))


def wrongly_wound_faces(mesh):
    """Faces that back-face culling would hide from the side their normals face: each triangle and quad must
    run counter-clockwise seen from there. Degenerate faces (no area) are not counted."""
    wrong = 0
    for pos, nrm, k in ((mesh["pos1"], mesh["nrm1"], 3), (mesh["pos2"], mesh["nrm2"], 4)):
        n = len(pos) // k * k
        if n == 0:
            continue
        p = pos[:n].reshape(-1, k, 3)
        normal = nrm[:n].reshape(-1, k, 3).sum(axis=1)
        area = np.cross(p[:, 1] - p[:, 0], p[:, 2] - p[:, 0])
        if k == 4:
            area = area + np.cross(p[:, 2] - p[:, 0], p[:, 3] - p[:, 0])
        real = np.linalg.norm(area, axis=1) > 1e-12
        wrong += int((real & ((area * normal).sum(axis=1) <= 0)).sum())
    return wrong


def undrawn_polygons(mesh):
    """Polygon records the object loader never draws: it draws, for each group, only the group's first
    polygon, and nothing stored before the first group."""
    fp, G = mesh["first_poly"], mesh["G"]
    counts = [fp[g + 1] - fp[g] for g in range(G)]
    return (counts[0] if counts else mesh["P"]) + sum(max(0, n - 1) for n in counts[1:])


def check_meshes(c, objdir):
    placements = {d.mesh: d for d in decorations.decorations() if d.mesh}
    for name in game_assets.meshes().values():
        path = os.path.join(objdir, name)
        if not c.check(os.path.isfile(path), "missing mesh " + name):
            continue
        data = open(path, "rb").read()
        try:
            m = read_3arg(data)
        except ValueError as e:
            c.check(False, "%s: %s" % (name, e))
            continue
        c.check(m["trailing"] == 0, "%s: %d bytes after the last field" % (name, m["trailing"]))
        G, M, T, Q = m["G"], m["M"], m["T"], m["Q"]
        s1, s2 = m["start1"], m["start2"]
        c.check(all(0 <= a <= b <= T for a, b in zip(s1, s1[1:])) and s1[-1] == T,
                name + ": stream-1 group starts must rise within 0..T and end at T")
        c.check(all(0 <= a <= b <= Q for a, b in zip(s2, s2[1:])) and s2[-1] == Q,
                name + ": stream-2 group starts must rise within 0..Q and end at Q")
        c.check(all(0 <= f <= LIMITS["polygons"] for f in m["first_poly"]), name + ": first-polygon numbers outside the store")
        c.check(all(1 <= n <= 49 for n in m["poly_counts"]), name + ": polygons must have 1..49 vertices to be drawn")
        c.check(m["first_poly"][-1] == m["P"], name + ": the end entry of the groups must close the polygon store")
        c.check(undrawn_polygons(m) == 0, name + ": polygons that would not be drawn (only one per group is)")
        c.check(T % 3 == 0 and Q % 4 == 0, name + ": streams must hold whole triangles and quads")
        bad = wrongly_wound_faces(m)
        c.check(bad == 0, "%s: %d faces wind against their normals and would be culled" % (name, bad))
        c.check(M >= 1 and G >= 2, name + ": needs at least one material and one group")
        for k in range(1, M + 1):
            c.check(abs(m["dissolve"][k] - 1.0) < 1e-6, "%s: material %s is not opaque (dissolve %g)" %
                    (name, m["material_names"][k], m["dissolve"][k]))
            c.check(len(m["texture_names"][k]) <= 4, "%s: material %s names a texture, none is shipped" %
                    (name, m["material_names"][k]))
        names = set(m["material_names"][1:])
        for g in range(1, G):
            has_faces = s1[g + 1] > s1[g] or s2[g + 1] > s2[g]
            if has_faces:
                c.check(m["group_names"][g] in names, "%s: group %d uses material %r that does not exist" %
                        (name, g, m["group_names"][g]))
        c.check(s1[1] == 0 and s2[1] == 0, name + ": faces before the first material would not be drawn")
        pts = np.concatenate([m["pos1"], m["pos2"]])
        if len(pts) and name in placements:
            mat = placement_matrix(placements[name].object_steps())
            world = (mat[:3, :3] @ pts.T).T + mat[:3, 3]
            low = world[:, 2].min()
            c.check(abs(low) < 0.002, "%s: lowest point is %.4f above the table, should rest on it" % (name, low))
            size = world.max(axis=0) - world.min(axis=0)
            c.check(0.03 < size.max() < 0.6, "%s: size %s is not that of a table decoration" % (name, np.round(size, 3)))
            check_shadow_under(c, placements[name], world, os.path.join(os.path.dirname(objdir), "textures"))
        nrm = np.concatenate([m["nrm1"], m["nrm2"]])
        if len(nrm):
            ln = np.linalg.norm(nrm, axis=1)
            c.check(np.allclose(ln, 0.2, atol=0.002),
                    name + ": normals should have length 0.2 (unit after the game's scale of 0.2)")
        src = os.path.join(objdir, name[:-5] + ".obj")
        if os.path.isfile(src):
            import obj2arg
            import tempfile
            with tempfile.TemporaryDirectory() as tmp:
                out = os.path.join(tmp, "x.3arg")
                obj2arg.write_arg(obj2arg.read_obj(src), out)
                c.check(open(out, "rb").read() == data, name + ": differs from its OBJ source run through obj2arg.py")


# ---------------------------------------------------------------- fonts

def title_ink_end(font, text="Christmas Zelmora", x=-0.3, size=88):
    """Right end of the inked part of the menu title in overlay units: the line starts at x and one em is
    0.002 * size units."""
    cmap, hm, glyf = font.getBestCmap(), font["hmtx"].metrics, font["glyf"]
    pen, right = 0, 0
    for ch in text:
        g = cmap[ord(ch)]
        if glyf[g].numberOfContours:
            right = max(right, pen + glyf[g].xMax)
        pen += hm[g][0]
    return x + right / font["head"].unitsPerEm * 0.002 * size


def check_fonts(c, fontdir):
    for fname, family in FONTS.items():
        path = os.path.join(fontdir, fname)
        if not c.check(os.path.isfile(path), "missing font " + fname):
            continue
        try:
            f = TTFont(path)
        except Exception as e:  # noqa: BLE001
            c.check(False, "%s does not load: %s" % (fname, e))
            continue
        fam = {n.toUnicode() for n in f["name"].names if n.nameID == 1}
        c.check(fam == {family}, "%s: family name %s, the game asks for %r" % (fname, sorted(fam), family))
        full = {n.toUnicode() for n in f["name"].names if n.nameID == 4}
        c.check(all(family in x for x in full), "%s: full name %s does not carry %r" % (fname, sorted(full), family))
        cmap = f.getBestCmap()
        c.check(all(ch in cmap for ch in range(0x20, 0x7F)), fname + ": printable ASCII is not complete")
        c.check(all(ord(ch) in cmap for ch in "\u00e4\u00f6\u00fc\u00c4\u00d6\u00dc\u00df\u00a9"),
                fname + ": German umlauts or the copyright sign are missing")
        # Wine's wglUseFontOutlines reads cubic (CFF) curves as quadratic ones and loses glyphs that way
        c.check("glyf" in f and "CFF " not in f, fname + ": needs TrueType (quadratic) outlines, not CFF")
        upm = f["head"].unitsPerEm
        hm = f["hmtx"].metrics
        if family == "Anjhay":
            end = title_ink_end(f)
            # the menu prints the title from x = -0.3 at size 88; its ink must end inside the narrowest screen
            # the game lays out, 5:4 (1280 x 1024: right edge 0.5 * 1.25 = 0.625), with a little room
            c.check(end < 0.615, "Anjhay: the title's ink ends at x = %.3f, outside a 5:4 screen" % end)


# ---------------------------------------------------------------- credits lines of the menu

def credits_lines(readme):
    """The menu's five credits lines as data/README.md gives them: (number, text, page) per row of the
    table "| n | `text` | page |", with the \\xNN escapes of the text turned into code-page-1252 characters."""
    import re
    rows = []
    for line in open(readme, encoding="utf-8"):
        m = re.match(r"\| ([1-5]) \| `([^`]*)` \| ([^|]*) \|", line)
        if m:
            text = re.sub(r"\\x([0-9A-Fa-f]{2})", lambda e: bytes([int(e.group(1), 16)]).decode("cp1252"), m.group(2))
            rows.append((int(m.group(1)), text, m.group(3).strip()))
    return rows


def bare_address(url):
    for prefix in ("https://", "http://", "www."):
        if url.startswith(prefix):
            url = url[len(prefix):]
    return url.rstrip("/")


def check_credits(c, data):
    readme = os.path.join(data, "README.md")
    if not os.path.isfile(readme):
        return
    rows = credits_lines(readme)
    if not c.check([n for n, _, _ in rows] == [1, 2, 3, 4, 5], "data/README.md: the credits table needs lines 1 to 5"):
        return
    fonts = {}
    for fname, family in FONTS.items():
        path = os.path.join(data, "fonts", fname)
        if os.path.isfile(path):
            fonts[family] = TTFont(path)
    text_font = fonts.get("Vividly")
    for n, text, page in rows:
        try:
            text.encode("cp1252")
            ansi = True
        except UnicodeEncodeError:
            ansi = False
        c.check(ansi and "~" not in text, "credits line %d: must be code page 1252 without '~'" % n)
        if n == 1:
            c.check("http" not in text and "www." not in text, "credits line 1 shows no address")
        else:
            c.check(page.startswith("http") and text.endswith("(" + page + ")"),
                    "credits line %d must end with the address it opens in parentheses (%s)" % (n, page))
        if text_font is not None:
            cmap, hm, upm = text_font.getBestCmap(), text_font["hmtx"].metrics, text_font["head"].unitsPerEm
            c.check(all(ord(ch) in cmap for ch in text), "credits line %d: a character the text face lacks" % n)
            width = sum(hm[cmap[ord(ch)]][0] for ch in text if ord(ch) in cmap) / upm * 0.002 * 8
            # drawn at size 8 from x = -0.45 * aspect; on the narrowest screen (5:4) it must end before the
            # square of the lower right ornament, which begins 0.55 left of the right edge
            aspect = 1.25
            c.check(-0.45 * aspect + width < 0.5 * aspect - 0.55,
                    "credits line %d is %.3f units wide and runs into the ornament on a 5:4 screen" % (n, width))
    text3 = rows[2][1]
    c.check("CC0 1.0" in text3 and rows[2][2] == "https://creativecommons.org/publicdomain/zero/1.0/",
            "credits line 3 names the music's licence, CC0 1.0, and opens its deed")
    # lines 4 and 5 credit the designers of the fonts we ship (their designer name and address are kept
    # in the fonts' name tables)
    for (n, text, page), family in ((rows[3], "Vividly"), (rows[4], "Anjhay")):
        font = fonts.get(family)
        if font is None:
            continue
        designer = font["name"].getDebugName(9) or ""
        url = font["name"].getDebugName(12) or ""
        c.check(designer != "" and designer in text, "credits line %d must name %s's designer %r" % (n, family, designer))
        c.check(url != "" and bare_address(page) == bare_address(url),
                "credits line %d must open %s's designer page %r" % (n, family, url))


# ---------------------------------------------------------------- the file tables of data/README.md

def documented_files(readme):
    """File names data/README.md lists in the first column of its tables; "`a` .. `b`" stands for every
    name of the same pattern numbered from a's number to b's."""
    import re
    names = set()
    with open(readme, encoding="utf-8") as f:
        lines = f.readlines()
    for line in lines:
        if not line.startswith("|"):
            continue
        cell = line.split("|")[1]
        names.update(re.findall(r"`([^`]+)`", cell))
        for first, last in re.findall(r"`([^`]+)` \.\. `([^`]+)`", cell):
            a, b = re.fullmatch(r"(\D*)(\d+)(\D*)", first), re.fullmatch(r"(\D*)(\d+)(\D*)", last)
            if a and b and a.group(1, 3) == b.group(1, 3):
                names.update("%s%d%s" % (a.group(1), n, a.group(3)) for n in range(int(a.group(2)), int(b.group(2)) + 1))
    return names


def check_documented(c, data):
    readme = os.path.join(data, "README.md")
    if not os.path.isfile(readme):
        return
    listed = documented_files(readme)
    for name in game_assets.textures() + list(game_assets.meshes().values()):
        c.check(name in listed, "data/README.md does not list %s, a file the game opens" % name)


# ---------------------------------------------------------------- sounds and music

def check_wav(c, path, name):
    data = open(path, "rb").read()
    if not c.check(data[:4] == b"RIFF" and data[8:12] == b"WAVE", name + " is not a RIFF WAVE file"):
        return
    pos, fmt, pcm = 12, None, None
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif cid == b"data":
            pcm = body
        pos += 8 + size + (size & 1)
    if not c.check(fmt is not None and pcm is not None, name + ": fmt or data chunk missing"):
        return
    tag, ch, rate, _, _, bits = fmt
    c.check(tag == 1, "%s: format tag %d, must be 1 (PCM)" % (name, tag))
    c.check(ch in (1, 2) and bits in (8, 16) and 8000 <= rate <= 48000,
            "%s: %d channels, %d bits, %d Hz is not a plain PCM format" % (name, ch, bits, rate))
    if bits == 16 and pcm:
        x = np.frombuffer(pcm[: len(pcm) // 2 * 2], "<i2").astype(int)
        peak = np.abs(x).max()
        c.check(peak < 32000, "%s: clips (peak %d)" % (name, peak))
        c.check(peak > 3000, "%s: nearly silent (peak %d)" % (name, peak))
        dur = len(x) / ch / rate
        c.check(0.03 < dur < 3.0, "%s: %.2f s is not a short effect" % (name, dur))
        c.check(abs(x[-ch:]).max() < 600, name + ": does not end in silence (click at the end)")


def decode_mp3(path):
    for cmd in (["mpg123", "-q", "-s", "-r", "44100", "--stereo", path],
                ["sox", "-t", "mp3", path, "-t", "raw", "-r", "44100", "-c", "2", "-b", "16", "-e", "signed", "-"]):
        try:
            out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
            if out:
                return np.frombuffer(out[: len(out) // 4 * 4], "<i2").reshape(-1, 2).astype(int)
        except (OSError, subprocess.CalledProcessError):
            continue
    return None


def check_mp3(c, path, name):
    head = open(path, "rb").read(4)
    c.check(head[:3] == b"ID3" or (head[0] == 0xFF and head[1] & 0xE0 == 0xE0), name + " does not start like an MP3")
    x = decode_mp3(path)
    if not c.check(x is not None and len(x) > 0, name + " does not decode (mpg123 or sox)"):
        return
    dur = len(x) / 44100
    c.check(20 <= dur <= 240, "%s: %.1f s long, a loop should last 20 s to 4 min" % (name, dur))
    peak = np.abs(x).max()
    c.check(peak < 32700, "%s: clips (peak %d)" % (name, peak))
    head_rms = np.sqrt((x[:2205].astype(float) ** 2).mean())
    c.check(head_rms > 150, "%s: starts with silence; the loop would stutter (rms %.0f)" % (name, head_rms))
    c.check(np.abs(x[0] - x[-1]).max() < 3000, name + ": the end does not join the start (jump at the loop seam)")


# ---------------------------------------------------------------- main

def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    data = sys.argv[1]
    c = Checker()
    try:
        game_assets.texture_loads()
        decorations.decorations()
    except cpp_tables.TableError as e:
        print("FAIL: the game's tables cannot be read: %s" % e)
        return 1
    check_textures(c, os.path.join(data, "textures"))
    check_meshes(c, os.path.join(data, "objects"))
    check_fonts(c, os.path.join(data, "fonts"))
    check_credits(c, data)
    check_documented(c, data)
    for name in SOUNDS:
        path = os.path.join(data, "sounds", name)
        if c.check(os.path.isfile(path), "missing sound " + name):
            check_wav(c, path, name)
    for name in MUSIC:
        path = os.path.join(data, "music", name)
        if c.check(os.path.isfile(path), "missing music " + name):
            check_mp3(c, path, name)
    c.check(os.path.isfile(os.path.join(data, "README.md")), "data/README.md is missing")
    total = 0
    for root, _, files in os.walk(data):
        total += sum(os.path.getsize(os.path.join(root, f)) for f in files)
    c.check(total < 15 * 1024 * 1024, "data/ holds %.1f MB, keep it under 15 MB" % (total / 1048576))
    print("assets: %d passed, %d failed" % (c.passed, c.failed))
    return 1 if c.failed else 0


if __name__ == "__main__":
    sys.exit(main())
