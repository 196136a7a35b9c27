"""Where things of the game's scene appear on the screen, in window pixels.

The game draws in two spaces: the table space of the cards (behind the camera in a round,
behind the fixed menu lead-in in the menu) and the overlay plane of the icon buttons, texts
and credits lines (1.2 units in front of the eye, where the screen spans -0.5 x aspect ..
0.5 x aspect across and -0.5 .. 0.5 up). This module repeats the transforms the game applies
(the same "Move"/"Rotate" chain, card places from the round set-up, the 45-degree
perspective of the 3D layer) and projects the result to pixels of the full-screen window, so
a player program can aim the mouse at a card or a button from the card count and the window
size alone. Pixel y grows downwards, as the X server and xdotool count. The matrices, the
projection and the camera and card values come from tools/scene/transforms.py, which the asset
tools share; like this module, it is written down from how the scene is drawn and reads nothing
of the game's source.

Only the Python standard library is used.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scene"))
from transforms import (BASE_DEPTH, CARD_SIDE, CARD_THICKNESS, GRID_STEP, REFERENCE_ASPECT,  # noqa: E402,F401
                        ROUND_CARD_SCALE, ROUND_GRID_OFFSET, ROUND_TILT, ROUND_TURN, ROUND_ZOOM, apply, identity,
                        move, project, rotate, round_camera)

OVERLAY_DEPTH = -1.0  # the overlay plane, one unit further than the base space

# The card counts the menu's count card cycles through, in its order.
MENU_CARD_COUNTS = [4, 6, 8, 12, 16, 24, 30, 36]

# Card counts whose grid is shifted or scaled apart from the rule: columns, rows, scale.
GRID_SHIFTS = {
    4: (1.0, 1.0, None), 6: (0.5, 1.0, None), 8: (0.0, 1.0, None), 12: (0.0, 0.5, None),
    24: (-0.5, 0.5, 0.009), 30: (-0.5, 0.25, 0.008), 36: (-0.5, -0.1, 0.0075),
}

# Icon buttons on the overlay plane: pick name -> (x, y, side). The corner close button
# depends on the aspect ratio and is computed in button_place().
MENU_BUTTONS = {
    "music": (648, -0.1, -0.13, 0.085),
    "sound": (649, 0.0, -0.13, 0.085),
    "settings": (650, 0.1, -0.13, 0.085),
}
ROUND_END_BUTTONS = {
    "menu": (645, -0.05, -0.2, 0.06),
    "replay": (681, 0.05, -0.2, 0.06),
}
CORNER_INSET, CORNER_SIDE = 0.075, 0.05

# Menu cards: 1 card set, 2 card count, 3 players, 4 start.
MENU_CARDS = {"cardset": 1, "count": 2, "players": 3, "start": 4}
# Steps of the game's main loop that a card takes to turn and come to rest (a sixtieth of the turn
# a step, at rest in the step after the last). From the start card's "cover" on, the menu cards
# lie face up where they rest after MENU_CARD_TURN steps: a click finds them at their places.
CARD_TURN = 61
MENU_CARD_TURN = CARD_TURN
# A won pair lies face up this many milliseconds of the game's clock (its tick count) before it
# flies to its stack, in CARD_TURN steps; every other card movement waits for the hold as well.
PAIR_HOLD_MS = 700


class Screen:
    """The game's full-screen window: its client size in pixels and the layout derived from it."""

    def __init__(self, width=1280, height=720):
        self.width, self.height = int(width), int(height)
        self.aspect = self.width / self.height
        self.left, self.right = -0.5 * self.aspect, 0.5 * self.aspect
        self.top, self.bottom = 0.5, -0.5
        if self.aspect > 1.7:
            self.layout_left = self.left + (self.aspect - REFERENCE_ASPECT) * 0.5
            self.layout_top = self.top
        else:
            self.layout_left = self.left
            self.layout_top = 0.5 * self.aspect / REFERENCE_ASPECT
        self.shrink = REFERENCE_ASPECT / self.aspect
        # The camera of a round: (tilt, zoom, turn); a round starts with ROUND_TILT, ROUND_ZOOM
        # and ROUND_TURN, the mouse wheel moves the zoom by 0.2 a notch (-2 .. -0.4).
        self.view = (ROUND_TILT, ROUND_ZOOM, ROUND_TURN)

    # -- projection --

    def project(self, eye):
        """An eye-space point to window pixels (x right, y down); None behind the eye."""
        return project(eye, self.width, self.height)

    def overlay_point(self, x, y):
        """A point of the overlay plane (overlay units) in pixels."""
        return self.project((x, y, BASE_DEPTH + OVERLAY_DEPTH))

    # -- spaces --

    def _round_card_space(self, tilt=None, zoom=None, turn=None):
        tilt = self.view[0] if tilt is None else tilt
        zoom = self.view[1] if zoom is None else zoom
        turn = self.view[2] if turn is None else turn
        return move(round_camera(tilt, zoom, turn), self.layout_left + ROUND_GRID_OFFSET[0] / self.shrink,
                    self.layout_top + ROUND_GRID_OFFSET[1] / self.shrink, 0)

    def _menu_card_space(self):
        m = move(identity(), 0, 0, BASE_DEPTH)
        m = move(m, 0, 0, -1)
        m = rotate(m, -20, 0, 0)
        return move(m, self.layout_left + 0.6 / self.shrink,
                    self.layout_top - 0.25 / self.shrink, 0)

    # -- cards --

    def card_scale(self, cards):
        scale = GRID_SHIFTS.get(cards, (0, 0, None))[2]
        return scale if scale is not None else ROUND_CARD_SCALE / self.shrink

    @staticmethod
    def grid(cards):
        """(rows, columns) of a round's card grid."""
        rows = int(math.sqrt(cards) + 0.5)
        columns = int(cards / rows + 0.999) if rows > 0 else 0
        if cards == 8:
            rows, columns = 2, 4
        elif cards == 24:
            rows, columns = 4, 6
        return rows, columns

    @staticmethod
    def card_home(cards, number):
        """Grid place (table units) of card `number` (1-based) in a round of `cards` cards;
        the deal moves each card by at most 0.5 from it."""
        rows, columns = Screen.grid(cards)
        shift = GRID_SHIFTS.get(cards)
        column_shift, row_shift = (shift[0], shift[1]) if shift else (0.0, max(columns - rows, 0))
        column, row = (number - 1) % columns, (number - 1) // columns
        return (column + column_shift) * GRID_STEP, (row + row_shift) * GRID_STEP

    def _card_point(self, space, scale, tx, ty, dx=0.0, dy=0.0):
        # The card's centre is at its place, half a thickness above the table; dx, dy move
        # within the card's plane (table units, table y as the deal counts it).
        z = CARD_THICKNESS * scale / 2
        return self.project(apply(space, ((tx + dx) * scale, -(ty + dy) * scale, z)))

    def card_centre(self, cards, number, tilt=None, zoom=None, turn=None):
        """Pixel of the centre of card `number` lying at its grid place in a round."""
        tx, ty = self.card_home(cards, number)
        return self._card_point(self._round_card_space(tilt, zoom, turn), self.card_scale(cards), tx, ty)

    def card_corners(self, cards, number, tilt=None, zoom=None, turn=None):
        """The four corner pixels of a card lying at its grid place (no jitter)."""
        tx, ty = self.card_home(cards, number)
        space, scale, h = self._round_card_space(tilt, zoom, turn), self.card_scale(cards), CARD_SIDE / 2
        return [self._card_point(space, scale, tx, ty, dx, dy)
                for dx, dy in ((-h, -h), (h, -h), (h, h), (-h, h))]

    def menu_card_centre(self, which):
        """Pixel of the centre of a menu card: 1..4 or a name of MENU_CARDS."""
        number = MENU_CARDS.get(which, which)
        scale = 0.012 / self.shrink
        return self._card_point(self._menu_card_space(), scale, 16.0 * (number - 1), 16.0)

    # -- buttons --

    def button_place(self, which):
        """(pick name, x, y, side) in overlay units of an icon button: "music", "sound",
        "settings" (menu), "menu", "replay" (round end) or "corner" (the close button in the
        top right corner, in every mode)."""
        if which == "corner":
            return 645, self.right - CORNER_INSET, self.top - CORNER_INSET, CORNER_SIDE
        if which in MENU_BUTTONS:
            return MENU_BUTTONS[which]
        return ROUND_END_BUTTONS[which]

    def button_centre(self, which):
        _, x, y, _ = self.button_place(which)
        return self.overlay_point(x, y)

    def button_rect(self, which):
        """(left, top, right, bottom) pixels of an icon button at its unhovered size."""
        _, x, y, side = self.button_place(which)
        (l, t), (r, b) = self.overlay_point(x - side / 2, y + side / 2), self.overlay_point(x + side / 2, y - side / 2)
        return l, t, r, b

    def card_back_point(self, cards, number):
        """A pixel inside the plain field of a face-down card's back (between the middle
        picture and the border), where the back's colour shows."""
        tx, ty = self.card_home(cards, number)
        return self._card_point(self._round_card_space(), self.card_scale(cards), tx, ty, 3.6, 0.0)

    def card_back_points(self, cards, number):
        """Four pixels in the plain field of a face-down card's back, one on each side of the
        middle picture: a back shows its colour at all four, a face (whatever its motif) never
        the back's blue at all four."""
        tx, ty = self.card_home(cards, number)
        space, scale = self._round_card_space(), self.card_scale(cards)
        return [self._card_point(space, scale, tx, ty, dx, dy)
                for dx, dy in ((3.6, 0.0), (-3.6, 0.0), (0.0, 3.6), (0.0, -3.6))]

    def winner_panel_point(self, leaders, k):
        """A pixel on the coloured ring of the k-th (0-based) of `leaders` winner panels that a
        finished round shows in a row across the middle of the screen."""
        x = -(leaders - 1) * 0.15 + 0.3 * k
        return self.overlay_point(x + 0.075, -0.02)

    def table_points(self):
        """Pixels where a round shows the bare table in any layout (left of the card grid,
        right of the player panels; and under the grid)."""
        return [self.overlay_point(-0.55, 0.0), self.overlay_point(0.0, -0.47)]

    def empty_table_point(self, cards):
        """A pixel that hits no card of a round and no button: used to cover a mismatch (a
        click anywhere does it, but it must not land on the close button)."""
        # Below the centre, left of the round-end buttons, away from the card grid.
        candidates = [self.overlay_point(x, y) for x, y in
                      ((0.0, -0.42), (-0.3, -0.42), (0.3, -0.42), (0.7, -0.42), (-0.7, -0.42))]
        boxes = [self.card_corners(cards, i) for i in range(1, cards + 1)]
        margin = 8
        for px, py in candidates:
            if all(not (min(c[0] for c in b) - margin <= px <= max(c[0] for c in b) + margin and
                        min(c[1] for c in b) - margin <= py <= max(c[1] for c in b) + margin)
                   for b in boxes):
                return px, py
        return candidates[0]


def pixel(point):
    """A projected point rounded to whole pixels."""
    return int(round(point[0])), int(round(point[1]))


if __name__ == "__main__":  # a quick look: python3 scene_geometry.py [cards] [width height]
    import sys
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 16
    screen = Screen(*(map(int, sys.argv[2:4]) if len(sys.argv) > 3 else ()))
    for i in range(1, n + 1):
        print("card", i, pixel(screen.card_centre(n, i)))
    for name in ("cardset", "count", "players", "start"):
        print("menu card", name, pixel(screen.menu_card_centre(name)))
    for name in ("music", "sound", "settings", "menu", "replay", "corner"):
        print("button", name, pixel(screen.button_centre(name)))
    print("empty table", pixel(screen.empty_table_point(n)))
