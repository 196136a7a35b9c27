#!/usr/bin/env python3
# Tests of the OBJ-to-3ARG converter (the byte layout of every field and the OBJ reading rules it shares
# with the game's loader) and of the asset check's mesh, credits and file-table rules.
import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_assets  # noqa: E402  (re-runs this file under Debian's python3 when numpy or PIL is missing)
import obj2arg  # noqa: E402

MTL = """newmtl first
Ka 0.1 0.2 0.3
Kd 0.4 0.5 0.6
Ks 0.7 0.8 0.9
d 1.0
Ns 32
newmtl second
Kd 1 0 0
"""


def convert(obj_text, mtl_text=MTL):
    return convert_files(obj_text, {"m.mtl": mtl_text})


class Layout(unittest.TestCase):
    OBJ = ("mtllib m.mtl\n"
           "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0.5 1.5 0\n"
           "vn 0 0 1\nvt 0.25 0.75\n"
           "usemtl first\n"
           "f 1/1/1 2/1/1 3/1/1\n"
           "usemtl second\n"
           "f 1//1 2//1 3//1 4//1\n"
           "f 1/1/1 2/1/1 3/1/1 5/1/1 4/1/1\n")

    def setUp(self):
        self.data = convert(self.OBJ)
        self.mesh = check_assets.read_3arg(self.data)

    def test_header(self):
        self.assertEqual(self.data[:10], b"3ARG V0.1A")
        self.assertEqual(struct.unpack("<4i", self.data[10:26]), (3, 4, 3, 2))   # T, Q, G, M
        self.assertEqual(struct.unpack("<6i", self.data[26:50]), (0,) * 6)

    def test_whole_file_is_read(self):
        self.assertEqual(self.mesh["trailing"], 0)
        T, Q, G, M = 3, 4, 3, 2
        names = sum(4 + len(n) for n in self.mesh["group_names"] + self.mesh["material_names"] + self.mesh["texture_names"])
        expected = (10 + 4 * 4 + 24 + T * 48 + Q * 16 + Q * 64 + (M + 1) * 44 + (G + 1) * 8 + 4 + 26137 + (G + 1) * 4
                    + names)
        self.assertEqual(len(self.data), expected)

    def test_stream_one_texture_block_follows_the_quad_count(self):
        off = 50 + 3 * 48                   # after stream-1 positions and normals
        pairs = struct.unpack("<8d", self.data[off:off + 4 * 16])
        self.assertEqual(pairs[:6], (0.25, 0.75) * 3)
        self.assertEqual(pairs[6:], (0.0, 0.0))   # the fourth pair: beyond T, zero

    def test_groups_and_names(self):
        self.assertEqual(self.mesh["start1"], [0, 0, 3, 3])
        self.assertEqual(self.mesh["start2"], [0, 0, 0, 4])
        self.assertEqual(self.mesh["first_poly"], [0, 0, 0, 1])
        self.assertEqual(self.mesh["group_names"], [b"", b"first", b"second", b""])
        self.assertEqual(self.mesh["material_names"], [b"", b"first", b"second"])
        self.assertEqual(self.mesh["texture_names"], [b"", b"", b""])

    def test_materials(self):
        m = self.mesh
        self.assertAlmostEqual(m["ambient"][1][2], 0.3, places=6)
        self.assertAlmostEqual(m["diffuse"][1][0], 0.4, places=6)
        self.assertAlmostEqual(m["specular"][1][1], 0.8, places=6)
        self.assertEqual(m["dissolve"][1:], [1.0, 0.0])       # no "d " line: 0
        self.assertEqual(m["shininess"][1], 32.0)

    def test_polygon_record(self):
        self.assertEqual(self.mesh["poly_counts"], [5])
        start = self.data.index(struct.pack("<i", 1) + struct.pack("<i", 5))   # P = 1, then the record's count
        rec = self.data[start + 4:start + 4 + 26137]
        self.assertEqual(struct.unpack("<i", rec[:4])[0], 5)
        self.assertEqual(struct.unpack("<2d", rec[4:20]), (0.25, 0.75))
        self.assertEqual(struct.unpack("<3d", rec[6537:6561]), (0.0, 0.0, 1.0))
        self.assertEqual(struct.unpack("<3d", rec[16337 + 3 * 24:16337 + 4 * 24]), (0.5, 1.5, 0.0))


