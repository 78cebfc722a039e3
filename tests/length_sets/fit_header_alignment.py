#!/usr/bin/env python3
"""Fits how much likelier a header length is to be a multiple of 2, 4 or 8
than chance makes it: from the headers of the fitting part of a set with
known records (a corpus manifest), the share of header lengths whose
largest power-of-two divisor is 1, 2, 4, or 8 and over, each against the
share of all lengths that have it, in bits. Writes them as
analysis/header_alignment.inc.

    tests/length_sets/fit_header_alignment.py DEV/manifest.tsv analysis/header_alignment.inc

Files without a header (offset 0) say nothing of how headers end and are
left out; so are the files of the check part (the same split as
length_bench --split).
"""
import math
import sys

# Lengths divisible by 2^CLASSES-1 and more fall in the last class.
CLASSES = 4


def in_check_part(name):
    h = 2166136261
    for byte in name.encode():
        h = ((h ^ byte) * 16777619) & 0xFFFFFFFF
    return h % 3 == 0


def alignment_class(offset):
    return min((offset & -offset).bit_length() - 1, CLASSES - 1)


def chance_share(k):
    # Of all lengths, 1/2 are odd, 1/4 twice an odd number, ...
    return 2.0 ** -(k + 1) if k < CLASSES - 1 else 2.0 ** -(CLASSES - 1)


def fit(manifest):
    counts = [0] * CLASSES
    for line in open(manifest):
        if line.startswith("#"):
            continue
        fields = line.rstrip("\n").split("\t")
        if len(fields) < 3 or not fields[2].isdigit() or in_check_part(fields[0]):
            continue
        offset = int(fields[2])
        if offset > 0:
            counts[alignment_class(offset)] += 1
    total = sum(counts)
    # Half a file more in each class, so that none is ever ruled out.
    return total, [
        math.log2((counts[k] + 0.5) / (total + 0.5 * CLASSES) / chance_share(k))
        for k in range(CLASSES)
    ]


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: fit_header_alignment.py MANIFEST OUTPUT")
    total, bits = fit(sys.argv[1])
    with open(sys.argv[2], "w") as out:
        out.write(
            f"// Written by tests/length_sets/fit_header_alignment.py from {total} headers; do not\n"
            "// edit. Bits by which a header length whose largest power-of-two divisor is\n"
            "// 1, 2, 4, 8 or more is likelier than chance.\n"
            f"constexpr std::array<double, {CLASSES}> header_alignment_bits = {{\n    "
            + ", ".join(f"{b:.6g}" for b in bits)
            + "};\n"
        )


if __name__ == "__main__":
    main()
