"""One run of the real zelmora.exe under Wine on an X server of its own.

The session starts a private Xvfb server, makes a throw-away Wine prefix (so the game starts
with no stored settings and its registry can be read afterwards), runs the game from the
source folder (where data/ is) with ProSpeed.dll's call log switched on, and offers what a
person at the screen has: the mouse and the keyboard (xdotool: real X input, which reaches
the game through mouser.dll's hooks), the picture (screenshots) and the sounds (the lines of
the call log, one per effect played).
"""

import io
import os
import shutil
import subprocess
import tempfile
import time

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver64"


class SessionError(Exception):
    pass


class Sound:
    """One effect played: its file name ("click.wav" ...) and the log's tick."""

    def __init__(self, tick, name):
        self.tick, self.name = tick, name

    def __repr__(self):
        return self.name


class GameSession:
    def __init__(self, source, build, screen=(1280, 720), work=None, keep=False, log=print):
        self.source = os.path.abspath(source)
        self.build = os.path.abspath(build)
        self.exe = os.path.join(self.build, "bin", "zelmora.exe")
        self.tools = os.path.join(self.source, "tools")
        self.width, self.height = screen
        self.keep = keep
        self.say = log
        self.work = work or tempfile.mkdtemp(prefix="zelmora-play-")
        os.makedirs(self.work, exist_ok=True)
        self.prefix = os.path.join(self.work, "prefix")
        self.sound_log = os.path.join(self.work, "prospeed.log")
        self.display = None
        self._xvfb_pid = None
        self.game = None
        self.exit_code = None
        self._sounds_seen = 0
        self.started_at = time.monotonic()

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
        if not os.path.isfile(self.exe):
            raise SessionError("no game at " + self.exe)
        env = self._env()
        env["ZELMORA_PROSPEED_LOG"] = self.sound_log
        # The server lingers one second after the game (then writes the registry and ends).
        subprocess.Popen([WINESERVER, "-p1"], env=env, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).wait()
        self._game_out = open(os.path.join(self.work, "game.out"), "wb")
        self.game = subprocess.Popen([WINE, self.exe, *args], cwd=self.source, env=env,
                                     stdin=subprocess.DEVNULL, stdout=self._game_out,
                                     stderr=subprocess.STDOUT)
        self.say("game started (pid %d) on %s" % (self.game.pid, self.display))

    def start(self, *args):
        self.start_display()
        self.make_prefix()
        self.start_game(*args)
        return self

    def wait_exit(self, timeout):
        try:
            self.exit_code = self.game.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None
        subprocess.run([WINESERVER, "-w"], env=self._env(), timeout=120)
        return self.exit_code

    def running(self):
        return self.game is not None and self.game.poll() is None

    def stop(self):
        if self.game is not None and self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        if self.display is not None and os.path.isdir(self.prefix):
            subprocess.run([WINESERVER, "-k"], env=self._env(), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        if self._xvfb_pid is not None:
            try:
                os.kill(self._xvfb_pid, 15)
            except ProcessLookupError:
                pass
            self._xvfb_pid = None
        if not self.keep:
            shutil.rmtree(self.work, ignore_errors=True)

    # ---- what a person does ----

    def _xdotool(self, *args):
        r = subprocess.run(["xdotool", *map(str, args)], env=dict(os.environ, DISPLAY=self.display),
                           capture_output=True, text=True, timeout=30)
        return r.stdout.strip() if r.returncode == 0 else None

    def wait_window(self, title="Zelmora", timeout=180):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if not self.running():
                raise SessionError("the game ended before its window showed (exit code %s)" % self.game.returncode)
            found = self._xdotool("search", "--onlyvisible", "--name", "^%s$" % title)
            if found:
                return found.split()[0]
            time.sleep(0.5)
        raise SessionError("no window '%s' after %d s" % (title, timeout))

    def move(self, x, y):
        # No "--sync": xdotool then waits for a motion event, which never comes when the
        # pointer is already there.
        self._xdotool("mousemove", int(round(x)), int(round(y)))

    def click(self, x, y, button=1):
        """Moves the pointer there, lets the game see it rest, then presses and releases."""
        self.move(x, y)
        time.sleep(0.15)
        self._xdotool("mousedown", button)
        time.sleep(0.08)
        self._xdotool("mouseup", button)

    def key(self, name):
        self._xdotool("key", name)

    def screenshot(self, path=None):
        from PIL import Image
        png = subprocess.run(["import", "-display", self.display, "-window", "root", "png:-"],
                             capture_output=True, timeout=60).stdout
        image = Image.open(io.BytesIO(png)).convert("RGB")
        if path:
            image.save(path)
        return image

    # ---- what a person hears ----

    def sound_calls(self):
        """Every line of ProSpeed.dll's sound calls so far, split into fields (tick first)."""
        try:
            with open(self.sound_log, "r", encoding="latin-1") as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return []
        return [l.split("\t") for l in lines if len(l.split("\t")) > 1 and l.split("\t")[1].startswith("DSound")]

    def sounds(self):
        """The effects played so far, in order."""
        out = []
        for f in self.sound_calls():
            if f[1] == "DSoundPlay" and len(f) > 5:
                out.append(Sound(int(f[0]), f[5].split("\\")[-1]))
        return out

    def new_sounds(self):
        """Effects played since the last call."""
        all_sounds = self.sounds()
        fresh = all_sounds[self._sounds_seen:]
        self._sounds_seen = len(all_sounds)
        return fresh

    def wait_sound(self, names, timeout, poll=0.1):
        """Waits until one of `names` is played (since the last look); returns the effects
        heard meanwhile (the last one the match) or None after the timeout."""
        heard = []
        end = time.monotonic() + timeout
        while True:
            for s in self.new_sounds():
                heard.append(s)
                if s.name in names:
                    return heard
            if time.monotonic() >= end or not self.running():
                return None if not heard else (heard if heard[-1].name in names else None)
            time.sleep(poll)

    # ---- afterwards ----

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
