#!/usr/bin/python3
# Builds the four table decorations (arch, semicircle, fir, rect) as OBJ/MTL and 3ARG, and their soft shadows.
# Each object is modelled standing on the table, then carried into the mesh space that the game's placement undoes.
"""Usage: make_meshes.py DATADIR

The game places each decoration with fixed moves, rotations and a scale of 0.2 (the decoration
stage). Every object is modelled here in a "table frame": x and y on the table, z up, z = 0 the
table plane, the frame turned like the object's shadow quad. The inverse of the game's placement
then gives the mesh coordinates, so the object rests exactly on the table, centred on its shadow.

Normals are stored with length 0.2: the game scales the object by 0.2 and OpenGL does not
renormalise, so the lit normals come out with unit length.

Shadows are the objects' outlines projected along the card light (from -y, 45 degrees up) onto the
table, blurred, black with the shape in alpha, mapped exactly onto each shadow quad.
"""
import math
import os
import subprocess
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scene"))
import decorations  # noqa: E402
import transforms  # noqa: E402

NORMAL_LENGTH = 0.2
LIGHT = np.array(transforms.CARD_LIGHT) / math.hypot(*transforms.CARD_LIGHT)   # towards the light, table frame


# ---------------------------------------------------------------- placements

def matrix(steps):
    return np.array(transforms.chain(steps))


# Each object and its shadow as the decoration stage places them (tools/scene/decorations.py).
# object: matrix from mesh space into the decoration frame; frame: the modelling frame (table plane z = 0,
# turned like the shadow quad); quad: centre offset and size of the shadow quad in that frame.
def place_of(d):
    return dict(object=matrix(d.object_steps()), frame=matrix(d.frame_steps()),
                quad=(d.shadow_offset[:2], d.shadow_size), shadow=d.shadow_picture)


DECORATIONS = decorations.decorations()
PLACES = {d.name: place_of(d) for d in DECORATIONS if d.mesh}
# The gift box (drawn by the game itself) shares its shadow picture with the rect block; the picture is
# painted from the box.
GIFT_BOX = next(d for d in DECORATIONS if not d.mesh)
BOX, BOX_SIZE = place_of(GIFT_BOX), GIFT_BOX.box_size
# Shadow pictures painted from an object: size in pixels, blur (scene units) and darkness.
SHADOW_LOOKS = {"arch": ((256, 256), 0.008, 0.62), "semicircle": ((128, 256), 0.006, 0.6),
                "fir": ((128, 256), 0.012, 0.55), "box": ((128, 256), 0.009, 0.6)}


# ---------------------------------------------------------------- geometry in the modelling frame

class Model:
    def __init__(self):
        self.faces = []   # (material, [points], [normals])

    def face(self, mat, pts, normals=None, outward=None):
        pts = [np.asarray(p, float) for p in pts]
        n = np.cross(pts[1] - pts[0], pts[2] - pts[0])
        if len(pts) == 4:
            n = n + np.cross(pts[2] - pts[0], pts[3] - pts[0])
        if outward is not None and np.dot(n, np.asarray(outward, float)) < 0:
            pts = pts[::-1]
            if normals is not None:
                normals = normals[::-1]
            n = -n
        ln = np.linalg.norm(n)
        if ln < 1e-12:
            return
        if normals is None:
            normals = [n / ln] * len(pts)
        else:
            normals = [np.asarray(v, float) / np.linalg.norm(v) for v in normals]
        self.faces.append((mat, pts, normals))

    def triangles(self):
        for _, pts, _ in self.faces:
            yield pts[0], pts[1], pts[2]
            if len(pts) == 4:
                yield pts[0], pts[2], pts[3]


