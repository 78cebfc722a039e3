"""Reads record layouts from the formats the generated sets use, beyond
those tests/corpus/probe.py already reads (which it re-exports), so that
every expectation comes from the file's own header."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "corpus"))
import probe  # noqa: E402  (the corpus's own readers: riff, aiff, au, bmp, pnm, ...)

from setgen import Unfit, check, read  # noqa: E402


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


def caf(path):
    """Core Audio Format: (bytes per packet, the first sample of the data
    chunk, after its edit count)."""
    d = read(path)
    check(d[:4] == b"caff", "not a CAF file")
    pos, frame = 8, None
    while pos + 12 <= len(d):
        kind, size = d[pos : pos + 4], struct.unpack_from(">q", d, pos + 4)[0]
        if kind == b"desc":
            frame = struct.unpack_from(">I", d, pos + 12 + 16)[0]
        if kind == b"data":
            check(frame, "data before desc")
            return frame, pos + 12 + 4
        pos += 12 + size
    raise Unfit("no data chunk")


def voc(path):
    """Creative Voice: (the sound data's start, its block type): the first
    sound block (type 1 or 9) after the header, skipping any other blocks."""
    d = read(path)
    check(d[:19] == b"Creative Voice File", "not a VOC file")
    pos = struct.unpack_from("<H", d, 20)[0]
    while pos + 4 <= len(d) and d[pos] != 0:
        kind, size = d[pos], int.from_bytes(d[pos + 1 : pos + 4], "little")
        if kind == 1:
            return pos + 4 + 2, kind
        if kind == 9:
            return pos + 4 + 12, kind
        pos += 4 + size
    raise Unfit("no sound block")


def w64(path):
    """Sony Wave64: (block alignment, the first sample): chunks are a
    16-byte GUID and an 8-byte size that counts the chunk's own header,
    each aligned to 8 bytes."""
    d = read(path)
    check(d[:4] == b"riff" and d[24:28] == b"wave", "not a Wave64 file")
    pos, align = 40, None
    while pos + 24 <= len(d):
        kind, size = d[pos : pos + 4], struct.unpack_from("<Q", d, pos + 16)[0]
        if kind == b"fmt ":
            align = struct.unpack_from("<H", d, pos + 24 + 12)[0]
        if kind == b"data":
            check(align, "data before fmt")
            return align, pos + 24
        pos += (size + 7) // 8 * 8
    raise Unfit("no data chunk")


def tiff(path):
    """A TIFF or BigTIFF of uncompressed, interleaved strips: (row, pixel,
    the first strip's offset), checked that the strips follow each other."""
    d = read(path)
    order = {b"II": "<", b"MM": ">"}[d[:2]]
    version = struct.unpack_from(order + "H", d, 2)[0]
    if version == 42:
        ifd, count_fmt, entry_fmt, entry_size, value_at = struct.unpack_from(order + "I", d, 4)[0], "H", "HHI", 12, 8
    else:
        check(version == 43, "not a TIFF file")
        ifd, count_fmt, entry_fmt, entry_size, value_at = struct.unpack_from(order + "Q", d, 8)[0], "Q", "HHQ", 20, 12
    count = struct.unpack_from(order + count_fmt, d, ifd)[0]
    first = ifd + struct.calcsize(order + count_fmt)
    sizes = {1: 1, 3: 2, 4: 4, 16: 8}
    kinds = {1: "B", 3: "H", 4: "I", 16: "Q"}
    tags = {}
    for i in range(count):
        at = first + i * entry_size
        tag, kind, n = struct.unpack_from(order + entry_fmt, d, at)
        width = sizes.get(kind)
        if width is None:
            continue
        where = at + value_at
        if width * n > (4 if version == 42 else 8):
            where = struct.unpack_from(order + ("I" if version == 42 else "Q"), d, where)[0]
        tags[tag] = list(struct.unpack_from(order + kinds[kind] * n, d, where))
    check(tags.get(259, [1])[0] == 1, "compressed TIFF")
    check(tags.get(284, [1])[0] == 1, "planes stored apart")
    width, height = tags[256][0], tags[257][0]
    bits, samples = tags[258][0], tags.get(277, [1])[0]
    check(bits % 8 == 0, "pixels not whole bytes")
    pixel = samples * bits // 8
    row = width * pixel
    offsets, counts = tags[273], tags[279]
    per_strip = tags.get(278, [height])[0]
    for i in range(len(offsets) - 1):
        check(offsets[i] + counts[i] == offsets[i + 1], "strips apart")
        check(counts[i] == per_strip * row, "strip not whole rows")
    return row, pixel, offsets[0]


def netcdf(path):
    """netCDF classic or 64-bit offset: (record length, the first record
    variable's start), from the header's variable list."""
    d = read(path)
    check(d[:3] == b"CDF" and d[3] in (1, 2), "not a classic netCDF file")
    pos = 8  # magic, numrecs

    def u32():
        nonlocal pos
        pos += 4
        return struct.unpack_from(">I", d, pos - 4)[0]

    def name():
        n = u32()
        text = d[pos : pos + n]
        skip((n + 3) // 4 * 4)
        return text

    def skip(n):
        nonlocal pos
        pos += n

    type_size = {1: 1, 2: 1, 3: 2, 4: 4, 5: 4, 6: 8}

    def attributes():
        tag, n = u32(), u32()
        check(tag in (0, 12), "attribute list")
        for _ in range(n):
            name()
            kind, count = u32(), u32()
            skip((count * type_size[kind] + 3) // 4 * 4)

    tag, ndims = u32(), u32()
    dims = []
    for _ in range(ndims):
        name()
        dims.append(u32())
    attributes()
    tag, nvars = u32(), u32()
    check(tag == 11 or nvars == 0, "variable list")
    records = []
    for _ in range(nvars):
        name()
        n = u32()
        ids = [u32() for _ in range(n)]
        attributes()
        kind = u32()
        vsize = u32()
        begin = struct.unpack_from(">I" if d[3] == 1 else ">Q", d, pos)[0]
        skip(4 if d[3] == 1 else 8)
        if ids and dims[ids[0]] == 0:
            records.append((begin, vsize))
            one_record = type_size[kind]
            for i in ids[1:]:
                one_record *= dims[i]
    check(records, "no record variables")
    # A single record variable's records are not padded to 4 bytes.
    if len(records) == 1:
        return one_record, records[0][0]
    records.sort()
    for (b1, v1), (b2, _) in zip(records, records[1:]):
        check(b1 + v1 == b2, "record variables apart")
    return sum(v for _, v in records), records[0][0]


def mo(path):
    """GNU message catalogue: (number of strings, where the table of
    original strings starts, where the table of translations starts)."""
    d = read(path)
    order = "<" if d[:4] == b"\xde\x12\x04\x95" else ">"
    check(d[:4] in (b"\xde\x12\x04\x95", b"\x95\x04\x12\xde"), "not a .mo file")
    _, n, originals, translations = struct.unpack_from(order + "IIII", d, 4)
    return n, originals, translations


def ld_cache(path):
    """The new-format shared-library cache: (entry length, first entry, entries)."""
    d = read(path)
    magic = b"glibc-ld.so.cache1.1"
    check(d[: len(magic)] == magic, "not a new-format library cache")
    return 24, 48, struct.unpack_from("<I", d, 20)[0]
