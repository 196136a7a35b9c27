#!/usr/bin/python3
# Software preview of a round as the game frames it: table, cards, card shadows, the four decorations read
# back from their 3ARG files with their shadows, and the gift box, lit like the card light. For eyes only.
"""Usage: preview_scene.py DATADIR OUT.png [WIDTH [ZOOM TILT TURN]]

Uses the placements of the decoration stage and the default camera (distance 1, tilt -20 degrees,
vertical field of view 45 degrees, 16:9). Lighting follows OpenGL's fixed pipeline without normal
rescaling: ambient light 96/255 plus the global 0.2, white diffuse from (0, -0.5, 0.5).
"""
import math
import os
import struct
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "scene"))
from check_assets import read_3arg  # noqa: E402
import decorations  # noqa: E402
import transforms  # noqa: E402


def placed(steps):
    return np.array(transforms.chain(steps))


def T(x, y, z):
    return placed([("Move", (x, y, z))])


class Raster:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.col = np.zeros((h, w, 3))
        self.z = np.full((h, w), np.inf)
        f = transforms.focal_length()
        self.proj = (f * h / w, f)

    def project(self, p):
        """eye-space points (n, 3) -> screen x, y, depth (positive)."""
        d = -p[:, 2]
        x = (p[:, 0] / d * self.proj[0] * 0.5 + 0.5) * self.w
        y = (0.5 - p[:, 1] / d * self.proj[1] * 0.5) * self.h
        return x, y, d

    def tri(self, p, colour=None, uv=None, tex=None, alpha_tex=False, depth_test=True, write_depth=True,
            const_alpha=1.0):
        """p: 3x3 eye-space; colour: 3x3 per-vertex rgb (or None for white); uv: 3x2; tex: HxWx4 float."""
        x, y, d = self.project(p)
        if np.any(d <= 0.01):
            return
        x0, x1 = int(max(0, math.floor(x.min()))), int(min(self.w - 1, math.ceil(x.max())))
        y0, y1 = int(max(0, math.floor(y.min()))), int(min(self.h - 1, math.ceil(y.max())))
        if x0 > x1 or y0 > y1:
            return
        area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0])
        if abs(area) < 1e-9:
            return
        gy, gx = np.mgrid[y0:y1 + 1, x0:x1 + 1] + 0.5
        w0 = ((x[1] - gx) * (y[2] - gy) - (x[2] - gx) * (y[1] - gy)) / area
        w1 = ((x[2] - gx) * (y[0] - gy) - (x[0] - gx) * (y[2] - gy)) / area
        w2 = 1 - w0 - w1
        inside = (w0 >= -1e-6) & (w1 >= -1e-6) & (w2 >= -1e-6)
        if not inside.any():
            return
        iz = w0 / d[0] + w1 / d[1] + w2 / d[2]
        depth = 1 / iz
        zb = self.z[y0:y1 + 1, x0:x1 + 1]
        if depth_test:
            inside &= depth < zb + 1e-6
        if not inside.any():
            return
        pw = np.stack([w0 / d[0], w1 / d[1], w2 / d[2]], -1) / iz[..., None]
        if colour is None:
            c = np.ones(inside.shape + (3,))
        else:
            c = pw @ np.asarray(colour)
        a = np.full(inside.shape, const_alpha)
        if tex is not None:
            st = pw @ np.asarray(uv)
            th, tw = tex.shape[:2]
            u = np.clip(((st[..., 0] % 1.0) * tw).astype(int), 0, tw - 1)
            v = np.clip(((1 - st[..., 1] % 1.0) * th).astype(int), 0, th - 1)
            texel = tex[v, u]
            c = c * texel[..., :3]
            if alpha_tex:
                a = a * texel[..., 3]
        dst = self.col[y0:y1 + 1, x0:x1 + 1]
        m = inside[..., None]
        dst[:] = np.where(m, dst * (1 - a[..., None]) + c * a[..., None], dst)
        if write_depth:
            zb[inside] = depth[inside]


