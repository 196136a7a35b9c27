#!/usr/bin/env python3
# Tests of the shared scene modules: the reader of the game's C++ tables, the decoration placements
# it gives, the asset list, and the transform conventions (ctest tools_scene).
import math
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cpp_tables  # noqa: E402
import decorations  # noqa: E402
import game_assets  # noqa: E402
import transforms  # noqa: E402

LOADS = r'''
struct TextureLoad {
  const char* file;   // below data\textures\
  p_proc_fn loader;
  int32_t slot;
};
/* the table */
const TextureLoad singleLoads[] = {
    {"a.png", loadTexture, slot::first},
    {"b.png", loadPngTexture, slot::first + 1},  // a comment, with a comma
    {"shade.png", loadPngTexture, slot::shade},
};
void loadMeshes() {
  static const struct {
    const char* file;
    int32_t list;
  } meshes[] = {{"cube.3arg", 2}, {"ball.3arg", 0x1}};
}
'''

STATE = r'''
constexpr int32_t offeredCardCounts[] = {4, 6, 64};  // the menu offers the first two
constexpr int32_t menuCardCountEntries = 2;
constexpr int32_t cardFaceCount = 3, cardShadowCount = 2;
'''

DECORATIONS = r'''
struct Vec3 {
  double x, y, z;
};
struct Decoration {
  Vec3 place;
  double frameTurn;
  double shadowAngle;
  Vec3 shadowOffset;
  int32_t shadowSlot;
  double shadowWidth, shadowHeight;
  double lift;
  Vec3 turn;
  Vec3 secondTurn;
  int32_t objectList;
  bool followsDebugKeys;
};
constexpr Vec3 none{0, 0, 0};
constexpr double objectScale = 0.2;
constexpr double boxWidth = 0.4, boxHeight = 0.5, boxDepth = 0.09;
const Decoration decorations[] = {
    {{1, 2, 0.5}, -115, -180, {0.1, 0.2, -0.01}, slot::shade, 0.3, 0.6, 0, {180, 0, 0}, none, 2, true},
    {{-1, 0, 0}, 0, 30, {0, 0, -0.01}, slot::shade, 0.5, 0.5, boxDepth / 2, {0, 0, 30}, {0, 45, 0}, 0, false},
};
'''


def game_tree(tmp, loads=LOADS, decorations_cpp=DECORATIONS, state=STATE):
    """A game source folder holding the two table files and the header of the constants (and a test
    file that must be ignored)."""
    for folder, name, text in (("program", "scene_init.cpp", loads), ("scene", "decorations.cpp", decorations_cpp),
                               ("program", "game_state.h", state), ("tests", "copy_test.cpp", loads + state)):
        os.makedirs(os.path.join(tmp, folder), exist_ok=True)
        with open(os.path.join(tmp, folder, name), "w") as f:
            f.write(text)
    return tmp


