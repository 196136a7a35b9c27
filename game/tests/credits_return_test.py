"""After a click on a credits line the real zelmora.exe comes back, under Wine's X driver with no
window manager (as on the test machines): the game minimises its window and asks the shell for
the page, as it should; nothing here can show the page (no browser, or no program for web pages
at all). Each case runs on an X server and in a throw-away Wine prefix of its own, with real X
input (tools/play/game_session.py), and waits for states: the sounds the game plays, the
window's minimised state as Wine tells the X server, the game's end and its registry values.

  credits_return_test.py [--source DIR] [--build DIR] [--keep DIR]

Cases:
- no browser (the shell's handler finds none): the window stays minimised, but without a window
  manager it still fills the screen; one click on it brings the game back (and does nothing
  else: it lands on the music button), the next click acts in the menu (the players card
  counts up), and Escape saves the settings and ends it with exit code 0. The restoring click is
  one quick gesture (move, press and release at once), whose release Wine's X driver loses in
  the restore: the click after it must still act;
- no program for web pages at all (the shell refuses the page): the game comes back by itself
  and its first click acts.
"""

import argparse
import ctypes
import ctypes.util
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tools", "play"))
import game_session  # noqa: E402
import scene_geometry  # noqa: E402

SCREEN = (1280, 720)
# The top credits line: printed from x = -0.45 x aspect with its baseline at y = -0.35 on the
# overlay plane; the point lies on its first letters.
CREDITS_TOP = (-0.45 * 16.0 / 9.0 + 0.06, -0.35 + 0.008)
NO_WEB_PROGRAMS = ["HKLM\\Software\\Classes\\http", "HKLM\\Software\\Classes\\https"]


class CaseFailure(Exception):
    pass


class WindowHints:
    """The minimised state that Wine's X driver gives the X server: the initial state of the
    window's WM_HINTS (iconic while the window is minimised, normal otherwise)."""

    class _Hints(ctypes.Structure):
        _fields_ = [("flags", ctypes.c_long), ("input", ctypes.c_int), ("initial_state", ctypes.c_int),
                    ("icon_pixmap", ctypes.c_ulong), ("icon_window", ctypes.c_ulong),
                    ("icon_x", ctypes.c_int), ("icon_y", ctypes.c_int),
                    ("icon_mask", ctypes.c_ulong), ("window_group", ctypes.c_ulong)]

    STATE_HINT, ICONIC = 2, 3

    def __init__(self, display):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XGetWMHints.restype = ctypes.POINTER(self._Hints)
        self.x.XGetWMHints.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(display.encode())
        if not self.display:
            raise CaseFailure("cannot open the X display " + display)

    def close(self):
        self.x.XCloseDisplay(self.display)

    def minimised(self, window):
        hints = self.x.XGetWMHints(self.display, int(window))
        if not hints:
            return False
        iconic = bool(hints.contents.flags & self.STATE_HINT) and hints.contents.initial_state == self.ICONIC
        self.x.XFree(hints)
        return iconic


def heard(session, name):
    """For GameSession.poll: whether `name` is among the effects played since the last look."""
    return lambda: any(sound.name == name for sound in session.new_sounds())


def remove_web_programs(session):
    """Takes the shell's programs for web pages out of the prefix's registry."""
    env = dict(os.environ, WINEPREFIX=session.prefix, DISPLAY=session.display, WINEDEBUG="-all",
               WINEARCH="win64", WINESERVER=game_session.WINESERVER)
    for key in NO_WEB_PROGRAMS:
        out = subprocess.run([game_session.WINE, "reg", "delete", key, "/f"], env=env,
                             capture_output=True, text=True, timeout=120)
        if out.returncode != 0:
            raise CaseFailure("cannot delete %s: %s" % (key, out.stderr.strip()))
    subprocess.run([game_session.WINESERVER, "-w"], env=env, timeout=120)


def run_case(name, web_programs, source, build, keep, say):
    screen = scene_geometry.Screen(*SCREEN)
    work = os.path.join(keep, name.split(":")[0].replace(" ", "-")) if keep else None
    with game_session.GameSession(source, build, screen=SCREEN, work=work, keep=bool(keep), log=say) as s:
        s.start_display()
        s.make_prefix()
        if not web_programs:
            remove_web_programs(s)
        s.start_game()
        window = s.wait_window()
        hints = WindowHints(s.display)
        try:
            s.poll("the menu (its 'cover')", heard(s, "cover.wav"), 240)
            s.steps(scene_geometry.MENU_CARD_TURN)

            # The credits line: its click, then the minimise before the shell is asked.
            s.click(*scene_geometry.pixel(screen.overlay_point(*CREDITS_TOP)))
            s.poll("the credits line's 'click'", heard(s, "click.wav"), 30)
            if web_programs:
                s.poll("the window minimised", lambda: hints.minimised(window), 30, every=0.2)
                # Minimised, yet still on the screen: one click on it brings the game back, and
                # only that (it lands on the music button, which keeps the music on).
                s.quick_click(*scene_geometry.pixel(screen.button_centre("music")))
            s.poll("the window back", lambda: not hints.minimised(window), 60, every=0.2)
            if s.new_sounds():
                raise CaseFailure("the click that brought the window back did more")

            # The next click acts: the players card counts up ...
            s.click(*scene_geometry.pixel(screen.menu_card_centre("players")))
            s.poll("the players card's 'click'", heard(s, "click.wav"), 60)
            # ... and Escape ends it, saving the settings.
            s.key("Escape", last=True)
            code = s.wait_exit(120)
            if code is None:
                raise CaseFailure("the game did not end after Escape")
            if code != 0:
                raise CaseFailure("exit code %d" % code)
        finally:
            hints.close()
        # What the case changed (one more player) and left alone (sound and music on).
        saved = s.registry_values()
        expected = {"notFirst": "1", "numPlayer": "2", "soundOn": "1", "musicOn": "1"}
        if {k: saved.get(k) for k in expected} != expected:
            raise CaseFailure("settings saved %s, expected %s" % (saved, expected))


CASES = [
    ("no browser: a click on the minimised window brings the game back", True),
    ("no program for web pages: the game comes back by itself", False),
]


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--source", default=SOURCE)
    ap.add_argument("--build", default=None, help="build folder (default SOURCE/build/win64)")
    ap.add_argument("--keep", default=None, help="keep each case's work folder below this one")
    args = ap.parse_args(argv)
    build = args.build or os.path.join(args.source, "build", "win64")
    failed = 0
    for name, web_programs in CASES:
        print("case: " + name, flush=True)
        try:
            run_case(name, web_programs, args.source, build, args.keep,
                     lambda text: print("  " + text, flush=True))
            print("  passed", flush=True)
        except (CaseFailure, game_session.SessionError) as e:
            failed += 1
            print("  FAILED: %s" % e, flush=True)
    print("%d of %d cases failed" % (failed, len(CASES)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