def load_tex(path):
    if path.endswith(".tex"):
        data = open(path, "rb").read()
        w, h = struct.unpack("<ii", data[:8])
        # first stored row is t = 0 (bottom)
        return np.frombuffer(data[8:], np.uint8).reshape(h, w, 4)[::-1].astype(float) / 255
    return np.asarray(Image.open(path).convert("RGBA"), float) / 255


def quad(r, mv, w, h, tex, repeat=1.0, colour=None, cells=1, **kw):
    """A centred w x h quad, split into cells x cells pieces (pieces behind the eye are left out)."""
    col = None if colour is None else np.array([colour] * 3)
    for i in range(cells):
        for j in range(cells):
            u0, u1, v0, v1 = i / cells, (i + 1) / cells, j / cells, (j + 1) / cells
            pts = np.array([[(u - 0.5) * w, (v - 0.5) * h, 0, 1] for u, v in ((u0, v0), (u1, v0), (u1, v1), (u0, v1))])
            e = (mv @ pts.T).T[:, :3]
            uv = np.array([[u0, v0], [u1, v0], [u1, v1], [u0, v1]], float) * repeat
            for idx in ((0, 1, 2), (0, 2, 3)):
                r.tri(e[list(idx)], col, uv[list(idx)], tex, **kw)


def lit(normal_eye, ka, kd, light_eye):
    ndl = max(0.0, float(np.dot(normal_eye, light_eye)))
    return np.clip(np.asarray(ka) * (96 / 255 + 0.2) + np.asarray(kd) * ndl, 0, 1)


