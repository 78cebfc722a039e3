#!/usr/bin/env python3
"""A fourth held-out set for the field inference: record files written by
programs in Free Pascal (file of record, packed or not, or a header and
BlockWrite), Ada (Direct_IO, Sequential_IO, or Stream_IO after a text
header), gfortran (unformatted sequential records between their length
markers, or direct access), GnuCOBOL (record sequential files of PIC X,
DISPLAY digits, BINARY, COMP-5 and COMP-3 items), Java (DataOutputStream
and a little-endian ByteBuffer), Tcl's binary format and Rust's
to_le_bytes/to_be_bytes. This script only draws the fields and values
(native/plan.py) and writes each program's source (native/sources.py); the
layout is the one each compiler printed from its program, and every file is
read back by its manifest fields (native/check.py) before it is kept.

    make_native_records.py OUT_DIR [--count N] [--seed S]
"""
import argparse
import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "native"))
import check  # noqa: E402
from command import run  # noqa: E402
import plan  # noqa: E402
import sources  # noqa: E402

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "native")
ALL = list(plan.SIZE)
SIGNED = ["i8", "i16", "i32", "i64", "f32", "f64"]
MAKERS = ["pascal"] * 20 + ["ada"] * 16 + ["fortran"] * 20 + ["cobol"] * 18 + ["java"] * 16 + \
    ["tcl"] * 15 + ["rust"] * 15



def suffix(type_, big):
    return type_ if type_ in ("u8", "i8") else type_ + ("be" if big else "le")


def number(f, v):
    return f"{v:.17e}" if f.type.startswith("f") else str(v)


def header_text(rng, maker, n):
    return rng.choice([f"{maker.upper()} RECORDS v{rng.randrange(1, 9)}.{rng.randrange(10)} count={n}",
                       f"# {rng.choice(plan.WORDS)} log, {n} records",
                       f"{rng.choice(plan.WORDS).upper()}{rng.randrange(100, 999)}"])


def expected_value(f, start, i):
    """(start, value) for field f's value in record i, as the check wants it."""
    if f.type == "zeros":
        return []
    if f.type == "bytes":
        return [(start, f.values[i])]
    if f.type == "text":
        pad = b" " if f.pad == " " else b"\0"
        return [(start, f.values[i].encode().ljust(f.size, pad))]
    return [(start, f.values[i])]


def truth_pieces(f, start, size, big):
    if f.type == "text" and f.pad == "L":
        return [(start, 1, "u8", "-"), (start + 1, size - 1, "text", "-")]
    kind = {"text": "text", "zeros": "const", "bytes": "bytes"}.get(f.type)
    return [(start, size, kind or suffix(f.type, big), f.role)]


def fill_gaps(pieces, length):
    out, at = [], 0
    for p in sorted(pieces):
        if p[0] > at:
            out.append((at, p[0] - at, "const", "-"))
        out.append(p)
        at = p[0] + p[1]
    if at < length:
        out.append((at, length - at, "const", "-"))
    return out


def compiled_records(fields, offsets, length, big):
    pieces, expected = [], [[] for _ in fields[0].values]
    for f, start in zip(fields, offsets):
        size = f.size
        pieces += truth_pieces(f, start, size, big)
        for i in range(len(f.values)):
            if f.type == "text" and f.pad == "L":
                text = f.values[i].encode()
                expected[i] += [(start, len(text)), (start + 1, text.ljust(size - 1, b"\0"))]
            else:
                expected[i] += expected_value(f, start, i)
    return fill_gaps(pieces, length), expected


def value_lines(fields, i, signed_bytes=False):
    lines = []
    for f in fields:
        if f.type == "zeros":
            continue
        if f.type == "bytes":
            lines += [str(b - 256 if signed_bytes and b > 127 else b) for b in f.values[i]]
        elif f.type == "text":
            lines.append(f.values[i])
        else:
            lines.append(number(f, f.values[i]))
    return lines


