"""The program's end and a close through the system while music plays through the runtime's MCI
command, on a sound device (ALSA's null device, as the other sound tests have it): each must end
the process with exit code 0 and nothing streaming as it ends. A process that ends while a
device still streams can be brought down by a signal on the way out (Unix status 139, with
Windows exit code 0 all the same), so this runs host_end_child.exe under wine64 directly, where
that status is seen, each case on an X server and in a Wine prefix of its own.

  ends_sound_test.py --source SOURCE --build BUILD
"""

import argparse
import os
import sys

MUSIC = "data\\music\\winteryloop.mp3"

# The child's mode, and how often it runs: the program's own end with the music playing has gone
# down every time; a close has gone down about one time in three, so it runs several times.
CASES = [("music-end", 1), ("music-close", 3)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    args = parser.parse_args()
    sys.path.insert(0, os.path.join(args.source, "tools", "play"))
    from game_session import GameSession

    failures = []
    for mode, runs in CASES:
        for run in range(runs):
            with GameSession(args.source, args.build, log=lambda text: None) as session:
                session.exe = os.path.join(session.build, "bin", "host_end_child.exe")
                session.start(mode, MUSIC)
                status = session.wait_exit(300)
            what = "ended with %s" % status if status is not None else "did not end within 300 s"
            print("%s, run %d: %s" % (mode, run + 1, what))
            if status != 0:
                failures.append("%s run %d %s" % (mode, run + 1, what))
    if failures:
        print("FAIL: " + "; ".join(failures))
        return 1
    print("all ended with 0")
    return 0


if __name__ == "__main__":
    sys.exit(main())
