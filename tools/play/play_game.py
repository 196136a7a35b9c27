#!/usr/bin/python3
"""Plays the real game from start to end, as a person at the screen would.

    play_game.py --players 2 --cards 4 [--build build/win64] [--rounds 2] [--keep DIR]

It waits for the menu (the start card's "cover" sound), sets the number of players and of
cards by clicking the menu cards (each click answered by "click"), starts a round with the
start card ("uncover"), waits until the table shows, and solves the round by trial: it turns
two cards of an untried pair; "stack" means a pair, otherwise a click on the bare table covers
the mismatch ("uncover") and the turn passes on, which the colour of the card backs shows.
At the round's end it deals again with the replay button, plays that round too, returns to
the menu with the round end's menu button (the menu's start card turns: "cover"), and ends
the game with the close button in the corner. Then it checks: every pair taken in every round,
the whole sound sequence, the turn order seen on the card backs, exit code 0, and the six
settings the game left in the registry of its throw-away Wine prefix.

Exit status 0 when every check passed; the reasons otherwise. Debian's /usr/bin/python3
with python3-pil; xdotool, Xvfb, ImageMagick's import and wine64 (tools/setup.sh).
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from game_session import GameSession, SessionError  # noqa: E402
from scene_geometry import (CARD_TURN, MENU_CARD_COUNTS, MENU_CARD_TURN, PAIR_HOLD_MS, ROUND_TILT,  # noqa: E402
                            ROUND_TURN, ROUND_ZOOM, Screen, pixel)

FIRST_START_COUNT_INDEX = 5  # a first start shows 16 cards and 1 player
BACK_COLOURS = {1: "blue", 2: "red", 3: "green", 4: "yellow"}


class PlayFailure(Exception):
    pass


def colour_name(rgb):
    r, g, b = rgb
    if b > r + 30 and b > g + 10:
        return "blue"
    if r > 90 and g > 90 and b < 0.7 * min(r, g):
        return "yellow"
    if r > g + 40 and r > b + 20:
        return "red"
    if g > r + 30 and g > b + 20:
        return "green"
    return "unclear %s" % (rgb,)


def patch_mean(image, point, radius=3):
    x, y = pixel(point)
    box = [image.getpixel((i, j)) for i in range(x - radius, x + radius + 1)
           for j in range(y - radius, y + radius + 1)]
    return tuple(sum(c[k] for c in box) // len(box) for k in range(3))


class Player:
    def __init__(self, session, screen, players, cards, say, zoom_notches=0, player_laps=0, drag=None):
        self.s, self.screen = session, screen
        self.players, self.cards = players, cards
        self.say = say
        self.heard = []          # every effect, in order, as the player heard it
        self.turns_seen = []     # (moment, player whose colour the backs showed)
        self.rounds = []         # per round: pairs taken, mismatches, turn changes
        self.shot_dir = None
        self.problems = []       # faults noticed while playing that do not stop the play
        self.zoom_notches = zoom_notches
        self.player_laps = player_laps
        self.drag = drag
        # The cards of a round lie still for a click from this step of the game on ...
        self.still_from = 0
        # ... and once its clock has passed this tick (a won pair's hold), for CARD_TURN more steps.
        self.hold_until = None

    # -- helpers --

    def hear(self, names, timeout):
        """Listens until one of `names` is played; returns that name, or None after the
        timeout. Every effect heard is kept; one heard while waiting for another is wrong
        (each action of the player is answered by exactly one effect, or by none)."""
        def heard():
            for sound in self.s.new_sounds():
                self.heard.append(sound.name)
                if sound.name in names:
                    return sound.name
                self.problems.append("heard '%s' while waiting for %s (after: %s)"
                                     % (sound.name, "/".join(names), " ".join(self.heard[-6:])))
            return None
        return self.s.poll("/".join(names), heard, timeout, required=False)

    def drain(self):
        fresh = self.s.new_sounds()
        self.heard.extend(s.name for s in fresh)
        return [s.name for s in fresh]

    def effects(self, action, *args):
        """Gives an input through the session (which returns once the game has taken it) and
        returns the effects played since the last look: all those of that input among them."""
        action(*args)
        return self.drain()

    def expect(self, got, names, what):
        """The first of `names` among the effects `got`, or None; any other effect is wrong
        (each action of the player is answered by exactly one effect, or by none)."""
        for name in got:
            if name not in names:
                self.problems.append("heard '%s' after %s (after: %s)" % (name, what, " ".join(self.heard[-6:])))
        return next((name for name in got if name in names), None)

    def shot(self, name):
        path = os.path.join(self.shot_dir, name + ".png") if self.shot_dir else None
        return self.s.screenshot(path)

    def table_shows(self, image):
        for p in self.screen.table_points():
            r, g, b = patch_mean(image, p, 12)
            if not (r > 40 and r > 1.4 * g and r > 1.4 * b):
                return False
        return True

    def wait_table(self, timeout=120):
        """Waits until the round's table shows (a round has begun)."""
        self.s.poll("the table of the round", lambda: self.table_shows(self.s.screenshot()), timeout, every=0.5)

    def wait_still(self, box, what, timeout=120, still_for=2.0):
        """Waits until the picture inside `box` (left, top, right, bottom) has stayed the same
        for `still_for` seconds: what moved has come to rest. (A busy machine draws seldom,
        so a short stillness proves little.)"""
        last, since = None, None

        def still():
            nonlocal last, since
            now = time.monotonic()
            crop = self.s.screenshot().crop(box).tobytes()
            if crop != last:
                last, since = crop, now
                return False
            return now - since >= still_for
        if not self.s.poll(what + " at rest", still, timeout, every=0.25, required=False):
            raise PlayFailure("%s never came to rest within %d s" % (what, timeout))

    def menu_cards_box(self):
        points = [self.screen.menu_card_centre(i) for i in (1, 2, 3, 4)]
        half = (points[1][0] - points[0][0]) * 0.6
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        return (int(min(xs) - half), int(min(ys) - 2.5 * half), int(max(xs) + half), int(max(ys) + half))

    def back_colour(self, card):
        return colour_name(patch_mean(self.s.screenshot(), self.screen.card_back_point(self.cards, card)))

    def wait_turn(self, player, card, timeout=60):
        """Waits until the face-down backs show `player`'s colour (seen on `card`)."""
        want = BACK_COLOURS[player]
        seen = []

        def shows():
            seen.append(self.back_colour(card))
            return seen[-1] == want
        if not self.s.poll("the backs in %s" % want, shows, timeout, every=0.3, required=False):
            raise PlayFailure("the backs should show player %d (%s); seen: %s" % (player, want, seen[-5:]))
        self.turns_seen.append(player)

    def first_turn(self, card):
        """The player who opens a round, read from the backs: with one or two players always
        player 1, with three or four one of 1..players-1."""
        allowed = list(range(1, max(self.players - 1, 1) + 1))
        names = {BACK_COLOURS[p]: p for p in allowed}
        seen = []

        def shows():
            seen.append(self.back_colour(card))
            return names.get(seen[-1])
        first = self.s.poll("the first player's backs", shows, 60, every=0.3, required=False)
        if not first:
            raise PlayFailure("the first player of the round should be one of %s; the backs showed %s"
                              % (allowed, seen[-5:]))
        self.turns_seen.append(first)
        return first

    # -- the menu --

    def wait_menu(self, timeout=240):
        if not self.hear(["cover.wav"], timeout):
            raise PlayFailure("the menu's start card never turned (no 'cover' within %d s)" % timeout)
        # The menu cards turn face up, rising as they turn: a click aims at where they rest.
        self.s.steps(MENU_CARD_TURN)
        self.say("menu shown")

    def menu_click(self, which):
        """One click on a menu card at rest, answered by "click"."""
        got = self.effects(self.s.click, *self.screen.menu_card_centre(which))
        if not self.expect(got, ["click.wav"], "a click on menu card '%s'" % which):
            raise PlayFailure("one click on menu card '%s': no 'click' heard" % which)

    def set_up(self):
        for _ in range(self.players - 1 + 4 * self.player_laps):
            self.menu_click("players")
        index = FIRST_START_COUNT_INDEX
        while MENU_CARD_COUNTS[index - 1] != self.cards:
            self.menu_click("count")
            index = index % len(MENU_CARD_COUNTS) + 1
        self.say("menu set to %d player(s), %d cards" % (self.players, self.cards))

    def icon_brightness(self, which):
        box = tuple(int(v) for v in self.screen.button_rect(which))
        pixels = list(self.s.screenshot().crop(box).getdata())
        return sum(sum(p) for p in pixels) / (3 * len(pixels))

    def music_off(self):
        """The music icon switches the music off ("click"); its icon dims."""
        before = self.icon_brightness("music")
        if not self.expect(self.effects(self.s.click, *self.screen.button_centre("music")), ["click.wav"],
                           "a click on the music icon"):
            raise PlayFailure("music icon clicked: no 'click' heard")
        self.s.move(*self.screen.overlay_point(0.0, -0.3))  # off the icon: no hover growth
        after = []

        def dimmed():
            after.append(self.icon_brightness("music"))
            return after[-1] < before - 0.5 * (before - 59)  # half way to the menu's green (mean 59)
        if not self.s.poll("the music icon dimmed", dimmed, 30, every=0.3, required=False):
            raise PlayFailure("music off: the icon did not dim (%.0f -> %s)" % (before, [round(a) for a in after[-3:]]))
        self.say("music off: its icon dimmed (%.0f -> %.0f)" % (before, after[-1]))

    def toggle_sound_and_settings(self):
        """The sound icon switches the effects off without a sound and on again with "click";
        the settings icon answers "click" and does nothing else."""
        self.expect_silence(self.s.click, *self.screen.button_centre("sound"),
                            why="the sound icon switching the effects off")
        if not self.expect(self.effects(self.s.click, *self.screen.button_centre("sound")), ["click.wav"],
                           "the sound icon switching the effects on"):
            raise PlayFailure("sound icon clicked to switch the effects on: no 'click'")
        if not self.expect(self.effects(self.s.click, *self.screen.button_centre("settings")), ["click.wav"],
                           "a click on the settings icon"):
            raise PlayFailure("settings icon clicked: no 'click'")
        self.expect_silence(self.s.next_step, why="after the settings icon")
        self.say("sound off (silent) and on ('click'), settings ('click')")

    def start_round_by_key(self):
        """Enter in the menu starts a round at once (no effect is played): by the time the game
        has taken the key, the round is dealt and shows with the next frame."""
        self.expect_silence(self.s.key, "Return", why="Enter in the menu")
        self.new_deal()
        self.wait_table()
        self.say("round of %d cards on the table (started with Enter)" % self.cards)

    def start_round(self):
        # The menu cards lie still (wait_menu, back_to_menu): one click on the start card gives
        # both its effects, in the step that reads the click.
        got = self.effects(self.s.click, *self.screen.menu_card_centre("start"))
        if not self.expect(got, ["click.wav", "uncover.wav"], "a click on the start card"):
            raise PlayFailure("one click on the start card did not start a round")
        self.new_deal()
        self.wait_table()
        self.say("round of %d cards on the table" % self.cards)

    # -- a round --

    # A card is refused while any card moves. Each movement is counted in the game's steps: a
    # card turns (face up when picked, face down when a mismatch is covered) or a won pair flies
    # to its stack in CARD_TURN steps from the step that starts it; a won pair first lies face up
    # for PAIR_HOLD_MS of the game's clock. The player keeps where the last movement ends and
    # clicks a card once, when every card lies still.

    def new_deal(self):
        """A round dealt (its start or a replay): every card lies still, no hold."""
        self.still_from, self.hold_until = 0, None

    def cards_move(self, step):
        """A movement began in `step` of the game."""
        self.still_from = max(self.still_from, step + CARD_TURN)

    def pair_held(self, seen):
        """A pair was won in a step before `seen` (one the game has begun): its hold ends
        PAIR_HOLD_MS after the clock of that step at the latest."""
        self.hold_until = self.s.tick_of(seen) + PAIR_HOLD_MS

    def wait_cards_still(self):
        """Waits until a click given now is read in a step in which no card moves."""
        if self.hold_until is not None:
            # The pair's flight begins at the latest in the first step after the hold.
            self.cards_move(self.s.step_after_tick(self.hold_until))
            self.hold_until = None
        # An input given once a step has been seen is read in a later one.
        self.s.until_step(self.still_from - 1)

    def pick(self, card, sounds):
        """One click on a card while every card lies still: the game must take it, with one of
        `sounds`. Gives the effect heard."""
        self.wait_cards_still()
        step = self.s.click(*self.screen.card_centre(self.cards, card))
        got = self.expect(self.drain(), sounds, "a click on card %d" % card)
        if not got:
            raise PlayFailure("one click on card %d, read in step %d with every card still since step %d, "
                              "was not taken (no %s)" % (card, step, self.still_from, "/".join(sounds)))
        self.cards_move(step)
        return got

    def expect_silence(self, action, *args, why):
        """Gives an input that the game must take without any effect."""
        got = self.effects(action, *args)
        if got:
            self.problems.append("expected silence: %s; heard %s" % (why, " ".join(got)))

    def zoom_in(self):
        """The wheel, one notch at a time (the game takes one step per loop iteration, whatever
        the sum): the camera comes 0.2 closer a notch, eased; the geometry follows."""
        self.s.wheel(self.zoom_notches)
        zoom = min(-0.4, max(-2.0, ROUND_ZOOM + 0.2 * self.zoom_notches))
        self.screen.view = (ROUND_TILT, zoom, ROUND_TURN)
        self.wait_still((0, 0, self.screen.width, self.screen.height), "the zoomed view")
        self.say("zoomed in by %d notch(es): camera at %.1f" % (self.zoom_notches, zoom))

    def drag_view(self):
        """A drag with the right button turns the table by 0.1 degree per pixel across and tilts
        it by 0.1 degree per pixel down (tilt kept within -70..0), eased; the geometry follows."""
        x0, y0 = (int(round(v)) for v in self.screen.overlay_point(0.0, 0.35))
        # The pointer stops at the screen's edge: the drag is as long as it can go.
        x1 = min(self.screen.width - 1, max(0, x0 + self.drag[0]))
        y1 = min(self.screen.height - 1, max(0, y0 + self.drag[1]))
        dx, dy = x1 - x0, y1 - y0
        # The game takes the drag's start from where a step read the pointer before the button.
        self.s.drag((x0, y0), (x1, y1))
        tilt, zoom, _ = self.screen.view
        tilt = min(0.0, max(-70.0, ROUND_TILT + 0.1 * dy))
        self.screen.view = (tilt, zoom, ROUND_TURN + 0.1 * dx)
        self.wait_still((0, 0, self.screen.width, self.screen.height), "the turned view")
        self.say("dragged by %+d,%+d: tilt %.1f, turn %.1f" % (dx, dy, tilt, 0.1 * dx))

    def settle_pair(self, a, b):
        """After the second card: it turns face up and comes to rest (CARD_TURN steps), and the
        step after decides: "stack" (a pair, held face up, then flying to its stack), or a
        mismatch, which one click on the bare table covers with "uncover" (both cards turn face
        down)."""
        # The pair is judged in the first step after the second card's turn (from which the
        # cards would lie still); once the step after that has begun, its effect is logged.
        seen = self.s.until_step(self.still_from + 1)
        if self.hear(["stack.wav"], 0):
            self.pair_held(seen)
            return True
        step = self.s.click(*self.screen.empty_table_point(self.cards))
        if not self.expect(self.drain(), ["uncover.wav"], "a click on the table after a mismatch"):
            raise PlayFailure("cards %d and %d: neither 'stack' nor a mismatch that one click covers" % (a, b))
        self.cards_move(step)
        return False

    def play_round(self, number, opened=None):
        """Takes every pair by trial. `opened`: a card already picked as the round's first."""
        n = self.cards
        taken, tried = set(), set()
        won = {p: 0 for p in range(1, self.players + 1)}
        pairs = mismatches = 0
        after_mismatch = False
        current = self.first_turn(n if opened != n else 1)
        self.say("round %d: player %d opens" % (number, current))
        if self.zoom_notches:
            self.zoom_in()
        if self.drag:
            self.drag_view()
        probed = False
        while len(taken) < n:
            open_cards = [c for c in range(1, n + 1) if c not in taken]
            candidates = [(a, b) for a in open_cards for b in open_cards if a < b and (a, b) not in tried]
            if opened is not None:
                candidates = [(a, b) for a, b in candidates if a == opened]
            a, b = candidates[0]
            tried.add((a, b))
            if opened is None:
                self.pick(a, ["uncover.wav" if after_mismatch else "cover.wav"])
            opened = None
            if not probed:  # a card already picked refuses a second click, silently
                self.wait_cards_still()  # refused because it is picked, not because it turns
                self.expect_silence(self.s.click, *self.screen.card_centre(n, a),
                                    why="card %d clicked again while picked" % a)
                probed = True
            self.pick(b, ["cover.wav"])
            rest = [c for c in open_cards if c not in (a, b)]
            if self.settle_pair(a, b):
                taken |= {a, b}
                pairs += 1
                won[current] += 1
                after_mismatch = False
                self.say("  cards %d+%d: pair (%d/%d)" % (a, b, pairs, n // 2))
                if rest:  # the same player goes on (the pair's flight may pass over the card)
                    self.wait_turn(current, rest[0], timeout=15)
            else:
                mismatches += 1
                after_mismatch = True
                current = current % self.players + 1
                if rest:
                    self.wait_turn(current, rest[0])
                self.say("  cards %d+%d: mismatch, turn to player %d" % (a, b, current))
        self.rounds.append({"pairs": pairs, "mismatches": mismatches, "won": won})
        self.say("round %d over: %d pairs, %d mismatches, pairs by player %s" % (number, pairs, mismatches, won))
        self.check_winners(won)

    def check_winners(self, won, timeout=30):
        """The round end shows the panels of the players with the most pairs, in player order:
        their colours must be those of the players who took the most pairs here."""
        best = max(won.values())
        leaders = [p for p in sorted(won) if won[p] == best]
        want = [BACK_COLOURS[p] for p in leaders]
        seen = []

        def shown():
            image = self.s.screenshot()
            seen[:] = [colour_name(patch_mean(image, self.screen.winner_panel_point(len(leaders), k), 2))
                       for k in range(len(leaders))]
            return seen == want
        # Falling particles may cover a panel for a moment.
        if self.s.poll("the winner panels", shown, timeout, every=0.4, required=False):
            self.say("winners shown: player(s) %s" % leaders)
        else:
            self.problems.append("round end: winner panels should show %s (players %s), seen %s"
                                 % (want, leaders, seen))

    # -- the round end --

    def replay(self):
        """The replay button deals anew at once, without a sound; a person sees the round-end
        display go and the cards lie on the table again, and the next pick is taken. The
        buttons are drawn over the cards and picked before them, so one click acts."""
        x, y = self.screen.button_centre("replay")
        self.screen.view = (ROUND_TILT, ROUND_ZOOM, ROUND_TURN)  # a new deal starts the camera anew
        cx, cy = self.screen.card_centre(self.cards, 1)
        self.expect(self.effects(self.s.click, x, y), [], "a click on the replay button")
        self.new_deal()
        # A fresh deal accepts a card at once; a finished round refuses every card.
        step = self.s.click(cx, cy)
        if not self.expect(self.drain(), ["cover.wav"], "a click on card 1"):
            raise PlayFailure("one click on the replay button dealt no new round (card 1 refused)")
        self.cards_move(step)
        self.say("replay dealt a new round (card 1 taken as its first pick)")

    def back_to_menu(self, button="menu"):
        """The round end's menu button, the corner button during a round, or Escape: back to
        the menu, whose start card turns ("cover"). One click acts: the buttons are drawn over
        the cards and picked before them, also over the last pair still flying to its stack."""
        if button == "escape":
            self.s.key("Escape")
        else:
            self.s.click(*self.screen.button_centre(button))
        # A button acts in the step after the one that read its click (Escape in that one);
        # the menu's start card turns with "cover" in the step that shows the menu.
        self.s.next_step()
        if not self.expect(self.drain(), ["cover.wav"], "the %s button" % button):
            where = "the round still shows" if self.table_shows(self.s.screenshot()) else "neither the menu nor the round shows"
            raise PlayFailure("the %s button did not lead to the menu: no 'cover' after one click (%s)"
                              % (button, where))
        self.s.steps(MENU_CARD_TURN)
        self.say("back in the menu")

    def close_game(self, timeout=120):
        x, y = self.screen.button_centre("corner")
        self.s.click(x, y, last=True)
        code = self.s.wait_exit(timeout)
        if code is None:
            raise PlayFailure("the corner button did not end the game within %d s" % timeout)
        self.drain()
        return code


# ---- checks on what was heard and left behind ----

def check_sounds(heard, cards, rounds):
    """The whole sequence of effects: the menu (start card "cover", one "click" per setting),
    the start ("click", "uncover"), per round a first pick "cover" (or "uncover" after a
    covered mismatch), a second pick "cover", then "stack" or the mismatch cover "uncover";
    after the replay the new round; after the menu button the menu's "cover"."""
    problems = []
    seq = list(heard)
    if not seq or seq[0] != "cover.wav":
        problems.append("the first effect is not the menu's 'cover': %s" % seq[:3])
    if seq.count("stack.wav") != rounds * (cards // 2):
        problems.append("%d 'stack' heard, %d pairs expected" % (seq.count("stack.wav"), rounds * (cards // 2)))
    allowed = {"cover.wav", "uncover.wav", "click.wav", "stack.wav"}
    strange = [s for s in seq if s not in allowed]
    if strange:
        problems.append("unknown effects: %s" % strange)
    # In a round every "stack" follows a second pick's "cover" directly.
    for i, s in enumerate(seq):
        if s == "stack.wav" and (i == 0 or seq[i - 1] != "cover.wav"):
            problems.append("a 'stack' at %d does not follow a pick: %s" % (i, seq[max(0, i - 3):i + 1]))
    return problems


def check_calls(calls):
    names = [c[1] for c in calls]
    problems = []
    if names[:1] != ["DSoundInit"]:
        problems.append("the sound kit did not start first: %s" % names[:2])
    loads = [c for c in calls if c[1] == "DSoundLoad"]
    if len(loads) != 4 or any(c[3] == "-> 0" for c in loads):
        problems.append("four sounds should load: %s" % [c[2:4] for c in loads])
    tail = names[-5:]
    if tail != ["DSoundUnLoad"] * 4 + ["DSoundDeInit"]:
        problems.append("the end should unload four sounds and stop the kit: %s" % tail)
    return problems


def check_registry(values, players, cards, music=1):
    expected = {"notFirst": "1", "numCards": str(cards),
                "numCardsIndex": str(MENU_CARD_COUNTS.index(cards) + 1),
                "numPlayer": str(players), "soundOn": "1", "musicOn": str(music)}
    return ["registry %s: %r, expected %r" % (k, values.get(k), v)
            for k, v in expected.items() if values.get(k) != v]


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--players", type=int, default=1, choices=[1, 2, 3, 4])
    ap.add_argument("--cards", type=int, default=4, choices=MENU_CARD_COUNTS)
    ap.add_argument("--rounds", type=int, default=2, help="rounds to play (the second and later ones dealt with replay)")
    ap.add_argument("--leave", default="menu", choices=["menu", "corner", "escape"],
                    help="menu: leave the last round by the round end's menu button; corner or "
                         "escape: deal once more with replay and leave that round by the corner "
                         "button or the Escape key")
    ap.add_argument("--start", default="card", choices=["card", "key"],
                    help="start the first round with the start card or with Enter")
    ap.add_argument("--zoom", type=int, default=0, help="wheel notches forward at the start of each round")
    ap.add_argument("--drag", type=int, nargs=2, metavar=("DX", "DY"), default=None,
                    help="right-button drag by DX, DY pixels at the start of each round")
    ap.add_argument("--player-laps", type=int, default=0, help="extra full laps of the player card (1,2,3,4,1)")
    ap.add_argument("--sound-toggle", action="store_true",
                    help="switch the effects off and on again and click the settings icon")
    ap.add_argument("--music-off", action="store_true", help="switch the music off in the menu")
    ap.add_argument("--source", default=os.path.normpath(os.path.join(here, "..", "..")))
    ap.add_argument("--build", default=None, help="build folder (default SOURCE/build/win64)")
    ap.add_argument("--screen", default="1280x720")
    ap.add_argument("--keep", default=None, help="keep the work folder (prefix, logs, screenshots) here")
    args = ap.parse_args(argv)
    build = args.build or os.path.join(args.source, "build", "win64")
    width, height = map(int, args.screen.split("x"))

    t0 = time.monotonic()

    def say(text):
        print("[%6.1f] %s" % (time.monotonic() - t0, text), flush=True)

    session = GameSession(args.source, build, screen=(width, height), work=args.keep,
                          keep=args.keep is not None, log=say)
    problems = []
    try:
        with session:
            player = Player(session, Screen(width, height), args.players, args.cards, say,
                            zoom_notches=args.zoom, player_laps=args.player_laps, drag=args.drag)
            if args.keep:
                player.shot_dir = args.keep
            try:
                session.start()
                session.wait_window()
                player.wait_menu()
                player.set_up()
                if args.sound_toggle:
                    player.toggle_sound_and_settings()
                if args.music_off:
                    player.music_off()
                if args.start == "key":
                    player.start_round_by_key()
                else:
                    player.start_round()
                for r in range(1, args.rounds + 1):
                    opened = None
                    if r > 1:
                        player.replay()
                        opened = 1  # the replay was seen by card 1 being taken again
                    player.play_round(r, opened)
                    player.shot("round%d-end" % r)
                if args.leave in ("corner", "escape"):
                    player.replay()
                    player.back_to_menu(args.leave)
                else:
                    player.back_to_menu("menu")
                code = player.close_game()
                say("game ended with exit code %s" % code)
                if code != 0:
                    problems.append("exit code %s, expected 0" % code)
                problems += check_sounds(player.heard, args.cards, args.rounds)
                problems += check_calls(session.sound_calls())
                problems += check_registry(session.registry_values(), args.players, args.cards,
                                           music=0 if args.music_off else 1)
            except (PlayFailure, SessionError) as e:
                problems.append(str(e))
                try:
                    player.shot("failure")
                except Exception:
                    pass
            problems = player.problems + problems
            if problems:
                say("effects heard: %s" % " ".join(s.replace(".wav", "") for s in player.heard))
    except KeyboardInterrupt:
        raise
    for p in problems:
        say("FAIL: " + p)
    say("%s: %d player(s), %d cards, %d round(s), %.0f s" % ("passed" if not problems else "FAILED",
        args.players, args.cards, args.rounds, time.monotonic() - t0))
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main())