def make_pascal(rng, work, out_path):
    packed = rng.random() < 0.4
    header = rng.choice([0, 0, rng.randrange(8, 400)])
    fields, n = draw(rng, ALL, header, pads=(" ", "\0", "L"))
    named = [(f"f{k}", f) for k, f in enumerate(fields)]
    with open(os.path.join(work, "records.pas"), "w") as src:
        src.write(sources.pascal(named, packed, header))
    run(["fpc", "-O1", "-v0", "records.pas"], work)
    layout = [int(x) for x in run(["./records", "layout"], work).split()]
    length, offsets = layout[0], layout[1:]
    text = header_text(rng, "pascal", n)[:header] if header else None
    lines = [str(n)] + ([text] if header else [])
    for i in range(n):
        lines += value_lines(fields, i)
    run(["./records", out_path], work, "\n".join(lines) + "\n")
    truth, expected = compiled_records(fields, offsets, length, False)
    what = f"fpc {'packed record' if packed else 'record'}, " + \
        ("untyped file, BlockWrite after a text header" if header else "file of record")
    return length, header, truth, expected, what


def draw(rng, allowed, header, extra=8, kinds=plan.KINDS, limit=None, pads=(" ", "\0")):
    fields = plan.fields(rng, plan.MOST_RECORDS, allowed, kinds, limit)
    n = plan.record_count(rng, sum(f.size for f in fields) + extra, header)
    for f in fields:
        f.values = f.values[:n]
        if f.type == "text":
            f.pad = rng.choice(pads)
            f.values = [v[:f.size - (f.pad == "L")] for v in f.values]
    return fields, n


def make_ada(rng, work, out_path):
    io = rng.choice(["direct", "sequential", "stream"])
    packed = io != "stream" and rng.random() < 0.35
    header = rng.randrange(6, 300) if io == "stream" else 0
    fields, n = draw(rng, ALL, header)
    named = [(f"F{k}", f) for k, f in enumerate(fields)]
    package_ads, body = sources.ada(named, packed, io)
    with open(os.path.join(work, "recs.ads"), "w") as src:
        src.write(package_ads)
    with open(os.path.join(work, "records.adb"), "w") as src:
        src.write(body)
    run(["gnatmake", "-q", "-O1", "records.adb"], work)
    layout = [int(x) for x in run(["./records", "layout"], work).split()]
    if io == "stream":
        offsets, at = [], 0
        for f in fields:
            offsets.append(at)
            at += f.size
        length = at
    else:
        length, offsets = layout[0], layout[1:]
    lines = [str(n)] + ([header_text(rng, "ada", n)[:header], str(header)] if header else [])
    for i in range(n):
        lines += value_lines(fields, i)
    run(["./records", out_path], work, "\n".join(lines) + "\n")
    truth, expected = compiled_records(fields, offsets, length, False)
    what = {"direct": "Ada.Direct_IO", "sequential": "Ada.Sequential_IO",
            "stream": "Ada.Streams.Stream_IO, a text header then R'Write"}[io]
    return length, header, truth, expected, f"gnat {what}{', pragma Pack' if packed else ''}"


def make_fortran(rng, work, out_path):
    access = rng.choice(["sequential"] * 3 + ["direct"])
    big = rng.random() < 0.5
    convert = "big_endian" if big else "little_endian"
    fields, n = draw(rng, SIGNED, 60, pads=(" ",))
    named = [(f"f{k}", f) for k, f in enumerate(fields)]
    items = sum(f.size for f in fields)
    with open(os.path.join(work, "records.f90"), "w") as src:
        src.write(sources.fortran(named, access, convert, items))
    run(["gfortran", "-O1", "-ffree-line-length-none", "-o", "records", "records.f90"], work)
    sizes = [int(x) for x in run(["./records", "layout"], work).split()]
    if sizes != [f.size for f in fields]:
        raise RuntimeError(f"gfortran item sizes {sizes}")
    header = rng.choice([0, rng.randrange(8, 200)])
    text = header_text(rng, "fortran", n)
    lines = [str(n), text, str(header)]
    for i in range(n):
        lines += value_lines(fields, i, signed_bytes=True)
    run(["./records", out_path], work, "\n".join(lines) + "\n")
    marker = 4 if access == "sequential" else 0
    offsets, at = [], marker
    for f in fields:
        offsets.append(at)
        at += f.size
    length = at + marker
    truth, expected = compiled_records(fields, offsets, length, big)
    if access == "sequential":
        offset = header + 8 if header else 0
        what = f"gfortran unformatted sequential, convert={convert}"
    else:
        offset = items if header else 0
        what = f"gfortran unformatted direct access, recl={items}, convert={convert}"
    return length, offset, truth, expected, what


