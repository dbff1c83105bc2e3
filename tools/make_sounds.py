#!/usr/bin/env python3
"""Synthesises the game's sounds as small WAV files (mono, 16-bit PCM, 22050 Hz).

    tools/make_sounds.py [--out DIR]

By default it writes assets/sounds of this repository. The output is the same on every run: noise comes
from a fixed-seed generator, and nothing depends on the clock or the machine's state. Loops (the blower and
the music themes) end where they begin, so they repeat without a click.
"""
import argparse
import math
import struct
import wave
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
RATE = 22050
TAU = 2 * math.pi


def seconds(duration):
    return int(round(duration * RATE))


class Noise:
    """White noise in [-1, 1] from a 32-bit linear congruential generator with a fixed seed."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 0x7FFFFFFF - 1.0


def note_frequency(name):
    """'A4' -> 440 Hz; sharps as 'C#5'."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = steps[name[0]] + (1 if name[1] == "#" else 0)
    octave = int(name[2:] if name[1] == "#" else name[1:])
    return 440.0 * 2 ** ((semitone + 12 * (octave - 4)) / 12)


def envelope(i, length, attack, release):
    """Linear attack and release, in samples, with a flat middle; zero at both ends."""
    if i < attack:
        return i / attack
    if i > length - release:
        return max(0.0, (length - i) / release)
    return 1.0


def sweep(start_hz, end_hz, duration, shape, decay, vibrato_hz=0.0, vibrato_depth=0.0):
    """A tone gliding exponentially from one pitch to another, fading out with an exponential decay."""
    n = seconds(duration)
    out, phase = [], 0.0
    for i in range(n):
        t = i / n
        hz = start_hz * (end_hz / start_hz) ** t
        hz *= 1 + vibrato_depth * math.sin(TAU * vibrato_hz * i / RATE)
        phase += hz / RATE
        out.append(shape(phase) * math.exp(-decay * t) * envelope(i, n, 40, 200))
    return out


def sine(phase):
    return math.sin(TAU * phase)


def soft_square(phase):
    # The first three odd harmonics: square-like but without harsh edges.
    return (math.sin(TAU * phase) + math.sin(3 * TAU * phase) / 3 + math.sin(5 * TAU * phase) / 5) * 0.8


def triangle(phase):
    return 1 - 4 * abs((phase % 1.0) - 0.5)


def bell(phase):
    return 0.7 * math.sin(TAU * phase) + 0.3 * math.sin(2 * TAU * phase)


def tone(hz, duration, shape, decay=0.0, attack=60, release=400):
    n = seconds(duration)
    return [shape(hz * i / RATE) * math.exp(-decay * i / RATE) * envelope(i, n, attack, release) for i in range(n)]


def low_pass(samples, cutoff_hz):
    """One-pole low-pass filter."""
    k = 1 - math.exp(-TAU * cutoff_hz / RATE)
    out, y = [], 0.0
    for x in samples:
        y += k * (x - y)
        out.append(y)
    return out


def mix_into(target, samples, at, gain=1.0):
    end = at + len(samples)
    if end > len(target):
        target.extend([0.0] * (end - len(target)))
    for i, s in enumerate(samples):
        target[at + i] += s * gain


def sequence(notes, shape, gain, decay=0.0):
    """Notes as (start in seconds, note name, length in seconds), laid end to end in one track."""
    track = []
    for start, name, length in notes:
        mix_into(track, tone(note_frequency(name), length, shape, decay, attack=80, release=seconds(0.04)),
                 seconds(start), gain)
    return track


# ---- effects ----

def click():
    noise = Noise(7)
    out = tone(1500, 0.03, sine, decay=140, attack=8, release=60)
    for i in range(seconds(0.004)):
        out[i] += noise.next() * 0.5 * (1 - i / seconds(0.004))
    return out


def star_pickup():
    out = []
    mix_into(out, tone(note_frequency("E6"), 0.09, bell, decay=20), 0, 0.8)
    mix_into(out, tone(note_frequency("B6"), 0.22, bell, decay=14), seconds(0.07), 0.8)
    return out


def skill_pickup():
    out = []
    for k, name in enumerate(["C5", "E5", "G5", "C6"]):
        length = 0.3 if name == "C6" else 0.12
        mix_into(out, tone(note_frequency(name), length, triangle, decay=6), seconds(0.08 * k), 0.6)
    return out


def teleport():
    return [0.8 * s for s in sweep(300, 1800, 0.35, sine, decay=2.5, vibrato_hz=30, vibrato_depth=0.06)]


def death():
    noise = Noise(11)
    body = sweep(600, 80, 0.7, soft_square, decay=3.0)
    grit = low_pass([noise.next() for _ in body], 1200)
    return [0.55 * b + 0.5 * g * math.exp(-5 * i / len(body)) for i, (b, g) in enumerate(zip(body, grit))]


def level_complete():
    out = []
    for k, name in enumerate(["C5", "E5", "G5"]):
        mix_into(out, tone(note_frequency(name), 0.16, triangle, decay=4), seconds(0.14 * k), 0.5)
    for name in ["C5", "E5", "G5", "C6"]:
        mix_into(out, tone(note_frequency(name), 0.9, triangle, decay=3), seconds(0.42), 0.3)
    return out


def switch_press():
    noise = Noise(23)
    out = tone(180, 0.12, sine, decay=40, attack=10, release=300)
    snap = tone(2400, 0.015, sine, decay=300, attack=4, release=40)
    mix_into(out, snap, 0, 0.5)
    for i in range(seconds(0.006)):
        out[i] += noise.next() * 0.3 * (1 - i / seconds(0.006))
    return out