def bevel_box(model, mat, lo, hi, e):
    """Box from lo to hi with chamfered edges of size e."""
    lo, hi = np.asarray(lo, float), np.asarray(hi, float)
    c = (lo + hi) / 2
    h = (hi - lo) / 2
    pts = {}
    for sx in (-1, 1):
        for sy in (-1, 1):
            for sz in (-1, 1):
                s = np.array([sx, sy, sz], float)
                for axis in range(3):
                    p = c + s * (h - e)
                    p[axis] = c[axis] + s[axis] * h[axis]
                    pts[(sx, sy, sz, axis)] = p
    for axis in range(3):
        for s in (-1, 1):
            quad = []
            others = [a for a in range(3) if a != axis]
            for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                key = [0, 0, 0]
                key[axis] = s
                key[others[0]] = a
                key[others[1]] = b
                quad.append(pts[(key[0], key[1], key[2], axis)])
            out = np.zeros(3)
            out[axis] = s
            model.face(mat, quad, outward=out)
    for a1 in range(3):
        for a2 in range(a1 + 1, 3):
            a3 = 3 - a1 - a2
            for s1 in (-1, 1):
                for s2 in (-1, 1):
                    quad = []
                    for s3, first in ((-1, a1), (-1, a2), (1, a2), (1, a1)):
                        key = [0, 0, 0]
                        key[a1], key[a2], key[a3] = s1, s2, s3
                        quad.append(pts[(key[0], key[1], key[2], first)])
                    out = np.zeros(3)
                    out[a1], out[a2] = s1, s2
                    model.face(mat, quad, outward=out)
    for sx in (-1, 1):
        for sy in (-1, 1):
            for sz in (-1, 1):
                tri = [pts[(sx, sy, sz, a)] for a in range(3)]
                model.face(mat, tri, outward=(sx, sy, sz))


def extrude_profile(model, mat, front, back_y, front_y, cap_mat=None):
    """Straight prism of a list of convex quads/triangles given in the x-z plane."""
    cap_mat = cap_mat or mat
    for poly in front:
        f = [(x, front_y, z) for x, z in poly]
        b = [(x, back_y, z) for x, z in poly]
        model.face(cap_mat, f, outward=(0, -1, 0))
        model.face(cap_mat, b, outward=(0, 1, 0))


def star_points(cx, cy, r_out, r_in, n=5, rot=90):
    pts = []
    for k in range(2 * n):
        r = r_out if k % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * k / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def flat_star(model, mat, centre, normal, up, r_out, r_in, thick):
    """A 5-pointed star slab around centre, facing along normal, one point towards up."""
    n = np.asarray(normal, float)
    n /= np.linalg.norm(n)
    u = np.asarray(up, float)
    u = u - n * np.dot(u, n)
    u /= np.linalg.norm(u)
    v = np.cross(u, n)
    c = np.asarray(centre, float)
    ring = [c + v * x + u * y for x, y in star_points(0, 0, r_out, r_in)]
    f = [p + n * thick / 2 for p in ring]
    b = [p - n * thick / 2 for p in ring]
    cf, cb = c + n * thick * 0.9, c - n * thick * 0.9     # slightly domed faces catch the light
    for k in range(10):
        k2 = (k + 1) % 10
        model.face(mat, [cf, f[k], f[k2]], outward=n)
        model.face(mat, [cb, b[k2], b[k]], outward=-n)
        side_out = (f[k] + f[k2]) / 2 - c
        model.face(mat, [f[k], b[k], b[k2], f[k2]], outward=side_out)


def sphere(model, mat, centre, r, rings=6, segs=10):
    c = np.asarray(centre, float)

    def p(i, j):
        th = math.pi * i / rings
        ph = 2 * math.pi * j / segs
        d = np.array([math.sin(th) * math.cos(ph), math.sin(th) * math.sin(ph), math.cos(th)])
        return c + r * d, d

    for i in range(rings):
        for j in range(segs):
            a, na = p(i, j)
            b, nb = p(i + 1, j)
            cc, nc = p(i + 1, j + 1)
            d, nd = p(i, j + 1)
            if i == 0:
                model.face(mat, [a, b, cc], [na, nb, nc], outward=na)
            elif i == rings - 1:
                model.face(mat, [a, b, d], [na, nb, nd], outward=na)
            else:
                model.face(mat, [a, b, cc, d], [na, nb, nc, nd], outward=na)


# ---------------------------------------------------------------- the four objects

ARCH = dict(w=0.085, d=0.03, h=0.088, r=0.046)
SEMI = dict(r=0.04, d=0.026)
FIR_TIERS = [  # base z, top z, base radius
    (0.028, 0.128, 0.118),
    (0.088, 0.188, 0.092),
    (0.148, 0.238, 0.064),
]


