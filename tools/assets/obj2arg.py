#!/usr/bin/python3
# Converts a Wavefront OBJ file with its MTL libraries into the game's binary 3ARG mesh file.
# OBJ and MTL lines are read by the same rules as the game's own OBJ loader, so both files give the same tables.
"""Usage: obj2arg.py INPUT.obj OUTPUT.3arg

The OBJ is read like the game reads it: fields are the parts between single blanks, "v ", "vn ",
"vt " and "f " are tested on the first characters of a line, "usemtl" anywhere in a line opens a new
group, three-vertex faces go to stream 1, four-vertex faces to stream 2 and longer faces to the
polygon store. The 3ARG file is then written field by field, little-endian, with no padding.
"""
import os
import struct
import sys

MAGIC = b"3ARG V0.1A"
POLY_RECORD = 26137
POLY_TEX, POLY_NRM, POLY_POS = 6533, 9800, 9800
MAX_STREAM = 104166
MAX_GROUP = 101
MAX_MATERIAL = 100
MAX_POLYGON = 2000
MAX_POLY_VERTS = 408


def val(text):
    """Leading number of a text, 0 when there is none (like the runtime's Val)."""
    text = text.strip()
    best = 0.0
    for end in range(len(text), 0, -1):
        try:
            best = float(text[:end])
            break
        except ValueError:
            continue
    return best


class Material:
    def __init__(self, name=b""):
        self.name = name
        self.ambient = (0.0, 0.0, 0.0)
        self.diffuse = (0.0, 0.0, 0.0)
        self.specular = (0.0, 0.0, 0.0)
        self.dissolve = 0.0
        self.shininess = 0.0
        self.texture = b""


class Mesh:
    def __init__(self):
        self.stream = {1: [], 2: []}        # lists of (pos, normal, tex)
        self.polygons = []                  # lists of (pos, normal, tex)
        self.groups = [[b"", 0, 0, 0]]      # name, first1, first2, firstPolygon; entry 0 before any usemtl
        self.materials = [Material()]       # entry 0 is never matched


def read_mtl(path, mesh):
    k = 0
    mats = mesh.materials
    with open(path, "rb") as f:
        for raw in f.read().splitlines():
            line = raw
            fields = line.split(b" ")
            last = fields[-1]
            if b"map_Kd" in line:
                while len(mats) <= k:
                    mats.append(Material())
                mats[k].texture = line.strip().split(b" ")[-1]
            if line[:3] == b"Ns ":
                mats[k].shininess = val(last.decode("latin-1"))
            if line[:2] == b"d ":
                mats[k].dissolve = val(last.decode("latin-1"))
            for key, attr in ((b"Ka ", "ambient"), (b"Kd ", "diffuse"), (b"Ks ", "specular")):
                if line[:3] == key:
                    # third-last, second-last and last field; a field the line does not have reads as 0,
                    # so the colour is always three floats
                    rgb = tuple(val(x.decode("latin-1")) for x in ([b""] * 3 + fields[1:])[-3:])
                    setattr(mats[k], attr, rgb)
            if b"newmtl" in line:
                k += 1
                while len(mats) <= k:
                    mats.append(Material())
                # only the name is set: what a second library does not give keeps the first one's value
                mats[k].name = last
    del mats[k + 1:]


def read_obj(path):
    mesh = Mesh()
    pos, nrm, tex = [(0.0, 0.0, 0.0)], [(0.0, 0.0, 0.0)], [(0.0, 0.0)]
    base = os.path.dirname(path)

    def pool(p, i, zero):
        return p[i] if 0 <= i < len(p) else zero

    def vertex(token):
        parts = token.split(b"/")
        a = int(val(parts[0].decode("latin-1")))
        b = int(val(parts[1].decode("latin-1"))) if len(parts) > 1 else 0
        c = int(val(parts[-1].decode("latin-1")))
        return (pool(pos, a, (0.0, 0.0, 0.0)), pool(nrm, c, (0.0, 0.0, 0.0)), pool(tex, b, (0.0, 0.0)))

    with open(path, "rb") as f:
        for line in f.read().splitlines():
            fields = line.split(b" ")
            num = lambda i: val(fields[i].decode("latin-1")) if i < len(fields) else 0.0
            if line[:2] == b"v ":
                pos.append((num(1), num(2), val(fields[-1].decode("latin-1"))))
            if line[:3] == b"vn ":
                nrm.append((num(1), num(2), val(fields[-1].decode("latin-1"))))
            if line[:3] == b"vt ":
                tex.append((num(1), val(fields[-1].decode("latin-1"))))
            if line[:6] == b"mtllib":
                lib = os.path.join(base, line[7:].decode("latin-1"))
                if os.path.exists(lib):
                    read_mtl(lib, mesh)
            if b"usemtl" in line:
                mesh.groups.append([line[7:], len(mesh.stream[1]), len(mesh.stream[2]), len(mesh.polygons)])
            if line[:2] == b"f " or line[:3] == b"fo ":
                n = len(fields)
                if n == 4:
                    mesh.stream[1].extend(vertex(t) for t in (fields[1], fields[2], fields[-1]))
                elif n == 5:
                    mesh.stream[2].extend(vertex(t) for t in (fields[1], fields[2], fields[3], fields[-1]))
                elif n > 5:
                    mesh.polygons.append([vertex(t) for t in fields[1:]])
    mesh.groups.append([b"", len(mesh.stream[1]), len(mesh.stream[2]), len(mesh.polygons)])
    return mesh


