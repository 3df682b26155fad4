"""The unbroken stretches of sound in a recording of 16-bit samples, where a sample of 0 is
silence: their lengths in samples, in the order they were heard, or longest first. A recording
that is still being written may end in the middle of a sample, which is left out, or of a
stretch, which --ended leaves out too.

Usage: sound_stretches.py FILE [--ended] [--longest-first]"""

import array
import sys

data = open(sys.argv[1], "rb").read()
samples = array.array("h", data[: len(data) // 2 * 2])
lengths, n = [], 0
while n < len(samples):
    if samples[n] == 0:
        n += 1
        continue
    first = n
    while n < len(samples) and samples[n] != 0:
        n += 1
    if n < len(samples) or "--ended" not in sys.argv:
        lengths.append(n - first)
if "--longest-first" in sys.argv:
    lengths.sort(reverse=True)
print(" ".join(str(length) for length in lengths))