def build_arch():
    m = Model()
    w, d, h, r = ARCH["w"], ARCH["d"], ARCH["h"], ARCH["r"]
    corner = math.degrees(math.atan2(h, w))
    angles = sorted(set([180 - 7.5 * k for k in range(25)] + [corner, 180 - corner]), reverse=True)

    def outer(th):
        a = math.radians(th)
        c, s = math.cos(a), math.sin(a)
        t = min(w / abs(c) if abs(c) > 1e-9 else 1e9, h / s if s > 1e-9 else 1e9)
        return (c * t, s * t)

    prof = []
    for a0, a1 in zip(angles, angles[1:]):
        p0 = (r * math.cos(math.radians(a0)), r * math.sin(math.radians(a0)))
        p1 = (r * math.cos(math.radians(a1)), r * math.sin(math.radians(a1)))
        prof.append([p0, outer(a0), outer(a1), p1])
    extrude_profile(m, "arch_red", prof, d, -d)
    # outer walls: left, right, top, and the two feet
    m.face("arch_red", [(-w, -d, 0), (-w, d, 0), (-w, d, h), (-w, -d, h)], outward=(-1, 0, 0))
    m.face("arch_red", [(w, -d, 0), (w, d, 0), (w, d, h), (w, -d, h)], outward=(1, 0, 0))
    m.face("arch_red", [(-w, -d, h), (w, -d, h), (w, d, h), (-w, d, h)], outward=(0, 0, 1))
    for x0, x1 in ((-w, -r), (r, w)):
        m.face("arch_red", [(x0, -d, 0), (x1, -d, 0), (x1, d, 0), (x0, d, 0)], outward=(0, 0, -1))
    # inner vault, smooth, facing the arch's centre line
    arc = [180 - 7.5 * k for k in range(25)]
    for a0, a1 in zip(arc, arc[1:]):
        c0, s0 = math.cos(math.radians(a0)), math.sin(math.radians(a0))
        c1, s1 = math.cos(math.radians(a1)), math.sin(math.radians(a1))
        pts = [(r * c0, -d, r * s0), (r * c1, -d, r * s1), (r * c1, d, r * s1), (r * c0, d, r * s0)]
        nrm = [(-c0, 0, -s0), (-c1, 0, -s1), (-c1, 0, -s1), (-c0, 0, -s0)]
        m.face("arch_gold", pts, nrm, outward=(-(c0 + c1), 0, -(s0 + s1)))
    # a gold star on the front and on the back of the arch's crown
    for y, n in ((-d - 0.002, (0, -1, 0)), (d + 0.002, (0, 1, 0))):
        flat_star(m, "arch_gold", (0, y, 0.067), n, (0, 0, 1), 0.016, 0.0068, 0.004)
    return m


def build_semicircle():
    m = Model()
    r, d = SEMI["r"], SEMI["d"]
    steps = 16
    prof = []
    for k in range(steps):
        a0, a1 = math.pi * k / steps, math.pi * (k + 1) / steps
        prof.append([(0, 0), (r * math.cos(a0), r * math.sin(a0)), (r * math.cos(a1), r * math.sin(a1))])
    extrude_profile(m, "semi_gold", prof, d, -d)
    for k in range(steps):
        a0, a1 = math.pi * k / steps, math.pi * (k + 1) / steps
        c0, s0, c1, s1 = math.cos(a0), math.sin(a0), math.cos(a1), math.sin(a1)
        pts = [(r * c0, -d, r * s0), (r * c1, -d, r * s1), (r * c1, d, r * s1), (r * c0, d, r * s0)]
        nrm = [(c0, 0, s0), (c1, 0, s1), (c1, 0, s1), (c0, 0, s0)]
        m.face("semi_gold", pts, nrm, outward=(c0 + c1, 0, s0 + s1))
    m.face("semi_gold", [(-r, -d, 0), (r, -d, 0), (r, d, 0), (-r, d, 0)], outward=(0, 0, -1))
    # a red band round the curve
    for k in range(steps):
        a0, a1 = math.pi * k / steps, math.pi * (k + 1) / steps
        c0, s0, c1, s1 = math.cos(a0), math.sin(a0), math.cos(a1), math.sin(a1)
        rr, dd = r + 0.0015, 0.007
        pts = [(rr * c0, -dd, rr * s0), (rr * c1, -dd, rr * s1), (rr * c1, dd, rr * s1), (rr * c0, dd, rr * s0)]
        nrm = [(c0, 0, s0), (c1, 0, s1), (c1, 0, s1), (c0, 0, s0)]
        m.face("semi_red", pts, nrm, outward=(c0 + c1, 0, s0 + s1))
        for y, sgn in ((-dd, -1), (dd, 1)):
            m.face("semi_red", [(r * c0, y, r * s0), (r * c1, y, r * s1), (rr * c1, y, rr * s1), (rr * c0, y, rr * s0)],
                   outward=(0, sgn, 0))
    return m


