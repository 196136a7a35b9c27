#!/usr/bin/env python3
"""Start-up, idle CPU and peak memory of zelmora.exe beside the bare reference program.

Run by tools/bench.sh (which starts the private X server and the Wine prefix); usage:
    startup_idle.py BIN_DIR SOURCE_DIR [RUNS]

Start-up is the time from starting wine64 to the first menu frame on the screen. Frames are
seen through Wine's own trace of the WGL layer (channel "wgl", one line per buffer swap), each
line stamped here when it arrives, so no clock inside Wine is needed. The reference program
shows one frame: its first swap. The game runs with a mouser.dll script that presses Escape in
the first step of its main loop; it then shows, in this order, the loading screen's frames,
the menu's fade-in (20 frames), one frame of that step, and the fade-out (20 frames): the first
menu frame is the 41st swap from the end.

Idle: the game with a script that waits; from its first main-loop step on, once it has shown no
frame for a second (the menu's opening view movement is over), the CPU time of its process over
10 s (per cent of one core) and its peak resident memory (VmHWM); the same for the reference
program waiting in its message loop.
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from processes import descendant_named

FADE_FRAMES = 20          # frames of one panel transition in smooth mode (the default)
AFTER_FIRST_MENU = FADE_FRAMES + 1 + FADE_FRAMES
IDLE_SECONDS = 10.0
PAUSE = 2.0               # seconds between two starts
SETTLE = 1.0              # seconds without a frame after which a program counts as idle
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
SWAP = re.compile(r"wglSwapBuffers")

bin_dir, source_dir = sys.argv[1], sys.argv[2]
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5


def wine_env(trace):
    env = dict(os.environ)
    env.update(WINEDEBUG="-all,trace+wgl" if trace else "-all", WINEDLLOVERRIDES="mscoree,mshtml=",
               WINEARCH="win64", LC_ALL="C.UTF-8", LANG="C.UTF-8", TZ="UTC",
               WINESERVER="/usr/lib/wine/wineserver64")
    return env


def launch(program, args, env):
    return subprocess.Popen(["/usr/lib/wine/wine64", program] + args, cwd=source_dir, env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def swap_times(process, t0, timeout):
    """Arrival times (s after t0) of the swap lines of the process's trace, until it ends."""
    times = []
    timer = threading.Timer(timeout, process.kill)
    timer.start()
    for raw in process.stderr:
        if SWAP.search(raw.decode("latin-1")):
            times.append(time.monotonic() - t0)
    process.wait()
    timer.cancel()
    return times


def script_file(text):
    f = tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False, dir=os.environ.get("TMPDIR", "/tmp"))
    f.write(text)
    f.close()
    return f.name


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def reference_startup():
    env = wine_env(True)
    t0 = time.monotonic()
    p = launch(os.path.join(bin_dir, "bench_reference_startup.exe"), [], env)
    times = swap_times(p, t0, 60)
    return times[0] if times else None


def game_startup(script):
    env = wine_env(True)
    env["ZELMORA_MOUSER_SCRIPT"] = windows_path(script)
    t0 = time.monotonic()
    p = launch(os.path.join(bin_dir, "zelmora.exe"), [], env)
    times = swap_times(p, t0, 120)
    if len(times) <= AFTER_FIRST_MENU:
        return None, len(times)
    return times[len(times) - AFTER_FIRST_MENU - 1], len(times)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime, stime


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def idle(program, args, extra_env, ready):
    """After ready(), once the program has shown a frame and then none for SETTLE seconds (its
    opening animations are over): CPU per cent of one core over IDLE_SECONDS, frames shown in that time,
    peak KiB."""
    env = wine_env(True)
    env.update(extra_env)
    p = launch(program, args, env)
    swaps = []

    def watch():
        for raw in p.stderr:
            if SWAP.search(raw.decode("latin-1")):
                swaps.append(time.monotonic())

    threading.Thread(target=watch, daemon=True).start()
    try:
        deadline = time.monotonic() + 120
        while not ready() and time.monotonic() < deadline and p.poll() is None:
            time.sleep(0.05)
        ready_at = time.monotonic()
        while time.monotonic() < deadline and p.poll() is None and \
                (not swaps or time.monotonic() - swaps[-1] < SETTLE):
            time.sleep(0.05)
        pid = descendant_named(p.pid, os.path.basename(program))
        if pid is None or p.poll() is not None:
            return None, None, None
        shown = len(swaps)
        settled = (swaps[-1] - ready_at) if swaps and swaps[-1] > ready_at else 0.0
        c0, t0 = cpu_seconds(pid), time.monotonic()
        time.sleep(IDLE_SECONDS)
        c1, t1 = cpu_seconds(pid), time.monotonic()
        return 100.0 * (c1 - c0) / (t1 - t0), (len(swaps) - shown, settled), peak_kib(pid)
    finally:
        if p.poll() is None:
            p.kill()  # our own child, by its handle
        p.wait()


