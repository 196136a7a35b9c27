#!/usr/bin/python3
# Composes and renders the two music loops as MP3: "jinglebells" (menu: our arrangement of the public-domain
# "Jingle Bells", J. L. Pierpont 1857) and "winteryloop" (rounds: an original music-box waltz).
"""Usage: make_music.py DATADIR

Both pieces are rendered on a circular timeline (notes and reverb that run past the end come in
again at the start), so the loop has no gap and no click when the game restarts it; the last bar
leads back harmonically to the first. The WAV mix is encoded with lame at 112 kbit/s.
"""
import os
import subprocess
import sys
import tempfile


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from synth import (Track, bass, bell, jingle, music_box, note_freq, pad, pluck,  # noqa: E402
                   write_wav)

CHORDS = {
    "C": ["C", "E", "G"], "G": ["G", "B", "D"], "D7": ["D", "F#", "A", "C"], "Am": ["A", "C", "E"],
    "A7": ["A", "C#", "E", "G"], "Dm": ["D", "F", "A"], "Em": ["E", "G", "B"], "F": ["F", "A", "C"],
    "G7": ["G", "B", "D", "F"], "E7": ["E", "G#", "B", "D"],
}


def chord_notes(name, octave):
    out = []
    last = -1e9
    for n in CHORDS[name]:
        f = note_freq(n + str(octave))
        while f < last:
            f *= 2
        out.append(f)
        last = f
    return out


def melody_events(bars, beats_per_bar):
    """bars: list of bars, each a list of (note or None, beats). Returns (beat, note, beats) triples."""
    t = 0.0
    out = []
    for k, bar in enumerate(bars):
        start = k * beats_per_bar
        t = start
        for note, length in bar:
            if note:
                out.append((t, note, length))
            t += length
        assert abs(t - start - beats_per_bar) < 1e-9, (k, bar)
    return out


# ---------------------------------------------------------------- Jingle Bells (public domain tune)

JB_VERSE = [
    [("D5", 1), ("B5", 1), ("A5", 1), ("G5", 1)], [("D5", 3), ("D5", 0.5), ("D5", 0.5)],
    [("D5", 1), ("B5", 1), ("A5", 1), ("G5", 1)], [("E5", 4)],
    [("E5", 1), ("C6", 1), ("B5", 1), ("A5", 1)], [("F#5", 4)],
    [("D6", 1), ("D6", 1), ("C6", 1), ("A5", 1)], [("B5", 4)],
    [("D5", 1), ("B5", 1), ("A5", 1), ("G5", 1)], [("D5", 4)],
    [("D5", 1), ("B5", 1), ("A5", 1), ("G5", 1)], [("E5", 3), ("E5", 1)],
    [("E5", 1), ("C6", 1), ("B5", 1), ("A5", 1)], [("D6", 1), ("D6", 1), ("D6", 1), ("D6", 1)],
    [("E6", 1), ("D6", 1), ("C6", 1), ("A5", 1)], [("G5", 2), ("D6", 2)],
]
JB_CHORUS_A = [
    [("B5", 1), ("B5", 1), ("B5", 2)], [("B5", 1), ("B5", 1), ("B5", 2)],
    [("B5", 1), ("D6", 1), ("G5", 1.5), ("A5", 0.5)], [("B5", 4)],
    [("C6", 1), ("C6", 1), ("C6", 1.5), ("C6", 0.5)], [("C6", 1), ("B5", 1), ("B5", 1), ("B5", 0.5), ("B5", 0.5)],
]
JB_CHORUS = (JB_CHORUS_A + [[("B5", 1), ("A5", 1), ("A5", 1), ("B5", 1)], [("A5", 2), ("D6", 2)]] +
             JB_CHORUS_A + [[("D6", 1), ("D6", 1), ("C6", 1), ("A5", 1)], [("G5", 4)]])
JB_VERSE_CHORDS = ["G", "G", "G", "C", "C", "D7", "D7", "G", "G", "G", "G", "C", "C", "D7", "D7", "G"]
JB_CHORUS_CHORDS = ["G", "G", "G", "G", "C", "G", "A7", "D7", "G", "G", "G", "G", "C", "G", "D7", "G"]