def convert_files(obj_text, files):
    """Converts obj_text with extra files (name -> text) beside it."""
    with tempfile.TemporaryDirectory() as tmp:
        for name, text in list(files.items()) + [("m.obj", obj_text)]:
            with open(os.path.join(tmp, name), "w", newline="\n") as f:
                f.write(text)
        out = os.path.join(tmp, "m.3arg")
        obj2arg.write_arg(obj2arg.read_obj(os.path.join(tmp, "m.obj")), out)
        with open(out, "rb") as f:
            return f.read()


class MaterialRules(unittest.TestCase):
    # (colour line, the three values the loader takes from it: third-last, second-last, last field)
    SHORT_COLOURS = [
        ("Kd 0.5", (0.0, 0.0, 0.5)),
        ("Kd 0.25 0.5", (0.0, 0.25, 0.5)),
        ("Kd ", (0.0, 0.0, 0.0)),
        ("Kd 9 0.25 0.5 0.75", (0.25, 0.5, 0.75)),
    ]

    def test_colour_lines_always_give_three_values(self):
        for line, rgb in self.SHORT_COLOURS:
            with self.subTest(line=line):
                data = convert("mtllib m.mtl\nv 1 1 1\nusemtl first\nf 1 1 1\n", "newmtl first\n%s\nd 1\n" % line)
                mesh = check_assets.read_3arg(data)
                self.assertEqual(mesh["trailing"], 0)
                for got, want in zip(mesh["diffuse"][1], rgb):
                    self.assertAlmostEqual(got, want, places=6)
                self.assertEqual(mesh["dissolve"][1], 1.0)

    def test_second_library_renumbers_and_keeps_what_it_does_not_give(self):
        data = convert_files("mtllib a.mtl\nmtllib b.mtl\nv 1 1 1\nusemtl later\nf 1 1 1\n",
                             {"a.mtl": "newmtl early\nKd 0.5 0.5 0.5\nd 1\nnewmtl gone\n",
                              "b.mtl": "newmtl later\nKa 0.25 0.25 0.25\n"})
        mesh = check_assets.read_3arg(data)
        self.assertEqual(mesh["M"], 1)                       # the last library's count
        self.assertEqual(mesh["material_names"], [b"", b"later"])
        self.assertEqual(mesh["diffuse"][1], (0.5, 0.5, 0.5))  # from the first library's material 1
        self.assertEqual(mesh["ambient"][1], (0.25, 0.25, 0.25))
        self.assertEqual(mesh["dissolve"][1], 1.0)


class MeshChecks(unittest.TestCase):
    QUAD = "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0.5 1.5 0\nvn 0 0 1\nvn 0 0 -1\n"

    # (faces after "usemtl first", faces wound against their normals)
    WINDING = [
        ("f 1//1 2//1 3//1\n", 0),
        ("f 1//2 2//2 3//2\n", 1),
        ("f 1//1 3//1 2//1\n", 1),
        ("f 1//1 2//1 3//1 4//1\n", 0),
        ("f 4//1 3//1 2//1 1//1\n", 1),
        ("f 1//1 1//1 1//1\n", 0),            # no area: not counted
    ]

    def test_faces_against_their_normals_are_found(self):
        for faces, wrong in self.WINDING:
            with self.subTest(faces=faces):
                mesh = check_assets.read_3arg(convert(self.QUAD + "usemtl first\n" + faces))
                self.assertEqual(check_assets.wrongly_wound_faces(mesh), wrong)

    # (body of the OBJ after the pools, polygons the loader would not draw)
    POLYGONS = [
        ("usemtl first\nf 1 2 3 5 4\n", 0),
        ("usemtl first\nf 1 2 3 5 4\nusemtl second\nf 1 2 3 5 4\n", 0),
        ("usemtl first\nf 1 2 3 5 4\nf 1 2 3 5 4\n", 1),
        ("f 1 2 3 5 4\nusemtl first\n", 1),
        ("usemtl first\nf 1 2 3\n", 0),
    ]

    def test_polygons_beyond_the_first_of_a_group_are_found(self):
        for body, undrawn in self.POLYGONS:
            with self.subTest(body=body):
                mesh = check_assets.read_3arg(convert(self.QUAD + body))
                self.assertEqual(check_assets.undrawn_polygons(mesh), undrawn)


