#!/usr/bin/env python3
"""A fifth held-out set for the field inference: records of flight legs,
bank transactions, game save slots, weather-station samples, log events,
parcel tracking and meter readings (r5/layouts.py draws them), written by
Node.js (Buffer write methods or a DataView, r5/writer.js; dBase tables
by the dbffile package, r5/dbf_writer.js), Lua's string.pack (r5/writer.lua,
with its own alignment `!`), PHP's pack() (r5/writer.php) and Go's
encoding/binary.Write of a struct (r5/go_source.py), little- or big-endian,
packed or laid out as C aligns them, after a header or none. Every file is
read back by its manifest fields alone (native/check.py) and its header
compared with the one planned before it is kept.

    make_r5_records.py OUT_DIR [--count N] [--seed S]

Node packages are looked for in NODE_PATH (default /work/tools/node/node_modules).
"""
import argparse
import datetime
import json
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "r5"), os.path.join(HERE, "native")]
import check  # noqa: E402
from command import run  # noqa: E402
import go_source  # noqa: E402
import layouts  # noqa: E402
from layouts import SIZE  # noqa: E402

R5 = os.path.join(HERE, "r5")
MAKERS = ["node"] * 28 + ["lua"] * 26 + ["php"] * 26 + ["go"] * 24 + ["dbf"] * 16


def wrapped(type_, value):
    """A u64 above the signed range as the signed integer of the same bits,
    for languages whose integers are signed 64-bit."""
    return value - 2 ** 64 if type_ == "u64" and value >= 2 ** 63 else value


def text_of(f, value, padded):
    return value.ljust(f.size, f.pad) if padded or f.pad == " " else value


def plain(f, value, padded=True):
    """A value as one line of text: integers in decimal, floats exactly,
    strings and bytes in hex."""
    if f.type == "text":
        return text_of(f, value, padded).encode().hex()
    if f.type == "bytes":
        return value.hex()
    return repr(float(value)) if f.type.startswith("f") else str(value)


def common(rng, aligns):
    big = rng.random() < 0.5
    max_align = rng.choice(aligns)
    header = rng.random() < 0.6
    domain, fields, n = layouts.draw(rng, 300 if header else 0)
    items, offset = layouts.header_items(rng, n) if header else ([], 0)
    starts, length = layouts.layout(fields, max_align)
    return big, max_align, items, offset, domain, fields, n, starts, length


def packing(max_align):
    return "packed" if max_align == 1 else f"aligned (at most {max_align})"


def make_node(rng, work, path):
    big, max_align, items, offset, domain, fields, n, starts, length = common(rng, [1, 8])
    mode = rng.choice(["buffer", "dataview"])
    plan = {"big": big, "mode": mode, "header_size": offset, "length": length,
            "header": [[t, v if t in ("text", "zeros") else str(v)] for t, v in items],
            "fields": [{"start": s, "type": f.type, "size": f.size, "pad": f.pad} for f, s in zip(fields, starts)],
            "records": [[None if f.type == "zeros" else f.values[i].hex() if f.type == "bytes" else
                         f.values[i] if f.type == "text" else plain(f, f.values[i]) for f in fields]
                        for i in range(n)]}
    run(["node", os.path.join(R5, "writer.js"), path], work, json.dumps(plan))
    how = "Buffer.write*" if mode == "buffer" else "DataView.set*"
    return big, items, offset, fields, n, starts, length, f"node {how}, {domain}, {packing(max_align)}"


LUA = {"u8": "I1", "i8": "i1", "u16": "I2", "i16": "i2", "u32": "I4", "i32": "i4", "u64": "I8", "i64": "i8",
       "f32": "f", "f64": "d"}


def lua_format(items, big, max_align):
    """string.pack's format and the kinds of the values it takes."""
    tokens, kinds = [">" if big else "<"] + ([f"!{max_align}"] if max_align > 1 else []), ""
    for type_, size in items:
        if type_ == "zeros":
            tokens.append("x" * size)
            continue
        tokens.append(LUA.get(type_) or f"c{size}")
        kinds += "f" if type_.startswith("f") else "i" if type_ in SIZE else "h"
    return " ".join(tokens), kinds or "-"