def check_limits(mesh):
    t, q = len(mesh.stream[1]), len(mesh.stream[2])
    g = len(mesh.groups) - 1
    m = len(mesh.materials) - 1
    problems = []
    if t > MAX_STREAM or q > MAX_STREAM:
        problems.append("stream too long")
    if g > MAX_GROUP:
        problems.append("too many groups")
    if m > MAX_MATERIAL:
        problems.append("too many materials")
    if len(mesh.polygons) > MAX_POLYGON:
        problems.append("too many polygons")
    if any(len(p) > MAX_POLY_VERTS for p in mesh.polygons):
        problems.append("polygon with too many vertices")
    if problems:
        raise SystemExit("obj2arg: " + ", ".join(problems))


def write_arg(mesh, out):
    check_limits(mesh)
    s1, s2 = mesh.stream[1], mesh.stream[2]
    T, Q = len(s1), len(s2)
    G = len(mesh.groups) - 1
    M = len(mesh.materials) - 1
    P = len(mesh.polygons)
    b = bytearray()
    i32 = lambda v: b.extend(struct.pack("<i", v))
    f32 = lambda v: b.extend(struct.pack("<f", v))
    dbl = lambda *vs: b.extend(struct.pack("<%dd" % len(vs), *vs))
    name = lambda s: (i32(len(s)), b.extend(s))

    b.extend(MAGIC)
    for v in (T, Q, G, M):
        i32(v)
    for _ in range(6):
        i32(0)
    for v in s1:
        dbl(*v[0])
    for v in s1:
        dbl(*v[1])
    # The stream-1 texture-coordinate block holds Q pairs (the quad count), not T.
    for k in range(Q):
        dbl(*(s1[k][2] if k < T else (0.0, 0.0)))
    for v in s2:
        dbl(*v[0])
    for v in s2:
        dbl(*v[1])
    for v in s2:
        dbl(*v[2])
    mats = mesh.materials
    for attr in ("ambient", "diffuse", "specular"):
        for m in mats:
            for c in getattr(m, attr):
                f32(c)
    for m in mats:
        f32(m.dissolve)
    for m in mats:
        f32(m.shininess)
    for g in mesh.groups:
        i32(g[1])
    for g in mesh.groups:
        i32(g[2])
    i32(P)
    for poly in mesh.polygons:
        rec = bytearray(POLY_RECORD)
        struct.pack_into("<i", rec, 0, len(poly))
        for k, (p, n, t) in enumerate(poly):
            struct.pack_into("<2d", rec, 4 + 16 * k, *t)
            struct.pack_into("<3d", rec, 4 + POLY_TEX + 24 * k, *n)
            struct.pack_into("<3d", rec, 4 + POLY_TEX + POLY_NRM + 24 * k, *p)
        b.extend(rec)
    for g in mesh.groups:
        i32(g[3])
    for g in mesh.groups:
        name(g[0])
    for m in mats:
        name(m.name)
    for m in mats:
        name(m.texture)
    with open(out, "wb") as f:
        f.write(bytes(b))
    return dict(T=T, Q=Q, G=G, M=M, P=P, size=len(b))


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    info = write_arg(read_obj(sys.argv[1]), sys.argv[2])
    print("%s: T=%d Q=%d G=%d M=%d P=%d, %d bytes" % (sys.argv[2], info["T"], info["Q"], info["G"],
                                                    info["M"], info["P"], info["size"]))


if __name__ == "__main__":
    main()
