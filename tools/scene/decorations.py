# The decoration stage: the rows of the game's decoration table (read from its source) with the
# placements its drawing routine gives them, as chains of the 3D layer's commands.
"""Usage: decorations.py   (prints one line a mesh: its file and the commands that place it)

`drawDecoration` (game/scene/decorations.cpp) draws each row as: "Move" to its place, "Rotate"
the frame about z when it has a frame turn, then the shadow quad ("Rotate" about z by the shadow
angle, "Move" by the offset, a quad of the shadow's size), then "Move" up by the lift when there
is one, "Rotate" by the turn and by the second turn when it is not zero, and "Scale" by the object
scale before the mesh (or the textured box for a row without a mesh).
"""
import cpp_tables
import game_assets

# The debug keys' values at start (gameMain): a row that follows them turns its shadow by
# debugScale and moves it by (debugX, debugY).
DEBUG_X, DEBUG_Y, DEBUG_SCALE = 0.0, 0.0, 1.0


def _numbers(row, number):
    """The row with every value but the shadow slot checked to be a number (or three)."""
    for key, value in row.items():
        values = value if isinstance(value, tuple) else (value,)
        if key != "shadowSlot" and not all(isinstance(v, (int, float)) for v in values):
            raise cpp_tables.TableError("decorations: row %d: %s is %r, not a number" % (number, key, value))
    return row


class Decoration:
    """One row of the table, with the pictures and meshes its numbers stand for."""

    def __init__(self, row, constants, mesh_files, root):
        self.place = row["place"]
        self.frame_turn = row["frameTurn"]
        self.lift = row["lift"]
        self.turn, self.second_turn = row["turn"], row["secondTurn"]
        self.mesh = mesh_files[row["objectList"]] if row["objectList"] else None
        self.name = self.mesh.rsplit(".", 1)[0] if self.mesh else "box"
        self.object_scale = constants["objectScale"]
        self.box_size = (constants["boxWidth"], constants["boxHeight"], constants["boxDepth"])
        self.shadow_picture = game_assets.texture_in_slot(row["shadowSlot"], root)
        self.shadow_size = (row["shadowWidth"], row["shadowHeight"])
        self.shadow_angle, offset = row["shadowAngle"], row["shadowOffset"]
        if row["followsDebugKeys"]:
            self.shadow_angle += DEBUG_SCALE
            offset = (offset[0] + DEBUG_X, offset[1] + DEBUG_Y, offset[2])
        self.shadow_offset = offset

    def _frame(self, place):
        return [("Move", place)] + ([("Rotate", (0, 0, self.frame_turn))] if self.frame_turn != 0 else [])

    def object_steps(self):
        """From the decoration stage's space to the mesh's (or the box's) own space."""
        steps = self._frame(self.place)
        if self.lift != 0:
            steps.append(("Move", (0, 0, self.lift)))
        steps.append(("Rotate", self.turn))
        if any(self.second_turn):
            steps.append(("Rotate", self.second_turn))
        if self.mesh:
            steps.append(("Scale", self.object_scale))
        return steps

    def shadow_steps(self):
        """To the centre of the shadow quad (a quad of `shadow_size` in its x-y plane)."""
        return self._frame(self.place) + [("Rotate", (0, 0, self.shadow_angle)), ("Move", self.shadow_offset)]

    def frame_steps(self):
        """To the frame the asset tools model the object in: its place on the table plane (z = 0),
        turned like its shadow quad, so the quad's centre lies at `shadow_offset` x and y in it."""
        return self._frame((self.place[0], self.place[1], 0)) + [("Rotate", (0, 0, self.shadow_angle))]


def decorations(root=cpp_tables.GAME):
    """Every row of the table, in drawing order. root: the game's source folder."""
    rows, constants = cpp_tables.read_table("decorations", root)
    mesh_files = game_assets.meshes(root)
    return [Decoration(_numbers(row, n), constants, mesh_files, root) for n, row in enumerate(rows, 1)]


def command_text(steps):
    """A chain as text, "Move x y z Rotate x y z Scale k", numbers as Python writes them back."""
    words = []
    for command, value in steps:
        words.append(command)
        words += [repr(float(v)) for v in (value if isinstance(value, tuple) else (value,))]
    return " ".join(words)


if __name__ == "__main__":
    for d in decorations():
        if d.mesh:
            print(d.mesh, command_text(d.object_steps()))
