#!/usr/bin/env python3
"""Soak: the resident memory of zelmora.exe while it draws frames for minutes.

Run by tools/bench.sh (which starts the private X server and the Wine prefix); usage:
    soak.py BIN_DIR SOURCE_DIR [MINUTES]     (default 10; fractions such as 0.5 work)

The real game runs with the sound device as players have it (Wine's HOME holds an .asoundrc
that makes ALSA's null device the default, as cmake/ZelmoraSound.cmake does for the sound
tests) and a mouser.dll input script: a round is started from the menu with Enter, then the
view is turned left and right with the arrow keys held (a frame every step) while the pointer
moves to another place over the cards in every step (a hover pick pass every fourth step).
Frames are counted from Wine's trace of the WGL layer (one line per buffer swap), the steps from
mouser.dll's trace; the resident memory (VmRSS) of the game's process is read from /proc
every second. Printed: the memory at the first frame of the round, after each thousand frames,
after the first minute and at the end; the growth after the first minute (per minute, per
thousand frames) and per pick pass (the growth after the first minute divided by the passes
run in that time: an upper bound, since the frames drawn meanwhile are charged to it too).
When the time is up the game is ended with its Wine server.
"""
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

from processes import descendant_named

SWAP = re.compile(rb"wglSwapBuffers")
STEP = re.compile(rb"\tstep (\d+)\t")
STEPS_PER_SECOND = 100     # more than the game makes (one step per 15 ms at best): the script never runs out
HOVER_EVERY = 4            # the game's hover pass: every fourth step while the pointer moves
TURN_STEPS = 150           # steps an arrow key is held before the other one

bin_dir, source_dir = sys.argv[1], sys.argv[2]
minutes = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
seconds = minutes * 60


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def resident_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def script_text(width, height, steps):
    """Menu, Enter, then the view turned with the arrows held while the pointer moves every step
    among points over the middle of the table."""
    points = [(width * (30 + 8 * i) // 100, height * (35 + 10 * j) // 100) for j in range(4) for i in range(6)]
    lines = ["wait 120", "press RETURN", "wait 150"]
    key = "LEFT"
    lines.append("down " + key)
    for step in range(steps):
        if step > 0 and step % TURN_STEPS == 0:
            lines.append("up " + key)
            key = "RIGHT" if key == "LEFT" else "LEFT"
            lines.append("down " + key)
        x, y = points[step % len(points)]
        lines.append("move %d %d" % (x, y))
        lines.append("wait 1")
    return "\n".join(lines) + "\n"


def screen_size():
    size = os.environ.get("ZELMORA_SCREEN", "1280x720x24").split("x")
    return int(size[0]), int(size[1])


def main():
    work = tempfile.mkdtemp(prefix="zelmora-soak-")
    home = os.path.join(work, "home")
    os.makedirs(home)
    with open(os.path.join(home, ".asoundrc"), "w") as f:
        f.write("pcm.!default { type null }\n")
    width, height = screen_size()
    script = os.path.join(work, "soak.txt")
    with open(script, "w") as f:
        f.write(script_text(width, height, int(seconds * STEPS_PER_SECOND) + 2000))
    trace = os.path.join(work, "mouser.log")

    env = dict(os.environ)
    env.update(WINEDEBUG="-all,trace+wgl", WINEDLLOVERRIDES="mscoree,mshtml=", WINEARCH="win64",
               LC_ALL="C.UTF-8", LANG="C.UTF-8", TZ="UTC", WINESERVER="/usr/lib/wine/wineserver64",
               HOME=home, ZELMORA_MOUSER_SCRIPT=windows_path(script), ZELMORA_MOUSER_LOG=windows_path(trace))
    game = subprocess.Popen(["/usr/lib/wine/wine64", os.path.join(bin_dir, "zelmora.exe")], cwd=source_dir,
                            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    frames = [0]

    def count_frames():
        for raw in game.stderr:
            if SWAP.search(raw):
                frames[0] += 1

    threading.Thread(target=count_frames, daemon=True).start()

    def last_step():
        try:
            with open(trace, "rb") as f:
                f.seek(max(0, os.path.getsize(trace) - 4096))
                found = STEP.findall(f.read())
            return int(found[-1]) if found else 0
        except OSError:
            return 0

    print("Soak: zelmora.exe drawing a round's frames for %.1f min, the view turning, the pointer moving every "
          "step (a hover pick every %d steps), sound device: ALSA's null device; %dx%d" %
          (minutes, HOVER_EVERY, width, height))
    pid = None
    deadline = time.monotonic() + 180
    start = None   # (time, frames, steps, KiB) at the round's first frame
    while time.monotonic() < deadline and game.poll() is None:
        pid = pid or descendant_named(game.pid, "zelmora.exe")
        if pid and last_step() > 130:  # Enter taken: the round's transition and frames follow
            break
        time.sleep(0.2)
    if pid is None or game.poll() is not None:
        print("  the game did not reach its main loop (exit code %s)" % game.poll())
        return 1
    frames_at_enter = frames[0]
    while game.poll() is None and last_step() < 300:  # the round on the screen (step 270 of the script)
        time.sleep(0.2)
    start = (time.monotonic(), frames[0], last_step(), resident_kib(pid))
    print("  start (round on the screen; %d frames drawn before, %d of them since Enter): %.1f MiB" %
          (start[1], start[1] - frames_at_enter, start[3] / 1024))
    after_minute = None
    next_thousand = (start[1] // 1000 + 1) * 1000
    samples = []
    while game.poll() is None and time.monotonic() - start[0] < seconds:
        time.sleep(1)
        now, kib, f = time.monotonic(), resident_kib(pid), frames[0]
        if kib is None:
            break
        samples.append((now - start[0], f, kib))
        while f >= next_thousand:
            print("  %6d frames  %5.1f min  %7.1f MiB" % (next_thousand, (now - start[0]) / 60, kib / 1024))
            sys.stdout.flush()
            next_thousand += 1000
        if after_minute is None and now - start[0] >= 60:
            after_minute = (now, f, last_step(), kib)
            print("  after the first minute: %d frames, %.1f MiB" % (f - start[1], kib / 1024))
    end = (time.monotonic(), frames[0], last_step(), resident_kib(pid))
    ended_early = game.poll() is not None
    subprocess.run(["/usr/lib/wine/wineserver64", "-k"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    game.wait()
    if ended_early or end[3] is None:
        print("  the game ended early (exit code %s)" % game.returncode)
        return 1
    print("  end: %.1f min, %d frames, %d steps, %.1f MiB (peak of the samples %.1f MiB)" %
          ((end[0] - start[0]) / 60, end[1] - start[1], end[2] - start[2], end[3] / 1024,
           max(s[2] for s in samples) / 1024))
    base = after_minute or start
    label = "after the first minute" if after_minute else "from the start (the run was not longer than a minute)"
    span_min = (end[0] - base[0]) / 60
    grown = end[3] - base[3]
    frames_run = end[1] - base[1]
    passes = (end[2] - base[2]) // HOVER_EVERY
    print("  growth %s: %+.1f MiB over %.1f min (%+.2f MiB a minute), %d frames (%+.0f KiB a thousand frames), "
          "about %d hover pick passes (%+.0f bytes a pass, frames included)" %
          (label, grown / 1024, span_min, grown / 1024 / span_min if span_min > 0 else 0, frames_run,
           grown * 1000 / frames_run if frames_run else 0, passes, grown * 1024 / passes if passes else 0))
    return 0


if __name__ == "__main__":
    sys.exit(main())