COBOL_DIGITS = {1: 2, 2: 4, 4: 9, 8: 18}
COBOL_LIMIT = {"u8": 99, "i8": 99, "u16": 9999, "i16": 9999, "u32": 999_999_999,
               "i32": 999_999_999, "u64": 10**18 - 1, "i64": 10**18 - 1}


def packed_decimal(text, signed, digits):
    negative = text.startswith("-")
    nibbles = text.lstrip("-").replace(".", "").rjust(digits, "0")
    nibbles += ("D" if negative else "C") if signed else "F"
    if len(nibbles) % 2:
        nibbles = "0" + nibbles
    return bytes.fromhex(nibbles)


def make_cobol(rng, work, out_path):
    native = rng.random() < 0.35
    allowed = ["u8", "i8", "u16", "i16", "u32", "i32", "u64", "i64", "f64"]
    kinds = [k for k in plan.KINDS if k != "hash"]
    fields, n = draw(rng, allowed, 0, kinds=kinds, limit=COBOL_LIMIT, pads=(" ",))
    clauses, pieces, expected, at = [], [], [[] for _ in range(n)], 0
    for k, f in enumerate(fields):
        name = f"F{k}"
        if f.type == "text":
            clauses.append((name, f"PIC X({f.size})", f))
            pieces.append((at, f.size, "text", "-"))
            for i in range(n):
                expected[i].append((at, f.values[i].encode().ljust(f.size)))
        elif f.type == "zeros":
            clauses.append((name, f"PIC X({f.size})", f))
            pieces.append((at, f.size, "const", "-"))
        elif f.type == "f64":
            signed = min(f.values) < 0 or rng.random() < 0.3
            f.values = [f"{v:.2f}" for v in f.values]
            picture = ("S" if signed else "") + "9(6)V99"
            if rng.random() < 0.5:
                size = 5
                clauses.append((name, f"PIC {picture} COMP-3", f))
                pieces.append((at, size, "bytes", "-"))
                for i in range(n):
                    expected[i].append((at, packed_decimal(f.values[i], signed, 8)))
            else:
                size = 9 if signed else 8
                clauses.append((name, f"PIC {picture}" + (" SIGN LEADING SEPARATE" if signed else ""), f))
                pieces.append((at, size, "text", "-"))
                for i in range(n):
                    v = f.values[i]
                    digits = v.lstrip("-").replace(".", "").rjust(8, "0")
                    expected[i].append((at, ((("-" if v.startswith("-") else "+") if signed else "")
                                              + digits).encode()))
            f.size = size
        else:
            usage = "COMP-5" if (native if rng.random() < 0.85 else not native) else "BINARY"
            sign = "S" if f.type.startswith("i") else ""
            clauses.append((name, f"PIC {sign}9({COBOL_DIGITS[f.size]}) {usage}", f))
            pieces.append((at, f.size, suffix(f.type, usage == "BINARY"), f.role))
            for i in range(n):
                expected[i].append((at, f.values[i]))
        at += f.size
    header = rng.random() < 0.3
    with open(os.path.join(work, "records.cob"), "w") as src:
        src.write(sources.cobol(clauses, header))
    run(["cobc", "-x", "-free", "-O", "-o", "records", "records.cob"], work)
    sizes = [int(x) for x in run(["./records", "layout"], work).split()]
    if sizes != [at] + [f.size for f in fields]:
        raise RuntimeError(f"cobc item sizes {sizes}, planned {[at] + [f.size for f in fields]}")
    lines = [str(n), header_text(rng, "cobol", n)]
    for i in range(n):
        lines += [f.values[i] if f.type in ("text", "f64") else str(f.values[i])
                  for f in fields if f.type != "zeros"]
    run(["./records", out_path], work, "\n".join(lines) + "\n")
    usages = sorted({next((u for u in ("BINARY", "COMP-5", "COMP-3") if u in picture),
                          "PIC 9 DISPLAY" if "9(" in picture else "PIC X") for _, picture, _ in clauses})
    return at, at if header else 0, pieces, expected, \
        f"GnuCOBOL record sequential ({', '.join(usages)}){', a header record' if header else ''}"