class TableReader(unittest.TestCase):
    def test_rows_are_keyed_by_the_members_and_read_as_written(self):
        with tempfile.TemporaryDirectory() as tmp:
            rows, _ = cpp_tables.read_table("singleLoads", game_tree(tmp))
            meshes, _ = cpp_tables.read_table("meshes", tmp)
        self.assertEqual(rows[1], {"file": "b.png", "loader": "loadPngTexture", "slot": "slot::first + 1"})
        self.assertIsInstance(rows[1]["slot"], cpp_tables.Name)
        self.assertEqual(meshes, [{"file": "cube.3arg", "list": 2}, {"file": "ball.3arg", "list": 1}])

    def test_constants_and_nested_rows_are_evaluated(self):
        with tempfile.TemporaryDirectory() as tmp:
            rows, constants = cpp_tables.read_table("decorations", game_tree(tmp))
        self.assertEqual(constants, {"none": (0, 0, 0), "objectScale": 0.2, "boxWidth": 0.4, "boxHeight": 0.5,
                                     "boxDepth": 0.09})
        self.assertEqual(rows[1]["lift"], 0.045)
        self.assertEqual(rows[0]["secondTurn"], (0, 0, 0))
        self.assertEqual((rows[0]["shadowWidth"], rows[0]["shadowHeight"]), (0.3, 0.6))
        self.assertIs(rows[0]["followsDebugKeys"], True)

    def test_a_table_it_cannot_read_is_an_error(self):
        cases = [
            ("a row with a value missing", DECORATIONS.replace("0, false}", "false}"), "row 2 has 11 values"),
            ("a value that is no number", DECORATIONS.replace("boxDepth / 2", "boxDepth % 2"), "row 2: lift is"),
            ("an expression it does not compute", DECORATIONS.replace("boxDepth / 2", "boxDepth ** 2"), "cannot read"),
            ("no table", DECORATIONS.replace("decorations[] =", "decorationRows[] ="), "defined in 0 files"),
        ]
        for what, text, message in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as tmp:
                with self.assertRaisesRegex(cpp_tables.TableError, message):
                    decorations.decorations(game_tree(tmp, decorations_cpp=text))

    def test_a_constant_is_read_by_its_name(self):
        with tempfile.TemporaryDirectory() as tmp:
            game_tree(tmp)
            self.assertEqual(cpp_tables.read_constant("offeredCardCounts", tmp), (4, 6, 64))
            self.assertEqual(cpp_tables.read_constant("cardShadowCount", tmp), 2)
            self.assertEqual(cpp_tables.read_constant("boxDepth", tmp), 0.09)

    def test_a_constant_it_cannot_read_is_an_error(self):
        cases = [
            ("defined twice", STATE + "constexpr int32_t cardFaceCount = 4;", "defined 2 times"),
            ("not defined", STATE.replace("cardFaceCount", "faceCount"), "cardFaceCount is defined 0 times"),
            ("not computed", STATE.replace("= 3", "= slot::faces"), "cannot read its value"),
        ]
        for what, text, message in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as tmp:
                with self.assertRaisesRegex(cpp_tables.TableError, message):
                    cpp_tables.read_constant("cardFaceCount", game_tree(tmp, state=text))

    def test_a_table_defined_twice_is_an_error(self):
        with tempfile.TemporaryDirectory() as tmp:
            game_tree(tmp, decorations_cpp=DECORATIONS + LOADS)
            with self.assertRaisesRegex(cpp_tables.TableError, "defined in 2 files"):
                cpp_tables.read_table("singleLoads", tmp)


class Assets(unittest.TestCase):
    def test_texture_loads_are_the_table_then_the_numbered_pictures(self):
        with tempfile.TemporaryDirectory() as tmp:
            loads = game_assets.texture_loads(game_tree(tmp))
            self.assertEqual(game_assets.texture_in_slot("slot::shade", tmp), "shade.png")
            self.assertEqual(game_assets.meshes(tmp), {2: "cube.3arg", 1: "ball.3arg"})
        self.assertEqual(loads[:2], [("a.png", game_assets.COLOUR, "slot::first"),
                                     ("b.png", game_assets.ALPHA, "slot::first + 1")])
        files = [t.file for t in loads]
        # the shadows, the card counts the menu offers and the faces, by the tree's constants
        self.assertEqual(files[3:], ["shadow1.tex", "shadow2.tex", "num4.png", "num6.png",
                                     "1.png", "2.png", "3.png"])

    def test_an_unknown_loader_is_an_error(self):
        with tempfile.TemporaryDirectory() as tmp:
            game_tree(tmp, loads=LOADS.replace("loadTexture", "loadCubeMap"))
            with self.assertRaisesRegex(cpp_tables.TableError, "a.png is loaded by 'loadCubeMap'"):
                game_assets.texture_loads(tmp)

    def test_the_games_own_tables_are_read(self):
        loads = game_assets.texture_loads()
        files = [t.file for t in loads]
        self.assertEqual(len(files), len(set(files)), "a texture loaded twice")
        rows = decorations.decorations()
        self.assertTrue(all(d.mesh in game_assets.meshes().values() for d in rows if d.mesh))
        self.assertTrue(all(d.shadow_picture in files for d in rows))
        self.assertEqual(sum(1 for d in rows if d.mesh is None), 1, "one gift box")


