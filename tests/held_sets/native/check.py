"""Reads a made record file back by its manifest fields alone, with Python's
struct, and compares every record with the values the maker was handed."""
import os
import random
import struct
import sys
import tempfile

FORMATS = {"u8": "B", "i8": "b", "u16": "H", "i16": "h", "u32": "I", "i32": "i",
           "u64": "Q", "i64": "q", "f32": "f", "f64": "d"}


def parse_fields(text):
    return [(int(a), int(b), c, d) for a, b, c, d in (p.split(":") for p in text.split(","))]


def decode(chunk, type_):
    base = type_[:-2] if type_.endswith(("le", "be")) else type_
    order = ">" if type_.endswith("be") else "<"
    return struct.unpack(order + FORMATS[base], chunk)[0]


def close(a, b, type_):
    if type_.startswith("f32"):
        return a == struct.unpack("<f", struct.pack("<f", b))[0] or abs(a - b) <= 1e-6 * max(1, abs(b))
    if type_.startswith("f64"):
        return a == b or abs(a - b) <= 1e-12 * max(1, abs(b))
    return a == b


def check(data, length, offset, fields, expected):
    """expected: one list per record of (start, value), value a number for
    the numeric types and bytes otherwise; every const field must hold the
    same bytes in every record. Returns a reason, or None when all agree."""
    if sum(size for _, size, _, _ in fields) != length or any(
            a[0] + a[1] != b[0] for a, b in zip(fields, fields[1:])) or fields[0][0] != 0:
        return "the fields do not tile the record"
    records = len(expected)
    if len(data) != offset + records * length:
        return f"{len(data)} bytes, not {offset} + {records} x {length}"
    types = {start: (size, type_) for start, size, type_, _ in fields}
    for start, size, type_, _ in fields:
        if type_ == "const":
            first = data[offset + start:offset + start + size]
            for r in range(records):
                if data[offset + r * length + start:offset + r * length + start + size] != first:
                    return f"the const field at {start} changes in record {r}"
    for r, values in enumerate(expected):
        base = offset + r * length
        for start, value in values:
            size, type_ = types[start]
            chunk = data[base + start:base + start + size]
            if isinstance(value, bytes):
                if chunk != value:
                    return f"record {r} field {start}: {chunk!r} not {value!r}"
            elif not close(decode(chunk, type_), value, type_):
                return f"record {r} field {start}: {decode(chunk, type_)} not {value}"
    return None


def checked_line(name, path, length, offset, truth, expected, what):
    """The file's manifest line, or None when it does not read back as made:
    then the file is removed and the reason said on standard error."""
    with open(path, "rb") as made:
        reason = check(made.read(), length, offset, truth, expected)
    if reason:
        print(f"{name}: dropped: {reason}", file=sys.stderr)
        os.remove(path)
        return None
    fields = ",".join(f"{a}:{b}:{c}:{d}" for a, b, c, d in truth)
    return f"{name}\t{length}\t{offset}\tstruct\t{what}\t{fields}"


def write_manifest(out, lines):
    with open(os.path.join(out, "manifest.tsv"), "w") as manifest:
        manifest.write("\n".join(lines) + "\n")


def make_records(out, makers, count, seed, salt, make, file_name, allowed=None):
    """Files `count` of the makers in turn (their order drawn from `seed`,
    each file's draws from seed * salt + its index), each kept with its
    manifest line when make(maker, rng, work, path) gives what it wrote and
    it reads back so; a maker that fails says why and its file goes."""
    os.makedirs(os.path.join(out, "files"), exist_ok=True)
    lines = ["#file\tlength\toffset\tkind\tmade_by\tfields"]
    order = random.Random(seed).sample(makers, len(makers))
    for index in range(count):
        maker = order[index % len(order)]
        if allowed is not None and maker not in allowed:
            continue
        rng = random.Random(seed * salt + index)
        name = file_name(maker, index)
        path = os.path.join(out, "files", name)
        with tempfile.TemporaryDirectory() as work:
            try:
                length, offset, truth, expected, what = make(maker, rng, work, path)
            except RuntimeError as error:
                print(f"{name}: dropped: {error}", file=sys.stderr)
                if os.path.exists(path):
                    os.remove(path)
                continue
        line = checked_line(name, path, length, offset, truth, expected, what)
        if line:
            lines.append(line)
    write_manifest(out, lines)
