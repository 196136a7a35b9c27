"""Closes the real zelmora.exe through the system (Alt+F4 as real X input) many times, at moments
spread over its start and over a round's start, with a sound device (ALSA's null device), as a
player with a sound card has it: the effects play and the music streams. Prints for each close
the moment, the Unix exit status of the wine64 process and the time from the keys to the
process's end; fails on a crash (any status but 0: 139 is signal 11), a close that took more
than 1 s, a game that did not end within 30 s (a hang), or a close that left the music open
(the MCI commands as Wine's mci channel traces them: a device still streaming while the process
ends is what brings it down).

  close_many.py [--closes N] [--limit S] [--source DIR] [--build DIR] [--keep DIR]

Half the closes (rounded up) come at times spread evenly over the first 3.5 s after the game's
window appeared (the loading screen, the menu's transition while its music opens, the menu's
first steps), the others at times spread evenly over the 3.5 s after the game took Enter in
the menu (the round's transition while its music opens, its first steps). The moments are
times on purpose: the point is to land anywhere. Every close runs a fresh game, one after the
other, on one X server and in one throw-away Wine prefix. Wine gets a HOME of its own whose
.asoundrc makes ALSA's null device the default (with --home, that folder instead).
"""

import argparse
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_session  # noqa: E402

SPAN = 3.5  # seconds over which the closes of each half are spread
HANG = 30   # seconds after which a game that has not ended counts as hung


def moments(closes):
    """(where, seconds) for each close: the first half after the window appeared, the rest
    after Enter was taken in the menu, each half spread evenly over SPAN seconds."""
    first = (closes + 1) // 2
    spread = lambda n: [SPAN * i / (n - 1) if n > 1 else 0.0 for i in range(n)]  # noqa: E731
    return [("window", t) for t in spread(first)] + [("round", t) for t in spread(closes - first)]


def close_once(s, where, delay):
    s.start_game()
    s.wait_window()
    if where == "round":
        s.poll("the menu (its 'cover')", lambda: any(x.name == "cover.wav" for x in s.new_sounds()), 240)
        s.key("Return", last=True)  # returns once the step that starts the round has read it
    time.sleep(delay)
    if not s.running():
        raise game_session.SessionError("the game ended before the close (exit code %s)" % s.game.returncode)
    return s.close_by_system(HANG)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--closes", type=int, default=40)
    ap.add_argument("--limit", type=float, default=1.0, help="longest close allowed, in seconds")
    ap.add_argument("--source", default=os.path.abspath(os.path.join(HERE, "..", "..")))
    ap.add_argument("--build", default=None, help="build folder (default SOURCE/build/win64)")
    ap.add_argument("--home", default=None, help="HOME for Wine (default: a new one with ALSA's null device)")
    ap.add_argument("--keep", default=None, help="keep the work folder (prefix, traces) here")
    args = ap.parse_args(argv)
    build = args.build or os.path.join(args.source, "build", "win64")

    home = args.home or tempfile.mkdtemp(prefix="zelmora-sound-home-")
    if not args.home:
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\n")
    os.environ["HOME"] = home

    say = lambda text: None  # noqa: E731  (the session's own messages)
    failures, times = [], []
    started = time.monotonic()
    try:
        with game_session.GameSession(args.source, build, work=args.keep, keep=bool(args.keep), log=say,
                                      wine_debug="-all,+mci") as s:
            s.start_display()
            s.make_prefix()
            plan = moments(args.closes)
            for number, (where, delay) in enumerate(plan, 1):
                label = "%s+%.2fs" % (where, delay)
                try:
                    status, seconds = close_once(s, where, delay)
                except game_session.SessionError as e:
                    s.stop_game()
                    failures.append("close %d (%s): did not get there: %s" % (number, label, e))
                    print("close %2d of %d  %-13s  FAILED: %s" % (number, len(plan), label, e), flush=True)
                    continue
                faults = []
                if status is None:
                    faults.append("HUNG (killed after %d s)" % HANG)
                elif status != 0:
                    faults.append("CRASHED" if status == 139 else "FAILED")
                if status is not None and seconds > args.limit:
                    faults.append("TOO SLOW")
                if s.music_left_open():
                    faults.append("MUSIC LEFT OPEN")
                verdict = ", ".join(faults) or "ok"
                if not faults:
                    times.append(seconds)
                else:
                    failures.append("close %d (%s): %s, status %s, %.3f s" % (number, label, verdict, status, seconds))
                print("close %2d of %d  %-13s  status %-4s  %.3f s  %s"
                      % (number, len(plan), label, status, seconds, verdict), flush=True)
    finally:
        if not args.home:
            shutil.rmtree(home, ignore_errors=True)
    took = time.monotonic() - started
    if times:
        print("close-test: %d of %d closes ended with status 0 within %.1f s (%.3f-%.3f s, %.0f s in all)"
              % (len(times), args.closes, args.limit, min(times), max(times), took))
    else:
        print("close-test: no close ended cleanly (%.0f s in all)" % took)
    for f in failures:
        print("close-test: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
