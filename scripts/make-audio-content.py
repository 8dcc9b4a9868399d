#!/usr/bin/env python3
"""Builds the game's starter sound content: the master sound class and five sound cues with their
WAV files (mono, 16-bit, 24 kHz), all from our own synthesis with fixed seeds, so running it again
gives the same files. Run from anywhere:  python3 scripts/make-audio-content.py
"""
import json
import math
import os
import random
import struct
import wave

RATE = 24000
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Content")
CUE_DIR = os.path.join(ROOT, "StarterContent", "Audio")
CLASS_DIR = os.path.join(ROOT, "Audio")


def lowpass(samples, cutoff_start, cutoff_end, loop=False):
    """One-pole low-pass whose cutoff sweeps exponentially over the array."""
    out = [0.0] * len(samples)
    y = 0.0
    n = len(samples)
    passes = 2 if loop else 1  # a second pass settles the filter so a loop joins without a click
    for p in range(passes):
        for i, x in enumerate(samples):
            c = cutoff_start * (cutoff_end / cutoff_start) ** (i / n)
            a = 1.0 - math.exp(-2.0 * math.pi * c / RATE)
            y += a * (x - y)
            if p == passes - 1:
                out[i] = y
    return out


def normalize(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def write_wav(name, samples):
    path = os.path.join(CUE_DIR, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples))


def write_json(directory, name, doc):
    with open(os.path.join(directory, name), "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


def add_tone(buf, start, dur, f0, f1, amp, decay, loop=False, shape="sine"):
    n = int(dur * RATE)
    p0 = int(start * RATE)
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = f0 * (f1 / f0) ** (t / dur)
        phase += f / RATE
        x = phase - math.floor(phase)
        v = math.sin(2 * math.pi * x) if shape == "sine" else (1 - 4 * abs(x - 0.5))
        env = min(1.0, t / 0.005) * math.exp(-decay * t / dur) * min(1.0, (dur - t) * 100)
        j = p0 + i
        if loop:
            j %= len(buf)
        elif j >= len(buf):
            break
        buf[j] += v * amp * env


def explosion():
    rng = random.Random(101)
    n = int(2.2 * RATE)
    noise = [rng.uniform(-1, 1) * math.exp(-3.5 * i / n) for i in range(n)]
    body = lowpass(noise, 3500, 120)
    buf = [b * 1.6 for b in body]
    add_tone(buf, 0, 1.2, 90, 30, 0.9, 4)
    return normalize(buf, 0.9)


def collapse():
    rng = random.Random(202)
    n = int(2.0 * RATE)
    buf = lowpass([rng.uniform(-1, 1) * math.exp(-2.5 * i / n) for i in range(n)], 1800, 200)
    for _ in range(9):
        start = rng.uniform(0.0, 1.3)
        f = rng.uniform(70, 160)
        add_tone(buf, start, 0.35, f, f * 0.7, rng.uniform(0.3, 0.7), 6)
    for _ in range(60):  # debris ticks
        p = int(rng.uniform(0.05, 1.7) * RATE)
        g = rng.uniform(0.1, 0.4)
        for k in range(int(0.004 * RATE)):
            if p + k < n:
                buf[p + k] += rng.uniform(-1, 1) * g * math.exp(-6 * k / (0.004 * RATE))
    return normalize(buf, 0.9)


def fire_loop():
    rng = random.Random(303)
    n = 4 * RATE
    rumble = lowpass([rng.uniform(-1, 1) for _ in range(n)], 300, 300, loop=True)
    buf = [r * 2.0 for r in rumble]
    for _ in range(140):  # crackles, wrapping around the loop
        p = rng.randrange(n)
        g = rng.uniform(0.2, 0.9)
        length = int(rng.uniform(0.001, 0.006) * RATE) + 4
        prev = 0.0
        for k in range(length):
            w = rng.uniform(-1, 1)
            buf[(p + k) % n] += (w - 0.8 * prev) * g * math.exp(-5 * k / length)
            prev = w
    return normalize(buf, 0.7)


def ambient_loop():
    rng = random.Random(404)
    seconds = 8
    n = seconds * RATE
    wind = lowpass([rng.uniform(-1, 1) for _ in range(n)], 600, 600, loop=True)
    buf = [w * 1.2 * (0.75 + 0.25 * math.sin(2 * math.pi * i / n)) for i, w in enumerate(wind)]
    # A soft pad whose partials complete whole cycles in the loop, so it joins seamlessly.
    for hz, amp in ((110.0, 0.10), (165.0, 0.07), (220.0, 0.05), (277.5, 0.03)):
        cycles = round(hz * seconds)
        for i in range(n):
            buf[i] += amp * math.sin(2 * math.pi * cycles * i / n) * (0.6 + 0.4 * math.sin(2 * math.pi * 2 * i / n))
    for _ in range(10):  # distant birds
        start = rng.uniform(0, seconds)
        f = rng.uniform(2200, 3400)
        add_tone(buf, start, 0.12, f, f * 1.3, 0.05, 3, loop=True)
    return normalize(buf, 0.6)


def music_loop():
    # 120 beats per minute, four bars of four beats: 8 s; the chords wrap around.
    seconds = 8
    n = seconds * RATE
    buf = [0.0] * n
    beat = 0.5
    chords = [(261.63, 329.63, 392.0), (220.0, 261.63, 329.63), (174.61, 220.0, 261.63), (196.0, 246.94, 293.66)]
    for bar, chord in enumerate(chords):
        for step in range(8):  # eighth-note arpeggio
            f = chord[step % 3] * (2 if step >= 4 else 1)
            add_tone(buf, bar * 2.0 + step * beat / 2, 0.45, f, f, 0.22, 5, loop=True, shape="tri")
        for f in chord:  # pad
            add_tone(buf, bar * 2.0, 2.1, f / 2, f / 2, 0.09, 1.5, loop=True)
        add_tone(buf, bar * 2.0, 1.9, chord[0] / 4, chord[0] / 4, 0.25, 2.5, loop=True)  # bass
    return normalize(buf, 0.7)


def main():
    os.makedirs(CUE_DIR, exist_ok=True)
    os.makedirs(CLASS_DIR, exist_ok=True)
    write_json(CLASS_DIR, "SC_GlimmerfenMaster.json", {"Class": "SoundClass", "Properties": {"Volume": 1.0, "Pitch": 1.0}})
    cues = [
        ("Explosion_Cue", "Explosion01.wav", explosion, False),
        ("Collapse_Cue", "Collapse01.wav", collapse, False),
        ("Fire01_Cue", "Fire01.wav", fire_loop, True),
        ("Starter_Background_Cue", "Starter_Background01.wav", ambient_loop, True),
        ("Starter_Music_Cue", "Starter_Music01.wav", music_loop, True),
    ]
    for cue, wav, make, looping in cues:
        write_wav(wav, make())
        write_json(CUE_DIR, cue + ".json", {"Class": "SoundCue", "Properties": {"SoundFile": wav, "bLooping": looping}})
        print("wrote", cue, wav)


if __name__ == "__main__":
    main()
