#!/usr/bin/env python3
"""Synthesises the game's sound effects and its music loop into assets/audio/ (standard library only).

Every sound is built from a few oscillators with soft attack and exponential decay envelopes,
written as 16-bit mono WAV at 22050 Hz. Effects are normalised to a peak of -7 dBFS and the music
to -10 dBFS, so that the music under two overlapping effects still stays clear of full scale. The
music is a seamless loop: notes that ring past its end wrap around to its start.

    python3 tools/make_sounds.py [output_dir]
"""

import math
import os
import random
import struct
import sys

RATE = 22050
EFFECT_PEAK = 10 ** (-7 / 20)
MUSIC_PEAK = 10 ** (-10 / 20)


# ---- building blocks ---------------------------------------------------------------------------


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def envelope(i, n, attack, decay):
    """Soft attack (seconds), then an exponential decay with time constant `decay` (seconds)."""
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    # A short fade at the very end so no sound stops on a click.
    tail = min(1.0, (n - i) / (0.004 * RATE))
    return a * math.exp(-t / decay) * tail


def tone(freq, seconds, attack=0.005, decay=0.2, partials=((1, 1.0),), glide=0.0, vibrato=0.0):
    """A note of harmonic partials (multiple, amplitude); `glide` bends the pitch by that many
    octaves over the note, `vibrato` is a depth in semitones at 6 Hz."""
    n = int(seconds * RATE)
    out = []
    phase = [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        f = freq * 2 ** (glide * t / seconds) * 2 ** (vibrato * math.sin(2 * math.pi * 6 * t) / 12)
        s = 0.0
        for k, (mult, amp) in enumerate(partials):
            phase[k] += 2 * math.pi * f * mult / RATE
            s += amp * math.sin(phase[k])
        out.append(s * envelope(i, n, attack, decay))
    return out


def noise(seconds, decay, seed, smooth=0.6):
    """Low-passed noise burst (one-pole filter with coefficient `smooth`)."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, y = [], 0.0
    for i in range(n):
        y = smooth * y + (1 - smooth) * rng.uniform(-1, 1)
        out.append(y * envelope(i, n, 0.001, decay))
    return out


def mix_into(dest, src, at_seconds, gain=1.0, wrap=False):
    start = int(at_seconds * RATE)
    for i, s in enumerate(src):
        j = start + i
        if wrap:
            j %= len(dest)
        elif j >= len(dest):
            dest.extend([0.0] * (j - len(dest) + 1))
        dest[j] += s * gain
    return dest


def normalise(samples, peak):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def note(name):
    """'C5' -> Hz (A4 = 440)."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    return 440.0 * 2 ** ((semis + (int(rest) - 4) * 12) / 12)


BELL = ((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.06))
SOFT = ((1, 1.0), (2, 0.2), (3, 0.05))
WARM = ((1, 1.0), (2, 0.45), (3, 0.2), (4, 0.1), (5, 0.05))


# ---- the effects ------------------------------------------------------------------------------


def egg_hatched():
    # A little pop, then a two-note chirp going up.
    out = mix_into([], noise(0.05, 0.012, seed=1, smooth=0.3), 0.0, 0.6)
    mix_into(out, tone(note("A5"), 0.12, decay=0.06, partials=SOFT, glide=0.3), 0.03)
    mix_into(out, tone(note("E6"), 0.18, decay=0.08, partials=SOFT, glide=0.2), 0.11)
    return out


def chick_delivered():
    out = mix_into([], tone(note("E6"), 0.5, decay=0.16, partials=BELL), 0.0)
    mix_into(out, tone(note("B6"), 0.45, decay=0.12, partials=BELL), 0.07, 0.6)
    return out


def cube_picked_up():
    out = mix_into([], noise(0.06, 0.015, seed=2, smooth=0.8), 0.0, 0.5)
    mix_into(out, tone(note("G4"), 0.16, attack=0.003, decay=0.05, partials=WARM, glide=0.5), 0.0)
    return out


def cube_dropped():
    out = mix_into([], tone(note("E3"), 0.25, attack=0.002, decay=0.07, partials=WARM, glide=-0.6), 0.0)
    mix_into(out, noise(0.12, 0.03, seed=3, smooth=0.9), 0.0, 0.7)
    return out


def caught():
    # A sharp "uh-oh": two falling tones with a little vibrato.
    out = mix_into([], tone(note("D5"), 0.2, attack=0.004, decay=0.15, partials=WARM, vibrato=0.3), 0.0)
    mix_into(out, tone(note("A4"), 0.32, attack=0.004, decay=0.2, partials=WARM, vibrato=0.3, glide=-0.1), 0.17)
    return out


def level_completed():
    out = []
    for k, name in enumerate(("C5", "E5", "G5")):
        mix_into(out, tone(note(name), 0.3, decay=0.18, partials=BELL), 0.11 * k)
    mix_into(out, tone(note("C6"), 0.9, decay=0.35, partials=BELL), 0.33)
    mix_into(out, tone(note("G5"), 0.9, decay=0.35, partials=BELL), 0.33, 0.5)
    mix_into(out, tone(note("E5"), 0.9, decay=0.35, partials=BELL), 0.33, 0.4)
    return out


def level_failed():
    out = []
    for k, name in enumerate(("G4", "Eb4", "C4")):
        mix_into(out, tone(note(name), 0.35, decay=0.25, partials=WARM, vibrato=0.15), 0.2 * k)
    mix_into(out, tone(note("B3"), 0.7, decay=0.35, partials=WARM, vibrato=0.25, glide=-0.05), 0.6)
    return out


def button_tap():
    out = mix_into([], tone(note("A5"), 0.07, attack=0.001, decay=0.02, partials=SOFT), 0.0)
    mix_into(out, noise(0.02, 0.004, seed=4, smooth=0.2), 0.0, 0.3)
    return out


# ---- the music ----------------------------------------------------------------------------------

BPM = 112
BEAT = 60.0 / BPM
BARS = 8  # of four beats
# One chord per bar (root position, low to high) and the melody, in beats from the bar's start.
CHORDS = (("C3", "E4", "G4"), ("A2", "E4", "A4"), ("F2", "F4", "A4"), ("G2", "D4", "G4"),
          ("C3", "E4", "G4"), ("A2", "C4", "E4"), ("F2", "A4", "C5"), ("G2", "B3", "D4"))
MELODY = ((0, "E5"), (1, "G5"), (2.5, "A5"), (3, "G5"),
          (4, "E5"), (5, "C5"), (6, "D5"), (7.5, "E5"),
          (8, "F5"), (9, "A5"), (10, "G5"), (11, "F5"),
          (12, "E5"), (13, "D5"), (14, "B4"), (15, "D5"),
          (16, "E5"), (17, "G5"), (18.5, "A5"), (19, "C6"),
          (20, "B5"), (21, "A5"), (22, "E5"), (23, "C5"),
          (24, "F5"), (25, "E5"), (26, "D5"), (27, "C5"),
          (28, "D5"), (29, "G4"), (30, "B4"), (31, "D5"))


def music_loop():
    length = BARS * 4 * BEAT
    out = silence(length)
    for bar, chord in enumerate(CHORDS):
        start = bar * 4 * BEAT
        bass, *pad = chord
        for beat in (0, 2):  # a soft bass on beats one and three
            mix_into(out, tone(note(bass), 1.6 * BEAT, attack=0.01, decay=0.5, partials=WARM),
                     start + beat * BEAT, 0.55, wrap=True)
        for name in pad:  # a gentle pad, swelling in over the bar
            mix_into(out, tone(note(name), 4.2 * BEAT, attack=0.6, decay=2.0, partials=SOFT),
                     start, 0.16, wrap=True)
    for beat, name in MELODY:
        mix_into(out, tone(note(name), 1.2 * BEAT, attack=0.004, decay=0.22, partials=BELL),
                 beat * BEAT, 0.42, wrap=True)
    return out


SOUNDS = {
    "egg_hatched": (egg_hatched, EFFECT_PEAK),
    "chick_delivered": (chick_delivered, EFFECT_PEAK),
    "cube_picked_up": (cube_picked_up, EFFECT_PEAK),
    "cube_dropped": (cube_dropped, EFFECT_PEAK),
    "caught": (caught, EFFECT_PEAK),
    "level_completed": (level_completed, EFFECT_PEAK),
    "level_failed": (level_failed, EFFECT_PEAK),
    "button_tap": (button_tap, EFFECT_PEAK * 0.7),
    "music_theme": (music_loop, MUSIC_PEAK),
}


def write_wav(path, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + struct.pack(
        "<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16) + b"data" + struct.pack("<I", len(data))
    with open(path, "wb") as f:
        f.write(header + data)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "audio")
    os.makedirs(out_dir, exist_ok=True)
    for name, (make, peak) in SOUNDS.items():
        samples = normalise(make(), peak)
        path = os.path.join(out_dir, name + ".wav")
        write_wav(path, samples)
        print(f"{path}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
