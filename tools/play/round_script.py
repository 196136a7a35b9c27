"""A mouser.dll input script that plays one round of four cards from the menu to its end.

The script is blind: it cannot see where the pairs lie, so it tries every pair of the four
cards in turn (1-2, 1-3, 1-4, 2-3, 2-4, 3-4) and clicks the bare table after each try, which
turns a mismatch back. Whatever the deal, the round ends within these six tries: a lone card
left open by a try whose other card was already taken stays open and pairs with the next card
turned. Card centres come from scene_geometry for the window size.

Points of the run where the picture stands still for a while are the screenshot points: the
script holds still SHOT_PAUSE steps there. `steps` tells, per point, the first step at which its
picture is surely on the screen (DRAWN steps into the pause: by then the game has drawn the
frame of what came to rest) and the step at which the pause ends, each the step of a line in
mouser.dll's log. The round's end is not at a fixed step (it depends on the deal); a caller
sees it in ProSpeed.dll's log, as the second "stack" sound.

  python3 round_script.py WIDTH HEIGHT SCRIPT_FILE
      writes the script, prints "<shot> <first step> <last step>" per screenshot point
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scene_geometry  # noqa: E402

CARDS = 4
PAIRS = [(1, 2), (1, 3), (1, 4), (2, 3), (2, 4), (3, 4)]
SHOT_PAUSE = 400     # steps the picture stands still at a screenshot point (6 s at full speed)
DRAWN = 20           # steps in which a change gets drawn (a slow game draws every 2nd to 20th step)
MENU_SETTLE = 120    # the menu cards turn face up in 61 steps
ROUND_SETTLE = 60
TURN = 75            # a card turns in 61 steps; clicks are refused while one moves
PAIR_FLIGHT = 200    # a pair waits 700 ms face up (at most 47 steps), then flies in 61 steps
MENU_NEUTRAL = (0.3, -0.25)  # overlay units: nothing pickable there in the menu at any aspect


class Script:
    def __init__(self):
        self.lines, self.step, self.steps = [], 1, {}

    def add(self, line):
        self.lines.append(line)

    def wait(self, n):
        self.add("wait %d" % n)
        self.step += n

    def move(self, point):
        x, y = scene_geometry.pixel(point)
        self.add("move %d %d" % (x, y))
        self.wait(4)  # the game finds the hovered thing every 4th step while the mouse moves

    def click(self, point):
        self.move(point)
        self.add("press LBUTTON")
        self.wait(1)

    def shot(self, name):
        self.add("# screenshot point: " + name)
        self.wait(DRAWN)
        self.add("# the picture of %s is on the screen until the next command" % name)
        first = self.step
        self.wait(SHOT_PAUSE - DRAWN)
        self.steps[name] = (first, self.step)


def round_script(width, height):
    screen = scene_geometry.Screen(width, height)
    table = screen.empty_table_point(CARDS)
    card = {n: screen.card_centre(CARDS, n) for n in range(1, CARDS + 1)}
    s = Script()
    s.add("# one round of %d cards at %dx%d: every pair tried in turn" % (CARDS, width, height))
    s.move(screen.overlay_point(*MENU_NEUTRAL))
    s.wait(MENU_SETTLE)
    s.shot("menu")
    s.add("press RETURN")
    s.wait(ROUND_SETTLE)
    first = True
    for a, b in PAIRS:
        s.click(card[a])
        s.wait(TURN)
        if first:  # the round with one card face up, the mouse off the cards
            s.move(table)
            s.wait(20)
            s.shot("round")
            first = False
        s.click(card[b])
        s.wait(PAIR_FLIGHT)
        s.click(table)
        s.wait(TURN)
    s.move(table)
    s.wait(60)
    # The round is over (at the latest with the fourth try), its particles have fallen (150
    # steps of starts, at most 200 steps of fall): the winners row and the buttons stay.
    s.shot("over")
    s.add("press ESCAPE")  # back to the menu
    s.wait(120)
    s.add("press ESCAPE")  # and the game ends
    s.wait(1)
    return "\n".join(s.lines) + "\n", s.steps


def main(argv):
    if len(argv) != 4:
        sys.stderr.write("usage: round_script.py WIDTH HEIGHT SCRIPT_FILE\n")
        return 2
    text, steps = round_script(int(argv[1]), int(argv[2]))
    with open(argv[3], "w") as f:
        f.write(text)
    for name, (first, last) in steps.items():
        print(name, first, last)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
