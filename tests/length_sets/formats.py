"""Reads record layouts from the formats the generated sets use, beyond
those tests/corpus/probe.py already reads (which it re-exports), so that
every expectation comes from the file's own header."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "corpus"))
import probe  # noqa: E402  (the corpus's own readers: riff, aiff, au, bmp, pnm, ...)

from setgen import check, read  # noqa: E402


def npy(path):
    """numpy .npy, any version: the header length (where the array starts)."""
    d = read(path)
    check(d[:6] == b"\x93NUMPY", "not an npy file: " + path)
    major = d[6]
    if major == 1:
        return 10 + struct.unpack_from("<H", d, 8)[0]
    return 12 + struct.unpack_from("<I", d, 8)[0]


def fixed_lines(data, start=0, tail_lines=0):
    """The one length (newline included) of every line from start, but for
    the last tail_lines lines; Unfit when they differ."""
    rows = data[start:].split(b"\n")
    check(rows[-1] == b"", "no final newline")
    body = rows[:-1][: len(rows) - 1 - tail_lines] if tail_lines else rows[:-1]
    widths = {len(r) + 1 for r in body}
    check(len(widths) == 1, "lines differ in length: %s" % sorted(widths)[:5])
    check(len(body) >= 4, "too few lines")
    return widths.pop()


def bmp(path):
    """An uncompressed BMP: (row, pixel, offset), checked against its size."""
    d = read(path)
    row, pixel, off = probe.bmp(path)
    height = abs(struct.unpack_from("<i", d, 22)[0])
    compression = struct.unpack_from("<I", d, 30)[0]
    check(compression in (0, 3), "compressed BMP")
    check(len(d) >= off + row * height, "BMP shorter than its rows")
    return row, pixel, off
