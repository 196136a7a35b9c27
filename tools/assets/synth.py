# Tiny numpy synthesiser for the game's sounds and music: instrument voices, circular mixing and reverb,
# and 16-bit PCM WAV output. Everything is computed at 44.1 kHz in floating point.
import math
import wave

import numpy as np

RATE = 44100


def note_freq(name):
    """'A4', 'F#5', 'Bb3' -> frequency in Hz (equal temperament, A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    n = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        n += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        n -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((n + 12 * (octave - 4)) / 12)


def t_axis(dur):
    return np.arange(int(dur * RATE)) / RATE


def env_ar(t, attack, decay):
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    return a * np.exp(-t / decay)


def fade_tail(x, ms=8):
    n = min(len(x), int(RATE * ms / 1000))
    if n > 0:
        x[-n:] *= np.linspace(1, 0, n)
    return x


def bell(f, dur=2.5, vel=1.0, ratio=3.5, index=2.2, decay=0.9):
    t = t_axis(dur)
    mod = index * np.exp(-t / 0.35) * np.sin(2 * np.pi * f * ratio * t)
    x = np.sin(2 * np.pi * f * t + mod) * env_ar(t, 0.003, decay)
    x += 0.25 * np.sin(2 * np.pi * 2 * f * t) * env_ar(t, 0.003, decay * 0.4)
    return fade_tail(x * vel)


def music_box(f, dur=2.0, vel=1.0):
    t = t_axis(dur)
    x = np.sin(2 * np.pi * f * t) * env_ar(t, 0.002, 0.7)
    x += 0.35 * np.sin(2 * np.pi * 2 * f * t) * env_ar(t, 0.002, 0.25)
    x += 0.15 * np.sin(2 * np.pi * 4.17 * f * t) * env_ar(t, 0.001, 0.08)
    return fade_tail(x * vel)


def pluck(f, dur=1.2, vel=1.0, bright=6):
    t = t_axis(dur)
    x = np.zeros_like(t)
    for n in range(1, bright + 1):
        x += np.sin(2 * np.pi * f * n * t) / n ** 1.6 * np.exp(-t * (2.2 + 1.8 * n))
    return fade_tail(x * env_ar(t, 0.004, 10.0) * vel)


def bass(f, dur=1.2, vel=1.0):
    t = t_axis(dur)
    x = np.sin(2 * np.pi * f * t) + 0.3 * np.sin(4 * np.pi * f * t) * np.exp(-t * 4)
    return fade_tail(x * env_ar(t, 0.006, 0.7) * vel)


def pad(freqs, dur, vel=1.0, attack=0.35, release=0.5, seed=0):
    """Soft string-like chord: detuned band-limited saws, slow attack, returned as (left, right)."""
    rng = np.random.default_rng(seed)
    t = t_axis(dur + release)
    env = np.clip(t / attack, 0, 1) * np.clip((dur + release - t) / release, 0, 1)
    out = []
    for side in (0, 1):
        x = np.zeros_like(t)
        for f in freqs:
            for det in (-0.004, 0.0, 0.004):
                ff = f * (1 + det + (0.0015 if side else -0.0015))
                ph = rng.random() * 2 * np.pi
                for n in range(1, 7):
                    x += np.sin(2 * np.pi * ff * n * t + ph * n) / n ** 1.8
        out.append(x * env * vel / (3 * len(freqs)))
    return out


def jingle(vel=1.0, seed=0, dur=0.25):
    """One shake of sleigh bells: a few tiny bells struck within some milliseconds."""
    rng = np.random.default_rng(seed)
    t = t_axis(dur)
    x = np.zeros_like(t)
    for k in range(5):
        start = int(rng.random() * 0.03 * RATE)
        tt = t[: len(t) - start]
        bellx = np.zeros_like(tt)
        for p in range(4):
            f = 2800 + rng.random() * 5200
            bellx += np.sin(2 * np.pi * f * tt + rng.random() * 6.28) * np.exp(-tt * (35 + rng.random() * 25))
        x[start:] += bellx * (0.5 + 0.5 * rng.random())
    return fade_tail(x * vel / 8)


class Track:
    """A stereo loop of fixed length; notes that run past the end wrap round to the start."""

    def __init__(self, seconds):
        self.n = int(round(seconds * RATE))
        self.buf = np.zeros((2, self.n))

    def add(self, x, at, pan=0.0, gain=1.0):
        """x: mono array or (left, right); at: start time in seconds; pan -1..1."""
        start = int(round(at * RATE)) % self.n
        if isinstance(x, (list, tuple)):
            chans = [np.asarray(x[0]), np.asarray(x[1])]
        else:
            lg = math.cos((pan + 1) * math.pi / 4)
            rg = math.sin((pan + 1) * math.pi / 4)
            chans = [x * lg * math.sqrt(2), x * rg * math.sqrt(2)]
        for c, data in enumerate(chans):
            data = data * gain
            pos = 0
            s = start
            while pos < len(data):
                take = min(len(data) - pos, self.n - s)
                self.buf[c, s:s + take] += data[pos:pos + take]
                pos += take
                s = 0

    def reverb(self, seconds=1.8, wet=0.22, seed=1):
        """Circular convolution with a decaying-noise room, so the loop's tail flows into its start."""
        rng = np.random.default_rng(seed)
        n_ir = int(seconds * RATE)
        t = np.arange(n_ir) / RATE
        for c in range(2):
            ir = rng.standard_normal(n_ir) * np.exp(-t * 6.9 / seconds)
            # darker tail: one-pole low-pass
            a = 0.7
            ir = np.frombuffer(ir.astype(np.float64).tobytes(), np.float64).copy()
            for k in range(1, n_ir):
                ir[k] = ir[k] * (1 - a) + ir[k - 1] * a
            ir[: int(0.012 * RATE)] = 0.0
            ir /= np.sqrt(np.sum(ir ** 2))
            pad_ir = np.zeros(self.n)
            pad_ir[: min(n_ir, self.n)] = ir[: self.n]
            wet_sig = np.real(np.fft.ifft(np.fft.fft(self.buf[c]) * np.fft.fft(pad_ir)))
            self.buf[c] = self.buf[c] + wet * wet_sig

    def normalised(self, peak=0.89):
        m = np.max(np.abs(self.buf))
        return self.buf * (peak / m if m > 0 else 1.0)


def write_wav(path, data, channels=None):
    """data: mono array or (2, n) array in -1..1; written as 16-bit PCM."""
    data = np.asarray(data)
    if data.ndim == 1:
        frames = data[:, None]
    else:
        frames = data.T
    pcm = np.clip(np.round(frames * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(frames.shape[1])
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