def make_lua(rng, work, path):
    big, max_align, items, offset, domain, fields, n, starts, length = common(rng, [1, 8, 8, 4])
    record, _ = lua_format([(f.type, f.size) for f in fields], big, max_align)
    widest = max(min(SIZE.get(f.type, 1), max_align) for f in fields)
    record += f" Xi{widest}" if widest > 1 else ""
    _, kinds = lua_format([(f.type, f.size) for f in fields], big, 1)
    header = [(t, len(v) if t == "text" else v if t == "zeros" else SIZE[t]) for t, v in items]
    header_format, header_kinds = lua_format(header, big, 1) if items else ("-", "-")
    lines = [header_format, header_kinds, record, kinds]
    lines += [v.encode().hex() if t == "text" else str(v) for t, v in items if t != "zeros"]
    lines.append(str(n))
    for i in range(n):
        lines += [str(wrapped(f.type, f.values[i])) if f.type in SIZE and not f.type.startswith("f")
                  else plain(f, f.values[i], padded=False) for f in fields if f.type != "zeros"]
    run(["lua5.4", os.path.join(R5, "writer.lua"), path], work, "\n".join(lines) + "\n")
    return big, items, offset, fields, n, starts, length, \
        f"lua string.pack '{record[:1]}{'!' + str(max_align) if max_align > 1 else ''}', {domain}, {packing(max_align)}"


PHP_LE = {"u8": "C", "i8": "c", "u16": "v", "i16": "sv", "u32": "V", "i32": "lV", "u64": "P", "i64": "qP",
          "f32": "gf", "f64": "ed"}
PHP_BE = {"u8": "C", "i8": "c", "u16": "n", "i16": "n", "u32": "N", "i32": "N", "u64": "J", "i64": "J",
          "f32": "G", "f64": "E"}


def php_format(rng, items, big):
    codes, kinds = [], ""
    for type_, size, pad in items:
        if type_ == "zeros":
            codes.append(f"x{size}")
            continue
        if type_ in SIZE:
            codes.append(rng.choice((PHP_BE if big else PHP_LE)[type_]))
            kinds += "f" if type_.startswith("f") else "i"
        else:
            codes.append(f"{'A' if pad == ' ' else 'a'}{size}")
            kinds += "h" if type_ == "bytes" else "s"
    return "".join(codes), kinds


def gaps(fields, starts, length):
    """The record's items with the alignment padding as zeros."""
    out, at = [], 0
    for f, start in zip(fields, starts):
        if start > at:
            out.append(("zeros", start - at, None))
        out.append((f.type, f.size, f.pad))
        at = start + f.size
    return out + ([("zeros", length - at, None)] if length > at else [])


def make_php(rng, work, path):
    big, max_align, items, offset, domain, fields, n, starts, length = common(rng, [1, 8])
    record, kinds = php_format(rng, gaps(fields, starts, length), big)
    header = [(t, len(v) if t == "text" else v if t == "zeros" else SIZE[t], "\0") for t, v in items]
    header_format, header_kinds = php_format(rng, header, big) if items else ("", "")
    plan = {"header": [header_format, header_kinds, [v for t, v in items if t != "zeros"]],
            "format": record, "kinds": kinds,
            "records": [[str(wrapped(f.type, f.values[i])) if f.type in SIZE and not f.type.startswith("f") else
                         f.values[i] if f.type == "text" else plain(f, f.values[i]) for f in fields
                         if f.type != "zeros"] for i in range(n)]}
    run(["php", os.path.join(R5, "writer.php"), path], work, json.dumps(plan))
    return big, items, offset, fields, n, starts, length, f"php pack('{record}'), {domain}, {packing(max_align)}"


def make_go(rng, work, path):
    big, max_align, items, offset, domain, fields, n, starts, length = common(rng, [1, 1, 8])
    record = [(t, s) for t, s, _ in gaps(fields, starts, length)]
    header = [(t, len(v) if t == "text" else v if t == "zeros" else SIZE[t]) for t, v in items]
    with open(os.path.join(work, "main.go"), "w") as src:
        src.write(go_source.program(header, record, big))
    env = dict(os.environ, GOCACHE=os.path.join(tempfile.gettempdir(), "heldr5-gocache"), GO111MODULE="off")
    done = subprocess.run(["go", "build", "-o", "records", "main.go"], cwd=work, env=env, capture_output=True,
                          text=True)
    if done.returncode:
        raise RuntimeError(f"go build: {done.stderr.strip()[-300:]}")
    lines = [v.encode().hex() if t == "text" else str(v) for t, v in items if t != "zeros"] + [str(n)]
    for i in range(n):
        lines += [plain(f, f.values[i]) for f in fields if f.type != "zeros"]
    run([os.path.join(work, "records"), path], work, "\n".join(lines) + "\n")
    return big, items, offset, fields, n, starts, length, \
        f"go binary.Write of a struct, {domain}, {'blank _ padding as C aligns' if max_align > 1 else 'packed'}"