def main():
    data, out = sys.argv[1], sys.argv[2]
    W = int(sys.argv[3]) if len(sys.argv) > 3 else 960
    zoom, tilt, turn = (float(v) for v in sys.argv[4:7]) if len(sys.argv) > 6 else (-1.0, -20.0, 0.0)
    H = W * 9 // 16
    tex = os.path.join(data, "textures")
    r = Raster(W, H)
    cam = np.array(transforms.round_camera(tilt, zoom, turn))
    # table: pattern repeated 6 times over 4 x 4, vignette once over 10 x 10, no depth, no lighting
    quad(r, cam, 4, 4, load_tex(os.path.join(tex, "pattern.jpg")), 6, cells=24, depth_test=False, write_depth=False)
    quad(r, cam, 10, 10, load_tex(os.path.join(tex, "radial2.png")), 1, cells=40, alpha_tex=True, depth_test=False,
         write_depth=False)
    # the card grid at 16:9, where the layout box is the whole screen
    off = cam @ T(-0.5 * transforms.REFERENCE_ASPECT + transforms.ROUND_GRID_OFFSET[0],
                  0.5 + transforms.ROUND_GRID_OFFSET[1], 0)
    light = (off[:3, :3] @ np.array(transforms.CARD_LIGHT))
    light /= np.linalg.norm(light)
    s, step, side = transforms.ROUND_CARD_SCALE, transforms.GRID_STEP, transforms.CARD_SIDE
    shadow1 = load_tex(os.path.join(tex, "shadow1.tex"))
    cards = []
    for i in range(16):
        c, rr = i % 4, i // 4
        x, y = c * step, rr * step
        face_up = i in (1, 4, 6, 9, 11, 14)
        motif = [3, 17, 5, 9, 12, 1][[1, 4, 6, 9, 11, 14].index(i)] if face_up else 0
        cards.append((x, y, face_up, motif))
    for x, y, _, _ in cards:
        quad(r, off @ T(x * s - 0.1 * s, -y * s + 0.1 * s, 0), 13.25 * s, 13.25 * s, shadow1, colour=(0, 0, 0),
             alpha_tex=True, const_alpha=0.5 / 1.05, depth_test=False, write_depth=False)
    back = load_tex(os.path.join(tex, "back_red.png"))
    bright = lit(np.array([0, 0, 0.5]) @ np.eye(3), (1, 1, 1), (1, 1, 1), np.array([0, -0.7071, 0.7071]))
    for x, y, up, motif in cards:
        t = load_tex(os.path.join(tex, "%d.png" % motif)) if up else back
        quad(r, off @ T(x * s, -y * s, transforms.CARD_THICKNESS * s), side * s, side * s, t, colour=tuple(bright))
    # decorations
    decos = decorations.decorations()
    for d in decos:
        quad(r, off @ placed(d.shadow_steps()), d.shadow_size[0], d.shadow_size[1],
             load_tex(os.path.join(tex, d.shadow_picture)), colour=(0, 0, 0), alpha_tex=True, write_depth=False)
    for d in decos:
        if d.mesh is None:
            continue
        m = read_3arg(open(os.path.join(data, "objects", d.mesh), "rb").read())
        mv = off @ placed(d.object_steps())
        nmat = np.linalg.inv(mv[:3, :3]).T
        groups = []
        for g in range(1, m["G"]):
            name = m["group_names"][g]
            k = m["material_names"].index(name)
            groups.append((k, m["start1"][g], m["start1"][g + 1], m["start2"][g], m["start2"][g + 1]))
        for k, a1, b1, a2, b2 in groups:
            ka, kd = m["ambient"][k], m["diffuse"][k]
            for pos, nrm, a, b, step in ((m["pos1"], m["nrm1"], a1, b1, 3), (m["pos2"], m["nrm2"], a2, b2, 4)):
                for f in range(a, b, step):
                    P = np.c_[pos[f:f + step], np.ones(step)]
                    E = (mv @ P.T).T[:, :3]
                    N = (nmat @ nrm[f:f + step].T).T
                    # back-face culling (counter-clockwise fronts)
                    fn = np.cross(E[1] - E[0], E[2] - E[0])
                    if np.dot(fn, E[0]) >= 0:
                        continue
                    cols = np.array([lit(n, ka, kd, light) for n in N])
                    for idx in ((0, 1, 2),) if step == 3 else ((0, 1, 2), (0, 2, 3)):
                        r.tri(E[list(idx)], cols[list(idx)])
    # gift box (textured, normals of the box's half extents as the game passes them)
    box = next(d for d in decos if d.mesh is None)
    bm = off
    for step in box.object_steps():
        bm = bm @ placed([step])
    w, h, d = (v / 2 for v in box.box_size)
    faces = [("side1.png", (0, -h, 0), [(w, -h, -d, 1, 0), (w, -h, d, 1, 1), (-w, -h, d, 0, 1), (-w, -h, -d, 0, 0)]),
             ("side1.png", (0, h, 0), [(w, h, -d, 0, 0), (-w, h, -d, 1, 0), (-w, h, d, 1, 1), (w, h, d, 0, 1)]),
             ("side2.png", (w, 0, 0), [(w, -h, -d, 0, 0), (w, h, -d, 1, 0), (w, h, d, 1, 1), (w, -h, d, 0, 1)]),
             ("top.png", (0, 0, d), [(w, -h, d, 1, 0), (w, h, d, 1, 1), (-w, h, d, 0, 1), (-w, -h, d, 0, 0)]),
             ("side2.png", (-w, 0, 0), [(-w, -h, d, 1, 1), (-w, h, d, 0, 1), (-w, h, -d, 0, 0), (-w, -h, -d, 1, 0)])]
    for texname, n, corners in faces:
        t = load_tex(os.path.join(tex, texname))
        P = np.array([[c[0], c[1], c[2], 1] for c in corners])
        E = (bm @ P.T).T[:, :3]
        fn = np.cross(E[1] - E[0], E[2] - E[0])
        if np.dot(fn, E[0]) >= 0:
            continue
        N = bm[:3, :3] @ np.array(n)
        colr = lit(N, (1, 1, 1), (1, 1, 1), light)
        uv = np.array([[c[3], c[4]] for c in corners], float)
        for idx in ((0, 1, 2), (0, 2, 3)):
            r.tri(E[list(idx)], np.array([colr] * 3), uv[list(idx)], t)
    Image.fromarray(np.clip(r.col * 255, 0, 255).astype(np.uint8), "RGB").save(out)


if __name__ == "__main__":
    main()
