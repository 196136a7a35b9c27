"""Takes the picture of a round's end while its particles fall, for tools/run-game.sh --screens.

    particle_shot.py DISPLAY WIDTH HEIGHT ROUND_PNG OUT_PNG LOG UNTIL_STEP GAME_PID

Started once the round's end has come (its last pair won), it takes pictures of the screen
until one shows the particles: in the band from the top edge down to overlay y 0.4, where the
round stands still and the particles come in from the top, at least PARTICLES_SHOWN of the
pixels differ strongly from that band in ROUND_PNG (a picture of the same round before its
end). That picture is saved as OUT_PNG. It gives up when mouser.dll's trace LOG shows step
UNTIL_STEP (the script has gone on to a point where every particle has fallen), when the game
(GAME_PID) has ended, or after 300 s.

Exit status: 0 saved; 1 no particles seen before that step; 2 the game ended; 3 out of time.
Debian's /usr/bin/python3 with python3-pil and python3-numpy; ImageMagick's import.
"""

import io
import os
import re
import subprocess
import sys
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scene_geometry  # noqa: E402

BAND_BOTTOM = 0.4       # overlay y of the band's lower edge; the band reaches the top edge
STRONG = 60             # a channel that differs by more than this is a particle's pixel
PARTICLES_SHOWN = 0.01  # share of the band's pixels; a shower covers 0.02 to 0.06 of it
GIVE_UP_AFTER = 300


def band_change(picture, round_picture, bottom):
    """Share of the band's pixels that differ strongly from the round."""
    diff = np.abs(picture[:bottom] - round_picture[:bottom]).max(axis=2)
    return float((diff > STRONG).mean())


def screen(display):
    png = subprocess.run(["import", "-display", display, "-window", "root", "png:-"],
                         capture_output=True, timeout=60, check=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGB")


def step_reached(log, step):
    try:
        with open(log, "rb") as f:
            return re.search(rb"\tstep %d\t" % step, f.read()) is not None
    except FileNotFoundError:
        return False


def running(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    return True


def main(argv):
    if len(argv) != 9:
        sys.stderr.write(__doc__.split("\n\n")[1] + "\n")
        return 2
    display, width, height, round_png, out_png, log, until, pid = argv[1:]
    geometry = scene_geometry.Screen(int(width), int(height))
    bottom = scene_geometry.pixel(geometry.overlay_point(0, BAND_BOTTOM))[1]
    round_picture = np.asarray(Image.open(round_png).convert("RGB")).astype(int)
    end = time.monotonic() + GIVE_UP_AFTER
    best = 0.0
    while True:
        # The step is looked at before the picture: a picture taken after it may show the
        # script's next point.
        late = step_reached(log, int(until))
        picture = screen(display)
        share = band_change(np.asarray(picture).astype(int), round_picture, bottom)
        best = max(best, share)
        if share >= PARTICLES_SHOWN:
            picture.save(out_png)
            print("particles in %.3f of the top band" % share)
            return 0
        if late:
            print("no particles seen before step %s (at most %.3f of the top band changed)" % (until, best))
            return 1
        if not running(int(pid)):
            print("the game ended before its particles were seen")
            return 2
        if time.monotonic() > end:
            print("no particles seen within %d s (at most %.3f of the top band changed)" % (GIVE_UP_AFTER, best))
            return 3


if __name__ == "__main__":
    sys.exit(main(sys.argv))