def js_number(value):
    return str(int(value)) if float(value).is_integer() else repr(float(value))


def dbf_fields(rng, n):
    """dBase columns: (descriptor, values, the bytes each value becomes)."""
    columns, names = [], rng.sample(["CODE", "NAME", "QTY", "PRICE", "AMOUNT", "DAY", "PAID", "WEIGHT", "STOP",
                                     "SEATS", "TEMP", "CITY", "LEVEL", "SLOT", "METER"], rng.randrange(3, 9))
    for name in names:
        kind = rng.choice("CCNNNDLF")
        if kind == "C":
            size = rng.randrange(4, 21)
            values = [layouts.texts(rng, rng.choice(["code", "name"]), size, 1)[0] for _ in range(n)]
            shown = [v.ljust(size) for v in values]
        elif kind in "NF":
            places = 0 if kind == "N" and rng.random() < 0.5 else rng.randrange(1, 4)
            size = rng.randrange(6, 13)
            top = 10 ** (size - places - 2)
            values = [round(rng.uniform(-top if rng.random() < 0.4 else 0, top), places) for _ in range(n)]
            values = [int(v) if places == 0 else v for v in values]
            shown = [js_number(v).rjust(size) for v in values]
        elif kind == "D":
            size, base = 8, rng.randrange(10000, 20000)
            days = [base + rng.randrange(0, 400) for _ in range(n)]
            values = [str(datetime.date(1970, 1, 1) + datetime.timedelta(d)) for d in days]
            shown = [v.replace("-", "") for v in values]
        else:
            size = 1
            values = [rng.random() < 0.5 for _ in range(n)]
            shown = ["T" if v else "F" for v in values]
        descriptor = {"name": name, "type": kind, "size": size}
        if kind in "NF":
            descriptor["decimalPlaces"] = places
        columns.append((descriptor, values, [s.encode() for s in shown]))
    return columns


def make_dbf(rng, work, path):
    n = layouts.record_count(rng, 50, 300)
    columns = dbf_fields(rng, n)
    plan = {"version": 3, "fields": [d for d, _, _ in columns],
            "records": [{d["name"]: v[i] for d, v, _ in columns} for i in range(n)]}
    run(["node", os.path.join(R5, "dbf_writer.js"), path], work, json.dumps(plan))
    length = 1 + sum(d["size"] for d, _, _ in columns)
    offset = 32 + 32 * len(columns) + 1
    truth, at, expected = [(0, 1, "const", "-")], 1, [[] for _ in range(n)]
    for d, _, shown in columns:
        truth.append((at, d["size"], "text", "-"))
        for i in range(n):
            expected[i].append((at, shown[i]))
        at += d["size"]
    with open(path, "rb") as made:
        data = made.read()
    said = struct.unpack_from("<HH", data, 8)
    # dbffile ends the field descriptors with 0x0D and a NUL; other writers stop at the 0x0D.
    if data[-1:] != b"\x1a" or said not in ((offset, length), (offset + 1, length)) or data[offset - 1] != 0x0D:
        raise RuntimeError(f"dBase header says {said}, not ({offset}, {length}), or no 0x0D and 0x1A")
    offset = said[0]
    with open(path, "wb") as made:
        made.write(data[:-1])
    kinds = "".join(sorted({d["type"] for d, _, _ in columns}))
    return length, offset, truth, expected, f"node dbffile dBase III table ({kinds} fields)"


def make(maker, rng, work, path):
    """(length, offset, truth, expected, made_by), the header already checked."""
    if maker == "dbf":
        return make_dbf(rng, work, path)
    big, items, offset, fields, n, starts, length, what = globals()[f"make_{maker}"](rng, work, path)
    return layouts.planned(path, big, items, offset, fields, n, starts, length, what)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--count", type=int, default=len(MAKERS))
    parser.add_argument("--seed", type=int, default=2705)
    args = parser.parse_args()
    os.environ.setdefault("NODE_PATH", "/work/tools/node/node_modules")
    check.make_records(args.out, MAKERS, args.count, args.seed, 10007, make,
                       lambda maker, index: f"{maker}_{index:03d}.dat" if maker != "dbf" else f"dbf_{index:03d}.dbf")


if __name__ == "__main__":
    main()
