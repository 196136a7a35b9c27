"""One run of the real zelmora.exe under Wine on an X server of its own.

The session starts a private Xvfb server, makes a throw-away Wine prefix (so the game starts
with no stored settings and its registry can be read afterwards), runs the game from the
source folder (where data/ is) with ProSpeed.dll's call log switched on, and offers what a
person at the screen has: the mouse and the keyboard (xdotool: real X input, which reaches
the game through mouser.dll's hooks), the picture (screenshots) and the sounds (the lines of
the call log, one per effect played).

Each input waits until the game has taken it, as a person feels a game take a click however
slowly it runs: mouser.dll's trace (ZELMORA_MOUSER_LOG) says in which step of its main loop
the game first read the pointer at a place, a button or key down, its up, a wheel turn. A
press is held until a step has read it down; a click returns once a step has read its up, so
the step that read the press has ended and every effect of it is in the sound log. Nothing
depends on how long a step takes.
"""

import io
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver64"

# How long an input may wait for the game's next step: only a game that hangs takes so long
# (a step takes seconds at worst on a busy machine; one that holds a transition, a few more).
STEP_TIMEOUT = 300

# mouser.dll's names of the buttons and keys the player uses (xdotool's button numbers, key names).
BUTTON_NAMES = {1: "LBUTTON", 2: "MBUTTON", 3: "RBUTTON"}
KEY_NAMES = {"Return": "RETURN", "Escape": "ESCAPE", "space": "SPACE"}


# A command string in a trace line of Wine's mci channel (quotes inside it escaped).
MCI_COMMAND = re.compile(r'trace:mci:mciSendStringW \(L"((?:[^"\\]|\\.)*)"')


class SessionError(Exception):
    pass


class Sound:
    """One effect played: its file name ("click.wav" ...) and the log's tick."""

    def __init__(self, tick, name):
        self.tick, self.name = tick, name

    def __repr__(self):
        return self.name