def door():
    noise = Noise(31)
    n = seconds(0.6)
    rumble = low_pass([noise.next() for _ in range(n)], 300)
    hum = sweep(95, 60, 0.6, soft_square, decay=1.0)
    return [(2.5 * r + 0.35 * h) * envelope(i, n, seconds(0.05), seconds(0.2)) for i, (r, h) in enumerate(zip(rumble, hum))]


def seamless(samples, overlap):
    """Folds the last `overlap` samples into the first ones with a crossfade, so the end runs into the start."""
    body = samples[:-overlap]
    tail = samples[-overlap:]
    for i in range(overlap):
        w = i / overlap
        body[i] = body[i] * w + tail[i] * (1 - w)
    return body


def blower_loop():
    noise = Noise(43)
    n = seconds(2.0) + seconds(0.25)
    air = low_pass(low_pass([noise.next() for _ in range(n)], 900), 900)
    return seamless([1.6 * a + 0.12 * math.sin(TAU * 110 * i / RATE) for i, a in enumerate(air)], seconds(0.25))


def lantern_hum():
    """A soft drone of two low tones under a slow tremolo, with a faint flicker of filtered noise. The tones
    and the tremolo fit whole cycles into the loop, so only the noise needs folding."""
    noise = Noise(59)
    n = seconds(2.0) + seconds(0.2)
    flicker = low_pass(low_pass([noise.next() for _ in range(n)], 400), 400)
    out = []
    for i, f in enumerate(flicker):
        t = i / RATE
        tremolo = 0.8 + 0.2 * math.sin(TAU * 1.5 * t)
        out.append(tremolo * (0.3 * math.sin(TAU * 82.5 * t) + 0.15 * math.sin(TAU * 124 * t)) + 0.8 * f)
    return seamless(out, seconds(0.2))


# ---- music: four bars of melody over a bass line; every note ends inside the loop ----

def theme(bpm, melody, bass, melody_shape, bass_shape):
    beat = 60.0 / bpm
    length = seconds(16 * beat)

    def timed(notes):
        at, out = 0.0, []
        for name, beats in notes:
            if name != "-":
                out.append((at * beat, name, beats * beat))
            at += beats
        return out

    track = [0.0] * length
    mix_into(track, sequence(timed(melody), melody_shape, 0.35, decay=1.5), 0)
    mix_into(track, sequence(timed(bass), bass_shape, 0.3), 0)
    return track[:length]


def music_menu():
    melody = [("E5", 1), ("G5", 1), ("A5", 1), ("G5", 1),
              ("E5", 1), ("D5", 1), ("C5", 2),
              ("C5", 1), ("E5", 1), ("F5", 1), ("A5", 1),
              ("G5", 1.5), ("F5", 0.5), ("E5", 1), ("D5", 1)]
    bass = [("C3", 2), ("G3", 2), ("A2", 2), ("E3", 2), ("F2", 2), ("C3", 2), ("G2", 2), ("D3", 2)]
    return theme(120, melody, bass, bell, sine)


def music_level_1():
    melody = [("A4", 0.5), ("C5", 0.5), ("E5", 1), ("D5", 0.5), ("C5", 0.5), ("E5", 1),
              ("F5", 0.5), ("E5", 0.5), ("D5", 0.5), ("C5", 0.5), ("A4", 2),
              ("C5", 0.5), ("E5", 0.5), ("G5", 1), ("F5", 0.5), ("E5", 0.5), ("D5", 1),
              ("B4", 0.5), ("C5", 0.5), ("D5", 0.5), ("B4", 0.5), ("A4", 1), ("-", 1)]
    bass = [("A2", 1), ("E3", 1), ("A2", 1), ("E3", 1), ("F2", 1), ("C3", 1), ("F2", 1), ("C3", 1),
            ("C3", 1), ("G3", 1), ("C3", 1), ("G3", 1), ("G2", 1), ("D3", 1), ("E3", 1), ("E2", 1)]
    return theme(132, melody, bass, triangle, soft_square)


def music_level_2():
    melody = [("F5", 1), ("A5", 0.5), ("G5", 0.5), ("F5", 1), ("C5", 1),
              ("D5", 1), ("F5", 1), ("A4", 2),
              ("A#4", 1), ("D5", 1), ("F5", 1), ("D5", 1),
              ("C5", 1), ("E5", 1), ("G5", 1), ("-", 1)]
    bass = [("F2", 2), ("F2", 2), ("D2", 2), ("D2", 2), ("A#2", 2), ("A#2", 2), ("C3", 2), ("C3", 2)]
    return theme(126, melody, bass, bell, triangle)


SOUNDS = {
    "click": click,
    "star_pickup": star_pickup,
    "skill_pickup": skill_pickup,
    "teleport": teleport,
    "death": death,
    "level_complete": level_complete,
    "switch_press": switch_press,
    "door": door,
    "blower_loop": blower_loop,
    "lantern_hum": lantern_hum,
    "music_menu": music_menu,
    "music_level_1": music_level_1,
    "music_level_2": music_level_2,
}


def write_wav(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = min(1.0, 0.9 / peak)  # never clip; quiet sounds keep their level
    frames = b"".join(struct.pack("<h", int(round(s * scale * 32767))) for s in samples)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=Path, default=ROOT / "assets" / "sounds")
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    for name, make in SOUNDS.items():
        write_wav(args.out / (name + ".wav"), make())


if __name__ == "__main__":
    main()
