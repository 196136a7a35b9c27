"""The README's run command end to end: tools/run-game.sh plays a round of four cards with the
real zelmora.exe at 16:9, 4:3 and 5:4 and saves the menu, the round (one card face up) and the
round's end; this test then probes pixels whose colours the scene fixes, at the places the
scene's geometry gives for each window size (tools/play/scene_geometry.py). No golden images:
each probe is a colour the game draws unlit (a flat colour, or a texture times a tint read
from the texture file itself), a share of pixels of a kind inside a box, or the particles'
change against the round.

  screenshots_test.py [--out DIR] [--sizes default,1280x720,1024x768,1280x1024] [--reuse]

"default" is the command with no options (its picture of the menu once it has settled,
1280 x 720), whose menu is probed with what holds whatever settings the game has stored. Each
size is a run of its own (the test registers one per size, so that they run side by side).
"""

import argparse
import os
import subprocess
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tools", "play"))
import scene_geometry  # noqa: E402

SCREENS = ("menu", "round", "end", "over")
MENU_GREEN = (0.12, 0.32, 0.25)           # the menu background's flat colour
PLAYER_BLUE = (0.0, 0.38, 1.0)            # player 1's tint of the panels
CROWN_GOLD = (0.91, 0.77, 0.28)           # the crowns' tint
WHITE = (1.0, 1.0, 1.0)


# ---- what the pictures hold ----

def texel(name, u, v):
    """Median colour of a 5 x 5 texel patch of data/textures/<name> at (u, v) (0..1, v down)."""
    image = np.asarray(Image.open(os.path.join(SOURCE, "data", "textures", name)).convert("RGB")).astype(float)
    h, w = image.shape[:2]
    x, y = min(max(int(u * w), 2), w - 3), min(max(int(v * h), 2), h - 3)
    return np.median(image[y - 2:y + 3, x - 2:x + 3].reshape(-1, 3), axis=0)


def tinted(name, tint, u, v):
    return tuple(texel(name, u, v) * np.array(tint))


def flat(colour):
    return tuple(255.0 * c for c in colour)


def in_button(centre, side, u, v):
    """The overlay point of texture place (u, v) in a square button of that centre and side."""
    return centre[0] + (u - 0.5) * side, centre[1] - (v - 0.5) * side


def is_white(a):
    return a.min(axis=2) >= 200


def is_gold(a):
    return (a[..., 0] >= 150) & (a[..., 1] >= 120) & (a[..., 2] <= 110)


def is_blue(a):
    return (a[..., 0] <= 40) & (a[..., 2] >= 120)


def is_menu_green(a):
    return (np.abs(a - np.array(flat(MENU_GREEN)).round()) <= 4).all(axis=2)


class Shots:
    """The three pictures of one window size, and the scene's geometry for that size."""

    def __init__(self, files, width, height):
        self.geo = scene_geometry.Screen(width, height)
        self.pictures = {n: np.asarray(Image.open(f).convert("RGB")).astype(int) for n, f in files.items()}

    def colour(self, screen, point, radius=2):
        x, y = scene_geometry.pixel(point)
        patch = self.pictures[screen][y - radius:y + radius + 1, x - radius:x + radius + 1]
        return tuple(np.median(patch.reshape(-1, 3), axis=0))

    def box(self, screen, x0, y0, x1, y1):
        """The pixels of an overlay-unit box (clipped to the picture)."""
        (l, t), (r, b) = (scene_geometry.pixel(self.geo.overlay_point(x0, y1)),
                          scene_geometry.pixel(self.geo.overlay_point(x1, y0)))
        return self.pictures[screen][max(t, 0):b, max(l, 0):r]

    def button_box(self, screen, which):
        _, x, y, side = self.geo.button_place(which)
        return self.box(screen, x - side / 2, y - side / 2, x + side / 2, y + side / 2)

    def share(self, screen, kind, *box):
        return float(kind(self.box(screen, *box)).mean())

    def overlay(self, x, y):
        return self.geo.overlay_point(x, y)


# ---- the probes: (screen, what, check) where check(shots) gives (ok, detail) ----

def colour_probe(screen, what, point, expected, tolerance):
    def check(s):
        got = s.colour(screen, point(s))
        want = expected(s)
        ok = all(abs(g - w) <= tolerance for g, w in zip(got, want))
        return ok, "got %s, want %s +-%d" % (tuple(int(g) for g in got), tuple(int(round(w)) for w in want), tolerance)
    return screen, what, check


