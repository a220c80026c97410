#!/usr/bin/env python3
"""Writes assets/sounds/na_tahu.wav: the short two-note chime that tells a
player it is their turn. Our own sound, made from two sine tones with a soft
start and a fading end; run again only to change it."""

import math
import struct
import sys
import wave

RATE = 22050


def note(frequency, seconds, volume):
    count = int(RATE * seconds)
    for i in range(count):
        t = i / RATE
        attack = min(1.0, i / (RATE * 0.01))
        fade = (1.0 - i / count) ** 2
        tone = math.sin(2 * math.pi * frequency * t) + 0.3 * math.sin(4 * math.pi * frequency * t)
        yield volume * attack * fade * tone / 1.3


def main(path):
    samples = list(note(880.0, 0.12, 0.45)) + list(note(1318.5, 0.22, 0.45))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in samples))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets/sounds/na_tahu.wav")