def read_readme(text, reader):
    """What reader makes of a README.md holding text."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "README.md")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return reader(path)


class CreditsTable(unittest.TestCase):
    README = ("| line | text | opens |\n|---|---|---|\n"
              "| 1 | `\\xA9 2026 Holder` | the holder's web site |\n"
              "| 2 | `Music: A and B (https://a.example/)` | https://a.example/ |\n"
              "not a row | 3 | `x` | y |\n")

    def test_rows_are_read_with_their_escapes_decoded(self):
        rows = read_readme(self.README, check_assets.credits_lines)
        self.assertEqual(rows, [(1, "\u00a9 2026 Holder", "the holder's web site"),
                                (2, "Music: A and B (https://a.example/)", "https://a.example/")])
        self.assertEqual(rows[0][1].encode("cp1252")[:1], b"\xa9")

    def test_addresses_compare_without_scheme_and_www(self):
        for a, b in (("http://www.impallari.com", "www.impallari.com"), ("https://x.org/", "x.org")):
            self.assertEqual(check_assets.bare_address(a), check_assets.bare_address(b))


class FileTables(unittest.TestCase):
    README = ("| file | shows |\n|---|---|\n"
              "| `1.png` .. `3.png` | faces |\n"
              "| `a.png`, `b.png` | two pictures |\n"
              "| `num4.png` .. `num6.png`, `x1.png` .. `y2.png` | counts; a range of two patterns is no range |\n"
              "not in a table: `c.png`\n"
              "| text | `d.png` in the second column |\n")

    def test_names_and_ranges_of_the_first_column_are_read(self):
        names = read_readme(self.README, check_assets.documented_files)
        self.assertEqual(names, {"1.png", "2.png", "3.png", "a.png", "b.png", "num4.png", "num5.png", "num6.png",
                                 "x1.png", "y2.png"})


class ReadingRules(unittest.TestCase):
    def test_four_number_vertex_takes_the_last_as_z(self):
        mesh = check_assets.read_3arg(convert("mtllib m.mtl\nv 1 2 3 4\nusemtl first\nf 1 1 1\n"))
        self.assertEqual(list(mesh["pos1"][0]), [1.0, 2.0, 4.0])

    def test_trailing_blank_makes_a_quad_with_entry_zero(self):
        mesh = check_assets.read_3arg(convert("mtllib m.mtl\nv 1 1 1\nusemtl first\nf 1 1 1 \n"))
        self.assertEqual((mesh["T"], mesh["Q"]), (0, 4))
        self.assertEqual(list(mesh["pos2"][3]), [0.0, 0.0, 0.0])

    def test_fewer_quads_than_triangle_vertices(self):
        data = convert("mtllib m.mtl\nv 1 1 1\nvt 0.5 0.5\nusemtl first\nf 1/1 1/1 1/1\nf 1/1 1/1 1/1\n")
        mesh = check_assets.read_3arg(data)
        self.assertEqual((mesh["T"], mesh["Q"]), (6, 0))
        self.assertEqual(mesh["trailing"], 0)     # no stream-1 texture pairs at all when Q = 0

    def test_bare_index_takes_normal_from_the_same_entry(self):
        mesh = check_assets.read_3arg(convert("mtllib m.mtl\nv 1 1 1\nvn 0 1 0\nusemtl first\nf 1 1 1\n"))
        self.assertEqual(list(mesh["nrm1"][0]), [0.0, 1.0, 0.0])


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=1).result
    failed = len(result.failures) + len(result.errors)
    print("obj2arg: %d passed, %d failed" % (result.testsRun - failed, failed))
    sys.exit(1 if failed else 0)