def share_probe(screen, what, measure, low=None, high=None, unit="share"):
    """A measure of the picture (by default a share of pixels) within bounds."""
    def check(s):
        value = measure(s)
        ok = (low is None or value >= low) and (high is None or value <= high)
        bounds = ("at least %.3f" % low if low is not None else "") + (" at most %.3f" % high if high is not None else "")
        return ok, "%s %.3f, want %s" % (unit, value, bounds.strip())
    return screen, what, check


def card_back_probe(screen, what, number, covered):
    """Whether card `number` of a four-card round shows the blue back: blue all around its
    middle picture (a face may be blue in places, never at all four points)."""
    def check(s):
        got = [s.colour(screen, p) for p in s.geo.card_back_points(4, number)]
        blue = all(bool(is_blue(np.array([[c]]))[0, 0]) for c in got)
        return blue == covered, "got %s" % ", ".join(str(tuple(int(g) for g in c)) for c in got)
    return screen, what, check


def panel_centre(s):  # player 1's panel in the left column
    return s.geo.left + 0.072, 0.5 - 0.1 - 0.15


def left_crown_box(s):  # the crown's band where it overlaps the top of player 1's panel
    return s.geo.left + 0.05, 0.289, s.geo.left + 0.08, 0.299


def particle_change(screen):
    """Share of the top band (y 0.4 .. the top edge) that differs strongly from the round:
    the particles falling from the top edge (the rest of the band stands still)."""
    def measure(s):
        bottom = scene_geometry.pixel(s.overlay(0, 0.4))[1]
        later, round_ = s.pictures[screen][:bottom], s.pictures["round"][:bottom]
        return float((np.abs(later - round_).max(axis=2) > 60).mean())
    return measure


WINNER = (0.0, 0.0)        # the one winner's panel in the round end's row, side 0.2
WINNER_CROWN = (-0.0145, 0.105)  # its crown, side 0.07


def white_centre(screen, which):
    return colour_probe(screen, which + " button's centre is its picture's white",
                        lambda s: s.geo.button_centre(which), lambda s: flat(WHITE), 12)


# The menu whatever the stored settings: flat green background, title, credits, cards, close button.
MENU_PROBES = [
    *[colour_probe("menu", "background is the flat menu green at %s" % (p,), (lambda p: lambda s: s.overlay(*p))(p),
                   lambda s: flat(MENU_GREEN), 2) for p in ((0.0, -0.3), (0.0, 0.45), (-0.1, -0.25))],
    share_probe("menu", "title in white", lambda s: s.share("menu", is_white, -0.3, 0.25, 0.35, 0.4), low=0.15),
    share_probe("menu", "credits lines in white at the left edge",
                lambda s: s.share("menu", is_white, 0.9 * s.geo.left, -0.435, 0.9 * s.geo.left + 0.25, -0.34), low=0.06),
    *[share_probe("menu", "menu card %d covers the background" % n,
                  (lambda n: lambda s: float(np.abs(np.array(s.colour("menu", s.geo.menu_card_centre(n)))
                                                    - np.array(flat(MENU_GREEN))).max()))(n), low=60,
                  unit="distance from the green")
      for n in (1, 2, 3, 4)],
    white_centre("menu", "corner"),
]

# The played run's menu, round and round end (4 cards, 1 player, music and sound on).
def winners_row(screen):
    return [
        colour_probe(screen, "winner's panel in the middle is player.png tinted blue",
                     lambda s: s.overlay(*in_button(WINNER, 0.2, 0.5, 0.6)),
                     lambda s: tinted("player.png", PLAYER_BLUE, 0.5, 0.6), 12),
        colour_probe(screen, "winner's crown is crown.png tinted gold",  # a plain part of its band
                     lambda s: s.overlay(*in_button(WINNER_CROWN, 0.07, 0.3, 0.65)),
                     lambda s: tinted("crown.png", CROWN_GOLD, 0.3, 0.65), 15),
        white_centre(screen, "menu"),
        share_probe(screen, "new-deal button drawn", lambda s: float(is_white(s.button_box(screen, "replay")).mean()),
                    low=0.06),
    ]