def jingle_bells():
    bpm = 138
    beat = 60.0 / bpm
    bars = JB_VERSE + JB_CHORUS
    chords = JB_VERSE_CHORDS + JB_CHORUS_CHORDS
    nbars = len(bars)
    tr = Track(nbars * 4 * beat)
    events = melody_events(bars, 4)
    half = len(events) // 2
    for k, (b, note, length) in enumerate(events):
        f = note_freq(note)
        second = k >= half
        # verse on glockenspiel, chorus doubled by a music box an octave down
        tr.add(bell(f, 1.6 + length * beat, 0.34, ratio=3.0, index=1.4, decay=0.5), b * beat, pan=0.05)
        if second:
            tr.add(music_box(f / 2, 1.2 + length * beat, 0.3), b * beat, pan=-0.25)
    for k, ch in enumerate(chords):
        t0 = k * 4 * beat
        root = chord_notes(ch, 2)[0]
        fifth = root * 1.5
        tr.add(bass(root, 1.6, 0.55), t0, pan=0.0)
        tr.add(bass(fifth / 2 if fifth > 110 else fifth, 1.6, 0.45), t0 + 2 * beat, pan=0.0)
        for off in (1, 3):
            for f in chord_notes(ch, 4):
                tr.add(pluck(f, 0.9, 0.16), t0 + off * beat, pan=0.3)
        tr.add(pad(chord_notes(ch, 3), 4 * beat, 0.22, attack=0.25, release=0.35, seed=k), t0)
    # sleigh bells on every eighth, accents on 2 and 4
    for k in range(nbars * 8):
        accent = 0.9 if k % 4 == 2 else 0.45
        tr.add(jingle(accent, seed=k, dur=0.22), k * beat / 2, pan=-0.35)
    tr.reverb(1.6, 0.2)
    return tr


# ---------------------------------------------------------------- Wintery Loop (original tune)

WL_MELODY = [
    [("G4", 1), ("C5", 1), ("E5", 1)], [("D5", 2), ("C5", 1)], [("F5", 1), ("E5", 1), ("D5", 1)], [("D5", 3)],
    [("G4", 1), ("C5", 1), ("E5", 1)], [("A5", 2), ("G5", 1)], [("A5", 1), ("G5", 1), ("F5", 1)], [("E5", 3)],
    [("F5", 2), ("A5", 1)], [("G5", 2), ("E5", 1)], [("F5", 1), ("E5", 1), ("D5", 1)], [("B4", 2), ("D5", 1)],
    [("C5", 1), ("E5", 1), ("A5", 1)], [("G5", 2), ("E5", 1)], [("A5", 1), ("F5", 1), ("C5", 1)], [("B4", 2), ("D5", 1)],
]
WL_CHORDS = ["C", "Am", "Dm", "G", "C", "Am", "F", "C", "F", "C", "Dm", "G", "Am", "Em", "F", "G7"]


def wintery_loop():
    bpm = 96
    beat = 60.0 / bpm
    passes = 2
    nbars = len(WL_MELODY) * passes
    tr = Track(nbars * 3 * beat)
    for p in range(passes):
        events = melody_events(WL_MELODY, 3)
        base = p * len(WL_MELODY) * 3
        for b, note, length in events:
            f = note_freq(note)
            when = (base + b) * beat
            if p == 0:
                tr.add(music_box(f, 1.5 + length * beat, 0.42), when, pan=0.1)
            elif p == 1:
                tr.add(bell(f * 2, 1.8 + length * beat, 0.26, ratio=3.5, index=1.2, decay=0.7), when, pan=0.15)
                tr.add(music_box(f, 1.5 + length * beat, 0.28), when, pan=-0.1)
    for k in range(nbars):
        ch = WL_CHORDS[k % len(WL_CHORDS)]
        t0 = k * 3 * beat
        tones = chord_notes(ch, 3)
        root = chord_notes(ch, 2)[0]
        tr.add(bass(root, 2.2, 0.45), t0)
        # music-box arpeggio in eighths: root, fifth, octave, third, fifth, octave
        arp = [tones[0], tones[2], tones[0] * 2, tones[1] * 2, tones[2] * 2, tones[0] * 4]
        for j, f in enumerate(arp):
            tr.add(music_box(f, 0.9, 0.13 if j else 0.17), t0 + j * beat / 2, pan=-0.3 + 0.12 * j)
        tr.add(pad(tones, 3 * beat, 0.2 if k // len(WL_CHORDS) != 1 else 0.28, attack=0.6, release=0.6, seed=100 + k), t0)
    # a soft shimmer of sleigh bells on the first beat of every other bar
    for k in range(0, nbars, 2):
        tr.add(jingle(0.35, seed=300 + k, dur=0.3), k * 3 * beat, pan=0.4)
    tr.reverb(2.2, 0.28)
    return tr


def encode(track, path):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "mix.wav")
        write_wav(wav, track.normalised(0.89))
        subprocess.run(["lame", "--quiet", "-b", "112", "-q", "2", "--noreplaygain", wav, path], check=True)


def main():
    datadir = sys.argv[1] if len(sys.argv) > 1 else "data"
    out = os.path.join(datadir, "music")
    os.makedirs(out, exist_ok=True)
    encode(jingle_bells(), os.path.join(out, "jinglebells.mp3"))
    encode(wintery_loop(), os.path.join(out, "winteryloop.mp3"))


if __name__ == "__main__":
    main()
