#!/usr/bin/env python3
"""Makes the program's sounds: a piece set down, a capture, the end of a game.

Each is a few decaying partials, no samples taken from anywhere, written as
16-bit mono PCM WAV files that Qt's QSoundEffect plays as they are. The
output is the same on every run, so the committed files can be checked by
running this again:

    tools/sounds/make_sounds.py src/ui/sounds
"""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def tone(frequency, seconds, decay, level):
    """A sine that dies away exponentially with the time constant decay."""
    count = int(RATE * seconds)
    return [level * math.exp(-n / (RATE * decay)) * math.sin(2 * math.pi * frequency * n / RATE)
            for n in range(count)]


def click(pitch=1.0):
    """A wooden tap: a low body and a short bright attack."""
    body = tone(310 * pitch, 0.12, 0.030, 0.55)
    knock = tone(1270 * pitch, 0.12, 0.008, 0.35)
    return [a + b for a, b in zip(body, knock)]


def mix(length_seconds, parts):
    """Lays each (start second, samples) part into one track."""
    track = [0.0] * int(RATE * length_seconds)
    for start, samples in parts:
        at = int(RATE * start)
        for n, value in enumerate(samples):
            if at + n < len(track):
                track[at + n] += value
    return track


def chime(frequency, seconds):
    return [a + b for a, b in zip(tone(frequency, seconds, 0.16, 0.30),
                                  tone(2 * frequency, seconds, 0.07, 0.10))]


SOUNDS = {
    "move.wav": lambda: mix(0.14, [(0.0, click())]),
    # Two taps: the piece lands and the taken one is lifted.
    "capture.wav": lambda: mix(0.24, [(0.0, click()), (0.085, click(1.35))]),
    # A rising major triad.
    "gameend.wav": lambda: mix(0.80, [(0.0, chime(523.25, 0.45)), (0.14, chime(659.25, 0.45)),
                                      (0.28, chime(783.99, 0.52))]),
}


def write(path, samples):
    # A few milliseconds of fade at the end, so that no track stops on a click.
    fade = int(RATE * 0.004)
    for k in range(fade):
        samples[-1 - k] *= k / fade
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.8 * 32767 / peak
    frames = b"".join(struct.pack("<h", round(s * scale)) for s in samples)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in SOUNDS.items():
        write(folder / name, make())


if __name__ == "__main__":
    main()
