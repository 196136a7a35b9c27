#!/usr/bin/python3
# Synthesises the four sound effects (click, uncover, cover, stack) as 16-bit PCM WAV files, 44.1 kHz mono.
# Each effect starts at once, ends in silence, and peaks below full scale.
"""Usage: make_sounds.py DATADIR"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from synth import RATE, bell, fade_tail, jingle, note_freq, t_axis, write_wav  # noqa: E402


def filtered_noise(dur, lo, hi, seed):
    rng = np.random.default_rng(seed)
    n = int(dur * RATE)
    spectrum = np.fft.rfft(rng.standard_normal(n))
    f = np.fft.rfftfreq(n, 1 / RATE)
    spectrum[(f < lo) | (f > hi)] = 0
    x = np.fft.irfft(spectrum, n)
    return x / np.max(np.abs(x))


def swish(dur, f0, f1, seed, q=0.9):
    """Card sliding over cloth: noise through a band-pass (state-variable filter, per sample) whose
    centre glides from f0 to f1, under a smooth rise-and-fall envelope."""
    n = int(dur * RATE)
    x = np.random.default_rng(seed).standard_normal(n)
    fc = f0 * (f1 / f0) ** (np.arange(n) / n)
    coef = 2 * np.sin(np.pi * fc / RATE)
    low = band = 0.0
    out = np.zeros(n)
    for k in range(n):
        high = x[k] - low - q * band
        band += coef[k] * high
        low += coef[k] * band
        out[k] = band
    t = t_axis(dur)
    out *= np.sin(np.pi * np.clip(t / dur, 0, 1)) ** 1.5
    return out / np.max(np.abs(out))


def click():
    t = t_axis(0.09)
    tick = np.sin(2 * np.pi * 1900 * t) * np.exp(-t * 90)
    tick += 0.6 * np.sin(2 * np.pi * 3100 * t) * np.exp(-t * 140)
    knock = filtered_noise(0.09, 300, 2500, 1) * np.exp(-t * 120)
    return fade_tail(0.6 * tick + 0.5 * knock)


def uncover():
    dur = 0.42
    x = 0.5 * swish(dur * 0.7, 900, 4200, 2)
    x = np.concatenate([x, np.zeros(int(dur * RATE) - len(x))])
    chime = bell(note_freq("E6"), dur, 0.35, ratio=2.0, index=1.0, decay=0.18)
    x[int(0.12 * RATE):] += chime[: len(x) - int(0.12 * RATE)]
    return fade_tail(x)


def cover():
    dur = 0.36
    x = 0.5 * swish(dur * 0.75, 3000, 700, 3)
    x = np.concatenate([x, np.zeros(int(dur * RATE) - len(x))])
    t = t_axis(dur)
    thud = np.sin(2 * np.pi * 180 * t) * np.exp(-t * 30)
    x[int(0.2 * RATE):] += 0.3 * thud[: len(x) - int(0.2 * RATE)]
    return fade_tail(x)


def stack():
    dur = 1.3
    x = np.zeros(int(dur * RATE))
    for k, name in enumerate(("C6", "E6", "G6", "C7")):
        b = bell(note_freq(name), dur - 0.07 * k, 0.5, ratio=3.5, index=1.6, decay=0.45)
        s = int(0.07 * k * RATE)
        x[s:s + len(b)] += b
    for k in range(4):
        j = jingle(0.9, seed=20 + k, dur=0.3)
        s = int((0.02 + 0.1 * k) * RATE)
        x[s:s + len(j)] += j[: len(x) - s]
    return fade_tail(x)


def main():
    datadir = sys.argv[1] if len(sys.argv) > 1 else "data"
    out = os.path.join(datadir, "sounds")
    os.makedirs(out, exist_ok=True)
    for name, fn in (("click", click), ("uncover", uncover), ("cover", cover), ("stack", stack)):
        x = fn()
        x = x / np.max(np.abs(x)) * 0.7        # about -3 dBFS peak, room for several at once
        write_wav(os.path.join(out, name + ".wav"), x)


if __name__ == "__main__":
    main()