class Placements(unittest.TestCase):
    """The chains restate how the game's drawing routine issues each row."""

    def setUp(self):
        with tempfile.TemporaryDirectory() as tmp:
            self.turned, self.box = decorations.decorations(game_tree(tmp))

    def test_a_turned_frame_lifted_by_nothing_with_a_shadow_that_follows_the_debug_keys(self):
        d = self.turned
        self.assertEqual((d.mesh, d.name, d.shadow_picture), ("cube.3arg", "cube", "shade.png"))
        self.assertEqual(d.object_steps(), [("Move", (1, 2, 0.5)), ("Rotate", (0, 0, -115)), ("Rotate", (180, 0, 0)),
                                            ("Scale", 0.2)])
        angle = -180 + decorations.DEBUG_SCALE
        self.assertEqual(d.shadow_steps(), [("Move", (1, 2, 0.5)), ("Rotate", (0, 0, -115)), ("Rotate", (0, 0, angle)),
                                            ("Move", (0.1 + decorations.DEBUG_X, 0.2 + decorations.DEBUG_Y, -0.01))])
        self.assertEqual(d.frame_steps(), [("Move", (1, 2, 0)), ("Rotate", (0, 0, -115)), ("Rotate", (0, 0, angle))])
        self.assertEqual(d.shadow_size, (0.3, 0.6))

    def test_the_box_is_lifted_turned_twice_and_not_scaled(self):
        d = self.box
        self.assertEqual((d.mesh, d.name, d.box_size), (None, "box", (0.4, 0.5, 0.09)))
        self.assertEqual(d.object_steps(), [("Move", (-1, 0, 0)), ("Move", (0, 0, 0.045)), ("Rotate", (0, 0, 30)),
                                            ("Rotate", (0, 45, 0))])
        self.assertEqual(d.shadow_steps(), [("Move", (-1, 0, 0)), ("Rotate", (0, 0, 30)), ("Move", (0, 0, -0.01))])

    def test_the_command_text_reads_back_to_the_same_numbers(self):
        text = decorations.command_text(self.turned.object_steps())
        self.assertEqual(text, "Move 1.0 2.0 0.5 Rotate 0.0 0.0 -115.0 Rotate 180.0 0.0 0.0 Scale 0.2")


class Transforms(unittest.TestCase):
    def assertClose(self, a, b):
        self.assertEqual(len(a), len(b))
        for x, y in zip(a, b):
            self.assertAlmostEqual(x, y, places=12)

    def test_commands_compose_in_the_order_they_are_issued(self):
        # Move then Rotate: the point turns about the moved origin, as OpenGL's current matrix does it
        m = transforms.chain([("Move", (1, 0, 0)), ("Rotate", (0, 0, 90)), ("Scale", 2)])
        self.assertClose(transforms.apply(m, (1, 0, 0)), (1, 2, 0))

    def test_rotate_turns_about_x_then_y_then_z(self):
        m = transforms.chain([("Rotate", (90, 90, 0))])
        xy = transforms.multiply(transforms.rotate(transforms.identity(), 90, 0, 0),
                                 transforms.rotate(transforms.identity(), 0, 90, 0))
        self.assertClose(transforms.apply(m, (1, 0, 0)), transforms.apply(xy, (1, 0, 0)))
        self.assertClose(transforms.apply(m, (1, 0, 0)), (0, 1, 0))

    def test_projection_spans_the_field_of_view(self):
        half = math.tan(math.radians(transforms.FIELD_OF_VIEW / 2))
        self.assertClose(transforms.project((0, 0, -1), 1280, 720), (640, 360))
        self.assertClose(transforms.project((0, half, -1), 1280, 720), (640, 0))
        self.assertClose(transforms.project((half * 16 / 9, 0, -1), 1280, 720), (1280, 360))
        self.assertIsNone(transforms.project((0, 0, 0.5), 1280, 720))


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=1).result
    failed = len(result.failures) + len(result.errors)
    print("scene: %d passed, %d failed" % (result.testsRun - failed, failed))
    sys.exit(1 if failed else 0)