def rect_box():
    """Footprint of the rect block: the part of the shared shadow picture that the gift box's footprint
    takes, seen through the rect's own shadow quad, so one picture fits both."""
    (bx, by), (bw, bh) = BOX["quad"]
    (rx, ry), (rw, rh) = PLACES["rect"]["quad"]
    hw, hh = BOX_SIZE[0] / 2, BOX_SIZE[1] / 2
    u0, u1 = (-hw - (bx - bw / 2)) / bw, (hw - (bx - bw / 2)) / bw
    v0, v1 = (-hh - (by - bh / 2)) / bh, (hh - (by - bh / 2)) / bh
    x0, x1 = rx - rw / 2 + u0 * rw, rx - rw / 2 + u1 * rw
    y0, y1 = ry - rh / 2 + v0 * rh, ry - rh / 2 + v1 * rh
    return (x0, y0), (x1, y1)


def build_rect():
    m = Model()
    (x0, y0), (x1, y1) = rect_box()
    bevel_box(m, "rect_green", (x0, y0, 0), (x1, y1, 0.04), 0.005)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    flat_star(m, "rect_gold", (cx, cy, 0.0415), (0, 0, 1), (0, 1, 0), 0.03, 0.013, 0.004)
    return m


def build_fir():
    m = Model()
    # trunk
    segs = 10
    rt = 0.017
    for k in range(segs):
        a0, a1 = 2 * math.pi * k / segs, 2 * math.pi * (k + 1) / segs
        c0, s0, c1, s1 = math.cos(a0), math.sin(a0), math.cos(a1), math.sin(a1)
        m.face("fir_trunk", [(rt * c0, rt * s0, 0), (rt * c1, rt * s1, 0), (rt * c1, rt * s1, 0.05), (rt * c0, rt * s0, 0.05)],
               [(c0, s0, 0), (c1, s1, 0), (c1, s1, 0), (c0, s0, 0)], outward=(c0 + c1, s0 + s1, 0))
        m.face("fir_trunk", [(0, 0, 0), (rt * c1, rt * s1, 0), (rt * c0, rt * s0, 0)], outward=(0, 0, -1))
    # three tiers of needles with jagged rims
    pts_n = 14
    for t, (zb, zt, rb) in enumerate(FIR_TIERS):
        apex = np.array([0, 0, zt])
        rim = []
        for k in range(2 * pts_n):
            a = 2 * math.pi * k / (2 * pts_n) + t * 0.4
            rr = rb if k % 2 == 0 else rb * 0.78
            zz = zb - (0.012 if k % 2 == 0 else 0.0)          # the tips droop a little
            rim.append(np.array([rr * math.cos(a), rr * math.sin(a), zz]))
        inner = np.array([0, 0, zb + 0.012])
        for k in range(len(rim)):
            p0, p1 = rim[k], rim[(k + 1) % len(rim)]
            mid = (p0 + p1) / 2
            mat = "fir_green" if k % 2 == 0 else "fir_dark"
            # smooth-ish normals: mostly the cone's outward normal
            nrm = []
            for p in (p0, p1, apex):
                radial = np.array([p[0], p[1], 0.0]) if np.linalg.norm(p[:2]) > 1e-9 else np.array([mid[0], mid[1], 0.0])
                radial /= np.linalg.norm(radial)
                nrm.append(radial * (zt - zb) + np.array([0, 0, rb]))
            m.face(mat, [p0, p1, apex], nrm, outward=np.array([mid[0], mid[1], 0.02]))
            m.face("fir_dark", [p1, p0, inner], outward=(0, 0, -1))
        # snow on the tips of the top tier
    # ornaments on the tiers
    balls = [
        (0, 0.25, "ball_red"), (1, 1.55, "ball_gold"), (2, 2.85, "ball_red"), (3, 4.2, "ball_gold"), (4, 5.4, "ball_red"),
        (0, 3.5, "ball_gold"), (1, 4.9, "ball_red"), (2, 0.9, "ball_gold"), (3, 2.3, "ball_red"),
        (4, 3.1, "ball_gold"), (5, 0.2, "ball_red"), (5, 1.9, "ball_gold"),
    ]
    for k, (slot, ang, mat) in enumerate(balls):
        tier = min(slot // 2, 2)
        zb, zt, rb = FIR_TIERS[tier]
        f = 0.35 if slot % 2 == 0 else 0.65
        z = zb + (zt - zb) * f * 0.55
        rr = rb * (1 - (z - zb) / (zt - zb)) * 0.98
        sphere(m, mat, (rr * math.cos(ang), rr * math.sin(ang), z), 0.011)
    # the star on top, leaning towards the viewer (table -y, turned into this frame)
    frame = PLACES["fir"]["frame"]
    to_viewer = np.linalg.inv(frame[:3, :3]) @ np.array([0, -1, 0])
    normal = np.array([0, 0, 1.0]) + 1.3 * to_viewer
    flat_star(m, "star_gold", (0, 0, 0.246), normal, (0, 0, 1), 0.026, 0.011, 0.007)
    return m


MATERIALS = {
    # name: (diffuse rgb, specular level, shininess)
    "arch_red": ((0.74, 0.07, 0.08), 0.40, 60),
    "arch_gold": ((0.90, 0.68, 0.18), 0.70, 80),
    "semi_gold": ((0.93, 0.72, 0.20), 0.60, 70),
    "semi_red": ((0.74, 0.07, 0.08), 0.40, 60),
    "rect_green": ((0.06, 0.46, 0.20), 0.40, 60),
    "rect_gold": ((0.92, 0.70, 0.18), 0.70, 80),
    "fir_green": ((0.10, 0.44, 0.17), 0.08, 10),
    "fir_dark": ((0.05, 0.28, 0.11), 0.05, 8),
    "fir_trunk": ((0.38, 0.22, 0.10), 0.05, 8),
    "ball_red": ((0.85, 0.05, 0.09), 0.90, 100),
    "ball_gold": ((0.96, 0.76, 0.22), 0.90, 100),
    "star_gold": ((1.00, 0.82, 0.25), 0.80, 90),
}
BUILDERS = {"arch": build_arch, "semicircle": build_semicircle, "fir": build_fir, "rect": build_rect}


# ---------------------------------------------------------------- output

def fmt(v):
    s = "%.6f" % v
    return "0.000000" if s == "-0.000000" else s


def write_obj(model, name, place, objdir):
    to_mesh = np.linalg.inv(place["object"]) @ place["frame"]
    rot = to_mesh[:3, :3]
    scale = np.cbrt(np.linalg.det(rot))
    mats = []
    for mat, _, _ in model.faces:
        if mat not in mats:
            mats.append(mat)
    lines_v, lines_n = [], []
    groups = {m: [] for m in mats}
    for mat, pts, nrms in model.faces:
        idx = []
        for p, n in zip(pts, nrms):
            q = rot @ p + to_mesh[:3, 3]
            nn = rot @ n / scale
            nn = nn / np.linalg.norm(nn) * NORMAL_LENGTH
            lines_v.append("v %s %s %s" % tuple(fmt(c) for c in q))
            lines_n.append("vn %s %s %s" % tuple(fmt(c) for c in nn))
            idx.append(len(lines_v))
        groups[mat].append("f " + " ".join("%d//%d" % (i, i) for i in idx))
    with open(os.path.join(objdir, name + ".obj"), "w", newline="\n") as f:
        f.write("# Zelmora table decoration \"%s\", generated by tools/assets/make_meshes.py\n" % name)
        f.write("mtllib %s.mtl\n" % name)
        f.write("\n".join(lines_v) + "\n")
        f.write("\n".join(lines_n) + "\n")
        for mat in mats:
            f.write("usemtl %s\n" % mat)
            f.write("\n".join(groups[mat]) + "\n")
    with open(os.path.join(objdir, name + ".mtl"), "w", newline="\n") as f:
        f.write("# materials of \"%s\", all opaque\n" % name)
        for mat in mats:
            kd, ks, ns = MATERIALS[mat]
            ka = tuple(c * 0.55 for c in kd)
            f.write("newmtl %s\n" % mat)
            f.write("Ns %s\n" % fmt(ns))
            f.write("Ka %s %s %s\n" % tuple(fmt(c) for c in ka))
            f.write("Kd %s %s %s\n" % tuple(fmt(c) for c in kd))
            f.write("Ks %s %s %s\n" % tuple(fmt(ks) for _ in range(3)))
            f.write("d 1.000000\n")
            f.write("illum 2\n")


# ---------------------------------------------------------------- shadows

def shadow_picture(tris, quad, px, sigma, strength, direction=None, stretch=1.0):
    """tris: triangles in the modelling frame. quad: ((cx, cy), (w, h)) of the shadow quad.
    direction: 2D direction of the cast in that frame (None: along the light)."""
    (cx, cy), (w, h) = quad
    W, H = px
    ss = 4
    img = Image.new("L", (W * ss, H * ss), 0)
    draw = ImageDraw.Draw(img)

    def to_px(p):
        z = p[2]
        if direction is None:
            x, y = p[0] - z * LIGHT_F[0] / LIGHT_F[2], p[1] - z * LIGHT_F[1] / LIGHT_F[2]
        else:
            x, y = p[0] + z * stretch * direction[0], p[1] + z * stretch * direction[1]
        u = (x - (cx - w / 2)) / w
        v = (y - (cy - h / 2)) / h
        return (u * W * ss, (1 - v) * H * ss)

    for tri in tris:
        draw.polygon([to_px(p) for p in tri], fill=255)
        draw.polygon([to_px((p[0], p[1], 0.0)) for p in tri], fill=255)
    img = img.resize((W, H), Image.LANCZOS)
    sx = sigma / w * W
    img = img.filter(ImageFilter.GaussianBlur(sx))
    a = np.asarray(img, float) / 255.0 * strength
    rgba = np.zeros((H, W, 4), np.uint8)
    rgba[..., 3] = np.clip(np.round(a * 255), 0, 255).astype(np.uint8)
    return Image.fromarray(rgba, "RGBA")


LIGHT_F = None


def main():
    global LIGHT_F
    datadir = sys.argv[1] if len(sys.argv) > 1 else "data"
    objdir = os.path.join(datadir, "objects")
    texdir = os.path.join(datadir, "textures")
    os.makedirs(objdir, exist_ok=True)
    os.makedirs(texdir, exist_ok=True)
    for name, place in PLACES.items():
        model = BUILDERS[name]()
        write_obj(model, name, place, objdir)
        subprocess.run(["/usr/bin/python3", os.path.join(HERE, "obj2arg.py"),
                        os.path.join(objdir, name + ".obj"), os.path.join(objdir, name + ".3arg")], check=True)
        if place["shadow"] != BOX["shadow"]:
            # the light's direction expressed in this object's modelling frame
            LIGHT_F = np.linalg.inv(place["frame"][:3, :3]) @ LIGHT
            tris = list(model.triangles())
            px, sigma, strength = SHADOW_LOOKS[name]
            shadow_picture(tris, place["quad"], px, sigma, strength).save(
                os.path.join(texdir, place["shadow"]), optimize=True)
    # the shared box / rect shadow: the gift box's footprint with a short cast straight "up" the picture,
    # so that it suits both quads it is stretched over
    box = Model()
    w, h, d = BOX_SIZE
    bevel_box(box, "x", (-w / 2, -h / 2, 0), (w / 2, h / 2, d), 0.002)
    LIGHT_F = None
    px, sigma, strength = SHADOW_LOOKS["box"]
    shadow_picture(list(box.triangles()), BOX["quad"], px, sigma, strength, direction=(0.0, 1.0), stretch=0.5).save(
        os.path.join(texdir, BOX["shadow"]), optimize=True)


if __name__ == "__main__":
    main()
