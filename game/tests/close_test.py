"""The real zelmora.exe closed through the system (Alt+F4 as real X input; there is no window
manager, so the game's window is in front) with a sound device, as players have it: the
effects play and the music streams. Wherever the close comes, the game's process ends at once
and cleanly, and the settings stay unsaved (only the game's own end saves them).

  close_test.py [--source DIR] [--build DIR] [--keep DIR]

Run by ctest with the HOME whose .asoundrc makes ALSA's null device the default
(cmake/ZelmoraSound.cmake): Wine then has a sound device, its MCI plays the music through
GStreamer. The check is the Unix exit status of the wine64 process itself (GameSession runs it
directly): a crash while the process ends shows only there, as signal 11 (status 139); a parent
inside Wine sees exit code 0 either way. Each close must end the process soon after the keys
(measured from the moment they were down to the process's end; printed), and the music must have been
closed before it ended (the MCI commands as Wine's mci channel traces them): a device that
still streams while the process ends is what brings it down, so this check sees the cause even
in a close that happened not to crash.

Every moment is made certain by the game's traces (mouser.dll's steps, ProSpeed.dll's calls),
never by a time: the loading screen (a picture imported, no step run yet), the menu's first
step (its music opened just before), the menu with its cards at rest, a round's first step (its
music opened just before), a round some steps later, the round's end (every pair taken, the
winners shown), the panels fading after Enter in the menu and after Escape in a round (the step
that read the key runs the whole transition, the new music opened in its middle; no step may
read the close's F4), and the menu after a credits click brought the window back. A crash at the end came about one close in three where the music streams, not at
a fixed one: those moments are closed more than once (a close is never repeated to pass).

All closes run on one X server, one after the other in one throw-away Wine prefix.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tools", "play"))
sys.path.insert(0, HERE)
import game_session  # noqa: E402
import play_game  # noqa: E402
import scene_geometry  # noqa: E402
from credits_return_test import CREDITS_TOP, WindowHints, heard  # noqa: E402

SCREEN = (1280, 720)
# Seconds from the keys to the process's end. A close ends within 0.35 s on an idle machine,
# and tools/close-test.sh holds it to 1 s there; this test also runs under the load script's CPU
# hog, where sound closes took up to 2.3 s, so it fails only on a close-down that waits out a
# long watchdog (5 s) or hangs.
CLOSE_LIMIT = 3.0


class CaseFailure(Exception):
    pass


class Moment:
    """Brings a freshly started game to one moment; afterwards checks that the close came
    there (`check`, given the session)."""

    def __init__(self, session, screen, say):
        self.s, self.screen, self.say = session, screen, say
        self.window = None

    def reach(self, name):
        getattr(self, name)()

    def _menu(self):
        self.s.poll("the menu (its 'cover')", heard(self.s, "cover.wav"), 240)

    # -- the moments --

    def loading(self):
        self.s.poll("a picture imported (the loading screen)",
                    lambda: any(f[1] == "ImportPng" for f in self.s.call_log()), 240, every=0.01)

    def loading_check(self):
        if self.s.input_trace():
            raise CaseFailure("the close came after the loading screen: a step ran %s" % self.s.input_trace()[:1])

    def menu_first_step(self):
        self.s.poll("the menu's first step", self.s.input_trace, 240, every=0.01)

    def menu(self):
        self._menu()
        self.s.steps(scene_geometry.MENU_CARD_TURN)

    def round_first_step(self):
        self._menu()
        self.s.key("Return")

    def round(self):
        self.round_first_step()
        self.s.steps(scene_geometry.CARD_TURN)

    def round_end(self):
        player = play_game.Player(self.s, self.screen, 1, 4, lambda text: self.say("  " + text))
        player.wait_menu()
        player.set_up()
        player.start_round_by_key()
        player.play_round(1)
        if player.problems:
            raise CaseFailure("playing the round: %s" % "; ".join(player.problems))

    # The step that reads Enter in the menu sets the round up (its music opened) and runs both
    # transitions, the panels closing and opening; the close comes as soon as that step has read
    # the key, so the program thread is inside them.
    def round_transition(self):
        self._menu()
        self.s.key("Return", last=True)

    def round_transition_check(self):
        self._no_step_after()

    # Likewise Escape in a round: the panels close, the menu is set up (its music opened), they open.
    def escape_transition(self):
        self.round_first_step()
        self.s.steps(scene_geometry.CARD_TURN)
        self.s.key("Escape", last=True)

    def escape_transition_check(self):
        self._no_step_after()

    def _no_step_after(self):
        later = [(step, what) for step, what in self.s.input_trace() if what == "down F4"]
        if later:
            raise CaseFailure("the close came after the transition: step %d read F4" % later[0][0])

    def after_credits(self):
        self._menu()
        self.s.steps(scene_geometry.MENU_CARD_TURN)
        window = self.s.wait_window()
        hints = WindowHints(self.s.display)
        try:
            self.s.click(*scene_geometry.pixel(self.screen.overlay_point(*CREDITS_TOP)))
            self.s.poll("the credits line's 'click'", heard(self.s, "click.wav"), 30)
            self.s.poll("the window minimised", lambda: hints.minimised(window), 30, every=0.2)
            # Without a browser the window stays minimised on the screen; a click brings it back.
            self.s.quick_click(*scene_geometry.pixel(self.screen.button_centre("music")))
            self.s.poll("the window back", lambda: not hints.minimised(window), 60, every=0.2)
        finally:
            hints.close()


# (moment, how many closes there): those where the music streams come more than once.
MOMENTS = [
    ("loading", 1),
    ("menu_first_step", 3),
    ("menu", 3),
    ("round_first_step", 2),
    ("round", 2),
    ("round_end", 1),
    ("round_transition", 3),
    ("escape_transition", 2),
    ("after_credits", 1),
]


def close_at(s, screen, name, say):
    s.start_game()
    s.wait_window()
    moment = Moment(s, screen, say)
    moment.reach(name)
    status, seconds = s.close_by_system()
    say("%s: exit status %s, %.3f s after the keys" % (name, status, seconds))
    problems = []
    if status is None:
        problems.append("the game still ran %.0f s after Alt+F4" % seconds)
    elif status != 0:
        problems.append("exit status %d%s" % (status, " (signal 11: a crash)" if status == 139 else ""))
    if seconds > CLOSE_LIMIT:
        problems.append("the close took %.3f s (more than %.1f s)" % (seconds, CLOSE_LIMIT))
    left_open = s.music_left_open()
    if left_open:
        problems.append("the process ended with the music open (%s, never closed)" % left_open)
    saved = s.registry_values()
    if saved:
        problems.append("settings saved on a close through the system: %s" % saved)
    check = getattr(moment, name + "_check", None)
    if check:
        try:
            check()
        except CaseFailure as e:
            problems.append(str(e))
    return problems


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--source", default=SOURCE)
    ap.add_argument("--build", default=None, help="build folder (default SOURCE/build/win64)")
    ap.add_argument("--keep", default=None, help="keep the work folder (prefix, traces) here")
    ap.add_argument("--moments", default=None, help="only these moments, comma-separated")
    args = ap.parse_args(argv)
    build = args.build or os.path.join(args.source, "build", "win64")
    say = lambda text: print("  " + text, flush=True)  # noqa: E731
    if not os.path.isfile(os.path.join(os.environ.get("HOME", ""), ".asoundrc")):
        print("note: no .asoundrc in HOME: Wine has no sound device, the music does not play", flush=True)
    chosen = args.moments.split(",") if args.moments else None
    screen = scene_geometry.Screen(*SCREEN)
    failed = total = 0
    with game_session.GameSession(args.source, build, screen=SCREEN, work=args.keep, keep=bool(args.keep),
                                  log=say, wine_debug="-all,+mci") as s:
        s.start_display()
        s.make_prefix()
        for name, closes in MOMENTS:
            if chosen and name not in chosen:
                continue
            for n in range(closes):
                total += 1
                print("close %d: %s (%d of %d)" % (total, name, n + 1, closes), flush=True)
                try:
                    problems = close_at(s, screen, name, say)
                except (CaseFailure, play_game.PlayFailure, game_session.SessionError) as e:
                    problems = ["did not reach the moment: %s" % e]
                    s.stop_game()
                for p in problems:
                    print("  FAILED: " + p, flush=True)
                failed += 1 if problems else 0
    print("%d of %d closes failed" % (failed, total))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