def main():
    escape = script_file("press ESCAPE\n")
    print(f"Start-up (launch of wine64 to the first frame on the screen; median of {runs}, alternating runs):")
    ref, game, counts = [], [], set()
    reference_startup()  # one run first, so both find the prefix and the files warm
    game_startup(escape)
    for _ in range(runs):
        # Each start on a calm machine: the last program's window takes a moment to go away.
        time.sleep(PAUSE)
        r = reference_startup()
        time.sleep(PAUSE)
        g, n = game_startup(escape)
        counts.add(n)
        if r is not None:
            ref.append(r)
        if g is not None:
            game.append(g)
    os.unlink(escape)
    if not ref or not game:
        print(f"  no figure: reference runs {len(ref)}, game runs {len(game)} (swaps seen: {sorted(counts)})")
    else:
        r, g = statistics.median(ref), statistics.median(game)
        print(f"  {'bare reference (window, WGL context, one cleared frame)':58s} {r * 1000:8.0f} ms"
              f"   (runs: {', '.join(f'{x * 1000:.0f}' for x in ref)})")
        print(f"  {'zelmora.exe to its first menu frame':58s} {g * 1000:8.0f} ms"
              f"   (runs: {', '.join(f'{x * 1000:.0f}' for x in game)})")
        print(f"  {'ratio':58s} {g / r:8.2f}    (target at most 2.5; frames shown per game run: "
              f"{', '.join(str(c) for c in sorted(counts))})")

    print(f"Idle ({IDLE_SECONDS:.0f} s, from the first second without a frame after the first main-loop step):")
    waiting = script_file("wait 1\nwait 100000\n")
    log = tempfile.NamedTemporaryFile(suffix=".log", delete=False).name
    os.unlink(log)

    def game_ready():
        try:
            with open(log, encoding="latin-1") as f:
                return "step 1\t" in f.read()
        except OSError:
            return False

    cpu, frames, peak = idle(os.path.join(bin_dir, "zelmora.exe"), [],
                     {"ZELMORA_MOUSER_SCRIPT": windows_path(waiting), "ZELMORA_MOUSER_LOG": windows_path(log)},
                     game_ready)
    ref_cpu, _, ref_peak = idle(os.path.join(bin_dir, "bench_reference_startup.exe"), ["idle", "30"], {},
                             lambda: True)
    for f in (waiting, log):
        if os.path.exists(f):
            os.unlink(f)
    if cpu is None:
        print("  no figure: the game did not reach its main loop")
        return
    print(f"  {'zelmora.exe, idle menu: CPU':58s} {cpu:7.1f} % of one core   (target at most 15 %; "
          f"frames shown meanwhile: {frames[0]})")
    print(f"  {'  last frame of the opening, after the first main-loop step':58s} {frames[1]:7.1f} s")
    print(f"  {'zelmora.exe, peak memory after start (VmHWM)':58s} {peak / 1024:7.1f} MiB")
    if ref_cpu is None:
        print("  no reference figures: the reference program ended early")
        return
    print(f"  {'bare reference, waiting in its message loop: CPU':58s} {ref_cpu:7.1f} % of one core")
    print(f"  {'bare reference, peak memory (VmHWM)':58s} {ref_peak / 1024:7.1f} MiB   "
          f"(ratio {peak / ref_peak:.2f})")


main()