def plan_header(rng, big, n, maker):
    """Items of a header: a magic, a version, the count and reserved bytes,
    or a text line, padded to a random length."""
    size = rng.randrange(8, 600)
    if rng.random() < 0.5:
        items = [f"text N 4 {rng.choice(plan.WORDS)[:4].upper()}", f"{suffix('u16', big)} {rng.randrange(1, 6)}",
                 f"{suffix('u32', big)} {n}"]
        used = 10
    else:
        text = header_text(rng, maker, n) + "\n"
        items, used = [f"text N {len(text) - 1} {text[:-1]}", "u8 10"], len(text)
    if size <= used:
        size = used + rng.randrange(0, 40)
    if size > used:
        items.append(f"zeros {size - used}")
    return items, size


def make_stream(rng, work, out_path, maker):
    big = rng.random() < 0.5
    aligned = rng.random() < 0.5
    header = rng.choice([0, 1])
    fields, n = draw(rng, ALL, 300 * header)
    pieces, at, layout = [], 0, []
    for f in fields:
        width = plan.SIZE.get(f.type, 1)
        if aligned and at % width:
            layout.append(("pad", width - at % width))
            at += width - at % width
        layout.append((f, at))
        pieces += truth_pieces(f, at, f.size, big)
        at += f.size
    widest = max(plan.SIZE.get(f.type, 1) for f in fields)
    if aligned and at % widest:
        layout.append(("pad", widest - at % widest))
        at += widest - at % widest
    items, offset = plan_header(rng, big, n, maker) if header else ([], 0)
    expected = [[] for _ in range(n)]
    for i in range(n):
        for f, start in layout:
            if f == "pad":
                items.append(f"zeros {start}")
            elif f.type == "zeros":
                items.append(f"zeros {f.size}")
            elif f.type == "bytes":
                items.append(f"bytes {f.values[i].hex()}")
            elif f.type == "text":
                items.append(f"text {'S' if f.pad == ' ' else 'N'} {f.size} {f.values[i]}")
            else:
                items.append(f"{suffix(f.type, big)} {number(f, f.values[i])}")
            if f != "pad":
                expected[i] += expected_value(f, start, i)
    command = {"java": ["java", "-cp", work, "RecordWriter"], "tcl": ["tclsh", os.path.join(HERE, "record_writer.tcl")],
               "rust": [os.path.join(work, "record_writer")]}[maker]
    run(command + [out_path], work, "\n".join(items) + "\n")
    how = {"java": "DataOutputStream" if big else "little-endian ByteBuffer", "tcl": "binary format",
           "rust": "to_be_bytes" if big else "to_le_bytes"}[maker]
    return at, offset, fill_gaps(pieces, at), expected, \
        f"{maker} {how}, {'aligned' if aligned else 'packed'}, {'big' if big else 'little'}-endian"


def build_writers(work):
    run(["javac", "-d", work, os.path.join(HERE, "RecordWriter.java")], work)
    run(["rustc", "--edition", "2021", "-O", "-o", os.path.join(work, "record_writer"),
         os.path.join(HERE, "record_writer.rs")], work)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--count", type=int, default=len(MAKERS))
    parser.add_argument("--seed", type=int, default=2604)
    args = parser.parse_args()
    os.makedirs(os.path.join(args.out, "files"), exist_ok=True)
    lines = ["#file\tlength\toffset\tkind\tmade_by\tfields"]
    order = random.Random(args.seed).sample(MAKERS, len(MAKERS))
    with tempfile.TemporaryDirectory() as shared:
        build_writers(shared)
        for index in range(args.count):
            maker = order[index % len(order)]
            rng = random.Random(args.seed * 10007 + index)
            name = f"{maker}_{index:03d}.dat"
            path = os.path.join(args.out, "files", name)
            with tempfile.TemporaryDirectory() as work:
                try:
                    if maker in ("java", "tcl", "rust"):
                        made = make_stream(rng, shared, path, maker)
                    else:
                        made = globals()[f"make_{maker}"](rng, work, path)
                except (RuntimeError, plan.Undeclarable) as error:
                    print(f"{name}: dropped: {error}", file=sys.stderr)
                    continue
            line = check.checked_line(name, path, *made)
            if line:
                lines.append(line)
    check.write_manifest(args.out, lines)


if __name__ == "__main__":
    main()