PROBES = MENU_PROBES + [
    *[share_probe("menu", "%s icon drawn opaque" % b, (lambda b: lambda s: float(is_white(s.button_box("menu", b)).mean()))(b),
                  low=0.08) for b in ("music", "sound", "settings")],
    # A round: no menu background, player 1's panel tinted blue without a crown, its pair
    # count, the covered cards' blue backs, the one card face up, the close button.
    share_probe("round", "no menu background", lambda s: float(is_menu_green(s.pictures["round"]).mean()), high=0.01),
    colour_probe("round", "panel of player 1 is player.png tinted blue", lambda s: s.overlay(*panel_centre(s)),
                 lambda s: tinted("player.png", PLAYER_BLUE, 0.5, 0.5), 12),
    share_probe("round", "no crown before the first pair", lambda s: s.share("round", is_gold, *left_crown_box(s)), high=0.02),
    share_probe("round", "pair count in white beside the panel",
                lambda s: s.share("round", is_white, s.geo.left + 0.125, 0.215, s.geo.left + 0.165, 0.27), low=0.05),
    *[card_back_probe("round", "card %d lies covered: its back is blue" % n, n, True) for n in (2, 3, 4)],
    card_back_probe("round", "card 1 lies face up: no blue back", 1, False),
    white_centre("round", "corner"),
    # The round's end while the particles fall: the winner's panel and crown in the middle,
    # the menu and new-deal buttons (all drawn over the particles), the particles. (The corner
    # close button is drawn before the particles, and one may cover it.)
    *winners_row("end"),
    share_probe("end", "particles falling from the top edge", particle_change("end"), low=0.005),
    # The round's end once they have fallen: the same row and buttons, the crown on player 1's
    # panel, the close button, no particle left.
    *winners_row("over"),
    white_centre("over", "corner"),
    share_probe("over", "crown on player 1's panel", lambda s: s.share("over", is_gold, *left_crown_box(s)), low=0.3),
    share_probe("over", "player 1's panel still in the left column",
                lambda s: s.share("over", is_blue, s.geo.left + 0.04, 0.22, s.geo.left + 0.1, 0.28), low=0.9),
    share_probe("over", "no particle left", particle_change("over"), high=0.002),
]


def run(command, what, env=None):
    print("$ " + " ".join(command), flush=True)
    result = subprocess.run(command, cwd=SOURCE, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    print("\n".join(l for l in result.stdout.splitlines() if l.startswith("run-game")), flush=True)
    if result.returncode != 0:
        print(result.stdout[-4000:])
        raise SystemExit("run-game.sh failed %s (exit code %d)" % (what, result.returncode))


def take_default_shot(out):
    """The README's command as it stands (the build and set-up skipped): one picture of the
    menu once it has settled, on a 1280 x 720 screen, with the game's own prefix and settings."""
    shot = os.path.join(out, "default", "menu.png")
    os.makedirs(os.path.dirname(shot), exist_ok=True)
    env = dict(os.environ, ZELMORA_SHOT=shot)
    env.pop("DISPLAY", None)
    run(["bash", os.path.join(SOURCE, "tools", "run-game.sh"), "--no-build"], "with no options", env)
    return shot


def take_played_shots(out, size):
    folder = os.path.join(out, size)
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    run(["bash", os.path.join(SOURCE, "tools", "run-game.sh"), "--no-build", "--size", size,
         "--screens", ",".join(SCREENS), "--out", folder], "at " + size, env)
    return folder


def check_all(label, shots, probes):
    failures = 0
    for screen, what, check in probes:
        ok, detail = check(shots)
        failures += not ok
        print("%s %-9s %-6s %s: %s" % ("ok  " if ok else "FAIL", label, screen, what, detail), flush=True)
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(SOURCE, "build", "win64", "screenshots-test"))
    parser.add_argument("--sizes", default="default,1280x720,1024x768,1280x1024",
                        help="'default' (the command with no options) and the sizes of played rounds")
    parser.add_argument("--reuse", action="store_true", help="probe the pictures already in --out")
    args = parser.parse_args()
    failures = 0
    for size in args.sizes.split(","):
        if size == "default":
            shot = os.path.join(args.out, "default", "menu.png") if args.reuse else take_default_shot(args.out)
            failures += check_all("default", Shots({"menu": shot}, 1280, 720), MENU_PROBES)
            continue
        folder = os.path.join(args.out, size) if args.reuse else take_played_shots(args.out, size)
        width, height = map(int, size.split("x"))
        files = {n: os.path.join(folder, n + ".png") for n in SCREENS}
        failures += check_all(size, Shots(files, width, height), PROBES)
    print("%d probe(s) failed" % failures if failures else "all probes hold")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