class GameSession:
    def __init__(self, source, build, screen=(1280, 720), work=None, keep=False, log=print, wine_debug="-all"):
        self.source = os.path.abspath(source)
        self.build = os.path.abspath(build)
        self.exe = os.path.join(self.build, "bin", "zelmora.exe")
        self.tools = os.path.join(self.source, "tools")
        self.width, self.height = screen
        self.keep = keep
        self.say = log
        self.wine_debug = wine_debug  # the game's WINEDEBUG: its channels go to wine_output()
        self.work = work or tempfile.mkdtemp(prefix="zelmora-play-")
        os.makedirs(self.work, exist_ok=True)
        self.prefix = os.path.join(self.work, "prefix")
        self.sound_log = os.path.join(self.work, "prospeed.log")
        self.input_log = os.path.join(self.work, "mouser.log")
        self.taken = []            # (step, what) of mouser.dll's trace, in order
        self.step_ticks = {}       # step -> the game's tick count when the trace first names it
        self.pointer_seen = None   # where the game's last step that saw it move read the pointer
        self._input_log_read = 0   # bytes of the trace read so far
        self.display = None
        self._xvfb_pid = None
        self.game = None
        self.exit_code = None
        self._sounds_seen = 0
        self._watcher = None       # the exit keeper watching the game from the Windows side
        self._exit_file = None

    # ---- life cycle ----

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    def _env(self):
        env = dict(os.environ)
        env.update({
            "WINEPREFIX": self.prefix, "WINEDEBUG": "-all", "WINEARCH": "win64",
            "WINEDLLOVERRIDES": "mscoree,mshtml=", "WINESERVER": WINESERVER,
            "LC_ALL": "C.UTF-8", "LANG": "C.UTF-8", "TZ": "UTC", "DISPLAY": self.display,
        })
        env.pop("ZELMORA_MOUSER_SCRIPT", None)  # real input only
        return env

    def start_display(self):
        env = dict(os.environ, ZELMORA_SCREEN="%dx%dx24" % (self.width, self.height))
        out = subprocess.run([os.path.join(self.tools, "xvfb-ctl"), "start-private"], env=env,
                             capture_output=True, text=True, timeout=60)
        if out.returncode != 0 or not out.stdout.strip():
            raise SessionError("Xvfb did not start: " + out.stderr.strip())
        pid, self.display = out.stdout.split()
        self._xvfb_pid = int(pid)

    def make_prefix(self):
        # A copy of the build folder's booted template prefix (tools/wine-run): far quicker
        # than booting one.
        t = time.monotonic()
        subprocess.run([os.path.join(self.tools, "wine-run"), "--new-prefix", self.build, self.prefix],
                       env=self._env(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True,
                       timeout=600)
        self.say("prefix ready in %.1f s" % (time.monotonic() - t))

    def start_game(self, *args):
        """Starts the game; again once it has ended, in the same prefix and on the same display,
        with its traces begun anew."""
        if not os.path.isfile(self.exe):
            raise SessionError("no game at " + self.exe)
        for trace in (self.sound_log, self.input_log):
            if os.path.exists(trace):
                os.remove(trace)
        self.taken, self.step_ticks, self.pointer_seen = [], {}, None
        self._input_log_read = self._sounds_seen = 0
        self.exit_code = None
        env = self._env()
        env["ZELMORA_PROSPEED_LOG"] = self.sound_log
        env["ZELMORA_MOUSER_LOG"] = self.input_log
        env["WINEDEBUG"] = self.wine_debug
        # The server lingers one second after the game (then writes the registry and ends).
        subprocess.Popen([WINESERVER, "-p1"], env=env, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).wait()
        self._game_out = open(os.path.join(self.work, "game.out"), "wb")
        self.game = subprocess.Popen([WINE, self.exe, *args], cwd=self.source, env=env,
                                     stdin=subprocess.DEVNULL, stdout=self._game_out,
                                     stderr=subprocess.STDOUT)
        self.say("game started (pid %d) on %s" % (self.game.pid, self.display))
        self._watch_exit()

    def _watch_exit(self):
        """Starts the build's exit keeper in the game's prefix, watching the game from the
        Windows side, and waits until it holds the game's process: the game runs straight under
        wine64, so that a crash of its Unix side shows in its Unix exit status, but Wine kills
        (SIGKILL) a process whose Unix side is still there a second after its Windows side
        ended, as a busy machine can make it, and then only the keeper has its exit code."""
        self._watcher = None
        keeper = os.path.join(self.build, "bin", "zelmora_exit_keeper.exe")
        code_file = os.path.join(self.work, "exit-code")
        if os.path.exists(code_file):
            os.remove(code_file)
        env = dict(self._env(), WINEDEBUG="-all")
        watcher = subprocess.Popen([WINE, keeper, "--watch", os.path.basename(self.exe),
                                    "Z:" + os.path.abspath(code_file).replace("/", "\\")],
                                   env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL)
        end = time.monotonic() + STEP_TIMEOUT
        while self.game.poll() is None and time.monotonic() < end:
            if select.select([watcher.stdout], [], [], 0.1)[0]:
                if watcher.stdout.readline().strip() == b"watching":
                    self._watcher, self._exit_file = watcher, code_file
                    return
                break  # the keeper found no game and ended
        # The game ended first (its Unix status tells) or the keeper could not watch it.
        watcher.kill()
        watcher.wait()
        if self.game.poll() is None:
            raise SessionError("the exit keeper could not watch the game")

    def _exit_status(self):
        """The game's end as a shell shows it: its exit code, or 128 + n after signal n (139 is
        a crash). A SIGKILL this session did not send is Wine's, after the game's Windows side
        had ended: its exit code is then the one the exit keeper read there."""
        code = self.game.returncode
        if code == -signal.SIGKILL and self._watcher is not None:
            try:
                self._watcher.wait(timeout=60)
                with open(self._exit_file) as f:
                    windows = int(f.read().strip())
            except (subprocess.TimeoutExpired, OSError, ValueError):
                windows = None
            if windows is not None:
                self.say("Wine killed the game's Unix side a second after its Windows side had ended "
                         "(exit code %d)" % windows)
                return windows
        return 128 - code if code < 0 else code

    def _stop_watcher(self, timeout=60):
        """Waits until the exit keeper has ended (it ends with the game), at most `timeout` s."""
        if self._watcher is not None:
            try:
                self._watcher.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                self._watcher.kill()
                self._watcher.wait()
            self._watcher.stdout.close()
            self._watcher = None

    def start(self, *args):
        self.start_display()
        self.make_prefix()
        self.start_game(*args)
        return self

    def wait_exit(self, timeout):
        try:
            self.game.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None
        self.exit_code = self._exit_status()
        self._stop_watcher()
        subprocess.run([WINESERVER, "-w"], env=self._env(), timeout=120)
        return self.exit_code

    def running(self):
        return self.game is not None and self.game.poll() is None

    def stop_game(self):
        """Ends the game if it still runs, and every other process of its prefix."""
        if self.game is not None and self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        self._stop_watcher(timeout=5)
        if self.display is not None and os.path.isdir(self.prefix):
            subprocess.run([WINESERVER, "-k"], env=self._env(), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)

    def stop(self):
        self.stop_game()
        if self._xvfb_pid is not None:
            try:
                os.kill(self._xvfb_pid, 15)
            except ProcessLookupError:
                pass
            self._xvfb_pid = None
        if not self.keep:
            shutil.rmtree(self.work, ignore_errors=True)

    def poll(self, what, test, timeout, every=0.1, required=True):
        """Calls test() every `every` seconds until it gives something true, and gives that back.
        Raises SessionError naming `what` when the game ends first, and when `timeout` seconds
        pass, unless the state is not `required`: then it gives None (the caller says why)."""
        end = time.monotonic() + timeout
        while True:
            got = test()
            if got:
                return got
            if not self.running():
                raise SessionError("the game ended (exit code %s) while waiting for %s"
                                   % (self.game.returncode if self.game else None, what))
            if time.monotonic() >= end:
                if not required:
                    return None
                raise SessionError("%s: not seen within %d s" % (what, timeout))
            time.sleep(every)

    # ---- what the game has taken (mouser.dll's trace of its steps) ----

    def _read_input_log(self):
        """Takes the new whole lines of the trace: "<tick>\tstep <n>\t<what>"."""
        try:
            with open(self.input_log, "rb") as f:
                f.seek(self._input_log_read)
                data = f.read()
        except FileNotFoundError:
            return
        whole = data.rfind(b"\n") + 1
        self._input_log_read += whole
        for line in data[:whole].decode("latin-1").splitlines():
            fields = line.split("\t")
            if len(fields) != 3 or not fields[1].startswith("step "):
                continue
            step = int(fields[1][5:])
            self.taken.append((step, fields[2]))
            self.step_ticks.setdefault(step, int(fields[0]))
            if fields[2].startswith("move "):
                self.pointer_seen = tuple(int(v) for v in fields[2].split()[1:3])

    def _mark(self):
        self._read_input_log()
        return len(self.taken)

    def _wait_taken(self, what, since, timeout=STEP_TIMEOUT):
        """Waits until a step after trace entry `since` shows `what` ("down LBUTTON", "wheel
        120"...); gives that step's number."""
        def seen():
            self._read_input_log()
            return next((step for step, w in self.taken[since:] if w == what), None)
        return self.poll("the game's step that takes '%s'" % what, seen, timeout)

    def _last_step(self):
        self._read_input_log()
        return self.taken[-1][0] if self.taken else 0

    # ---- what a person does ----

    def _xdotool(self, *args):
        r = subprocess.run(["xdotool", *map(str, args)], env=dict(os.environ, DISPLAY=self.display),
                           capture_output=True, text=True, timeout=30)
        return r.stdout.strip() if r.returncode == 0 else None

    def wait_window(self, title="Zelmora", timeout=180):
        """Waits until the game's window shows; gives its X window id."""
        found = self.poll("its window '%s'" % title,
                          lambda: self._xdotool("search", "--onlyvisible", "--name", "^%s$" % title),
                          timeout, every=0.5)
        return found.split()[0]

    def move(self, x, y):
        """Moves the pointer there and waits until a step of the game has read it there."""
        x, y = int(round(x)), int(round(y))
        # No "--sync": xdotool then waits for a motion event, which never comes when the
        # pointer is already there.
        self._xdotool("mousemove", x, y)

        def there():
            self._read_input_log()
            return self.pointer_seen == (x, y)
        self.poll("the game's step that reads the pointer at %d,%d" % (x, y), there, STEP_TIMEOUT)

    def next_step(self):
        """Waits until the game has begun a step after the last one it has been seen to take
        (the pointer one pixel aside and back, each read by a step); gives its number."""
        self._read_input_log()
        if self.pointer_seen is None:  # no step has read the pointer yet
            self.move(self.width // 2, self.height // 2)
        x, y = self.pointer_seen
        self.move(x + 1 if x < self.width - 1 else x - 1, y)
        self.move(x, y)
        return self._last_step()

    def steps(self, count):
        """Waits until the game has taken `count` more steps of its main loop (counted with
        next_step): what moves by steps (a card turns in 60) has moved that far."""
        first = self.next_step()
        self.poll("%d steps of the game" % count, lambda: self.next_step() >= first + count, STEP_TIMEOUT,
                  every=0)

    def until_step(self, step):
        """Waits until the game has begun step `step` of its main loop or a later one (counted
        with next_step); gives the step seen. An input given after it is read in a later step."""
        seen = self._last_step()
        if seen >= step:
            return seen

        def reached():
            seen = self._last_step()
            if seen < step:
                seen = self.next_step()
            return seen if seen >= step else None
        return self.poll("step %d of the game" % step, reached, STEP_TIMEOUT, every=0)

    def step_after_tick(self, tick, timeout=STEP_TIMEOUT):
        """Waits until the game has begun a step after its tick count (GetTickCount, the clock of
        its timed holds; the trace and the sound log carry it) passed `tick`; gives that step.
        Whatever the game does after reading its input in that step or later sees the clock past
        `tick`."""
        def past():
            step = self.next_step()
            # Tick counts are 32 bits and wrap: compared by their difference.
            return step if 0 < (self.step_ticks[step] - tick) % 2**32 < 2**31 else None
        return self.poll("a step of the game after its tick %d" % tick, past, timeout, every=0.05)

    def tick_of(self, step):
        """The game's tick count when step `step` (one it has been seen to begin) read its input:
        after everything the steps before it did, before the step acts on that input."""
        self._read_input_log()
        return self.step_ticks[step]

    def _press(self, down, up, name, last=False):
        """Holds a button or key down until a step of the game has read it down, then lets it
        go and waits until a step has read it up. Gives the step that read it down: the step in
        which the game acts on the press. `last`: the game ends with this press (then no step
        may read the up)."""
        since = self._mark()
        self._xdotool(*down)
        pressed = self._wait_taken("down " + name, since)
        since = self._mark()
        self._xdotool(*up)
        if not last:
            self._wait_taken("up " + name, since)
        return pressed

    def click(self, x, y, button=1, last=False):
        """Moves the pointer there and clicks once the game has read it there; returns when the
        game has taken the click (all its effects are heard by then) and gives the step that
        read the press down. `last`: the click that ends the game."""
        self.move(x, y)
        return self._press(("mousedown", button), ("mouseup", button), BUTTON_NAMES[button], last)

    def quick_click(self, x, y, button=1):
        """Moves the pointer there and clicks in one quick gesture, with no pause for the game
        between the move, the press and the release (as a fast hand or a remote desktop gives
        them); returns once a step of the game has read the press down."""
        since = self._mark()
        self._xdotool("mousemove", int(round(x)), int(round(y)), "click", button)
        return self._wait_taken("down " + BUTTON_NAMES[button], since)

    def key(self, name, last=False):
        """A key press (xdotool's key name), taken by the game as a click is; gives the step that
        read it down. `last`: the key that ends the game, or leaves its steps for a while (a
        transition): returns once a step has read it down."""
        return self._press(("keydown", name), ("keyup", name), KEY_NAMES[name], last)

    def wheel(self, notches):
        """Turns the wheel one notch at a time (forward for notches above 0), each read by a
        step of its own."""
        for _ in range(abs(notches)):
            since = self._mark()
            self._xdotool("click", 4 if notches > 0 else 5)
            self._wait_taken("wheel %d" % (120 if notches > 0 else -120), since)

    def drag(self, start, end, button=3, moves=10):
        """Presses the button at `start`, moves to `end` in `moves` steps and lets go once a step
        has read the pointer at `end` with the button down."""
        self.move(*start)
        since = self._mark()
        self._xdotool("mousedown", button)
        self._wait_taken("down " + BUTTON_NAMES[button], since)
        for i in range(1, moves):
            self._xdotool("mousemove", int(round(start[0] + (end[0] - start[0]) * i / moves)),
                          int(round(start[1] + (end[1] - start[1]) * i / moves)))
        self.move(*end)
        since = self._mark()
        self._xdotool("mouseup", button)
        self._wait_taken("up " + BUTTON_NAMES[button], since)

    def close_by_system(self, timeout=30):
        """Alt+F4 as a person types it, taken by the window in front (the game's: there is no
        window manager); waits until the game's process has ended. Gives (status, seconds): the
        process's Unix exit status as a shell shows it (128 + n after signal n, so 139 is a
        crash; a parent inside Wine would see exit code 0 either way), and the time from the
        moment the keys were down to the process's end; (None, seconds) when it still ran after
        `timeout` seconds (it is then killed)."""
        ended = os.pidfd_open(self.game.pid)
        try:
            self._xdotool("keydown", "alt+F4")
            sent = time.monotonic()
            select.select([ended], [], [], timeout)
            seconds = time.monotonic() - sent
        finally:
            os.close(ended)
        self._xdotool("keyup", "alt+F4")
        if self.game.poll() is None:
            self.game.kill()
            self.game.wait()
            status = None
        else:
            status = self._exit_status()
        self.exit_code = status
        self._stop_watcher()
        subprocess.run([WINESERVER, "-w"], env=self._env(), timeout=120)
        return status, seconds

    def screenshot(self, path=None):
        from PIL import Image
        png = subprocess.run(["import", "-display", self.display, "-window", "root", "png:-"],
                             capture_output=True, timeout=60).stdout
        image = Image.open(io.BytesIO(png)).convert("RGB")
        if path:
            image.save(path)
        return image

    # ---- what a person hears ----

    def call_log(self):
        """Every line of ProSpeed.dll's call log so far (sound calls and picture imports), split
        into fields (tick first)."""
        try:
            with open(self.sound_log, "r", encoding="latin-1") as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return []
        return [l.split("\t") for l in lines if len(l.split("\t")) > 1]

    def sound_calls(self):
        """Every line of ProSpeed.dll's sound calls so far, split into fields (tick first)."""
        return [f for f in self.call_log() if f[1].startswith("DSound")]

    def input_trace(self):
        """What the game's steps have taken so far: (step, what) from mouser.dll's trace."""
        self._read_input_log()
        return list(self.taken)

    def new_sounds(self):
        """The effects played since the last call, in order."""
        played = [Sound(int(f[0]), f[5].split("\\")[-1]) for f in self.sound_calls()
                  if f[1] == "DSoundPlay" and len(f) > 5]
        fresh = played[self._sounds_seen:]
        self._sounds_seen = len(played)
        return fresh

    # ---- afterwards ----

    def wine_output(self):
        """What the game's run printed, Wine's debug channels among it (see wine_debug)."""
        with open(os.path.join(self.work, "game.out"), "r", encoding="latin-1") as f:
            return f.read()

    def mci_commands(self):
        """The MCI command strings the game sent, in order, as Wine's mci channel traced them
        (wine_debug "-all,+mci")."""
        return [re.sub(r"\\(.)", r"\1", c) for c in MCI_COMMAND.findall(self.wine_output())]

    def music_left_open(self):
        """The music's last open command, if no close of it (or of every device) followed it
        among the MCI commands; else None. A device that still streams while the process ends
        can bring the process down: every end of the game closes it first."""
        opened = None
        for command in self.mci_commands():
            words = command.lower().split()
            if words[:1] == ["open"] and words[-2:] == ["alias", "mp3"]:
                opened = command
            elif words[:1] == ["close"] and words[1:2] in (["mp3"], ["all"]):
                opened = None
        return opened

    def registry_values(self, key="Software\\\\Ostrevan\\\\Zelmora"):
        """The string values of a key of HKEY_CURRENT_USER, read from the prefix's user.reg
        (the Wine server writes it when it ends)."""
        values, inside = {}, False
        path = os.path.join(self.prefix, "user.reg")
        with open(path, "r", encoding="latin-1") as f:
            for line in f:
                line = line.rstrip("\n")
                if line.startswith("["):
                    inside = line.split("]")[0][1:].lower() == key.lower()
                    continue
                if inside and line.startswith('"') and "=" in line:
                    name, value = line.split("=", 1)
                    values[name.strip('"')] = value.strip('"')
        return values
