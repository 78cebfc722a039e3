#!/usr/bin/env python3
"""A sixth held-out set for the field inference: hospital admissions,
library loans, AIS ship positions, seismograph samples, payroll rows,
elevator events, taxi trips and lab readings (r6/domains.py draws them), laid
out packed or as C aligns them (at most 4 or 8), little- or big-endian,
after a header or none. Python only lists the items; the bytes are written
by OCaml's Bytes setters (r6/writer.ml), Erlang's bit syntax
(r6/writer.erl), Guile's bytevector setters (r6/writer.scm) and R's
writeBin (r6/writer.R), and D structs, natural or align(1), by rawWrite
with the layout printed from .offsetof (r6/d_source.py); and dBase tables
by R's foreign::write.dbf (r6/dbf_table.py, the deletion flag const, every
column text, sized as the file's header says). Every file is read
back by its manifest fields alone (native/check.py) and its header compared
with the one planned before it is kept.

    make_r6_records.py OUT_DIR [--count N] [--seed S] [--makers ocaml,erlang,...]
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "r6"), os.path.join(HERE, "r5"), os.path.join(HERE, "native")]
import check  # noqa: E402
import d_source  # noqa: E402
import dbf_table  # noqa: E402
from command import run  # noqa: E402
import layouts  # noqa: E402
import domains  # noqa: E402
from layouts import SIZE  # noqa: E402

R6 = os.path.join(HERE, "r6")
WRITERS = {"ocaml": ["ocaml", os.path.join(R6, "writer.ml")], "erlang": ["escript", os.path.join(R6, "writer.erl")],
           "guile": ["guile", "--no-auto-compile", os.path.join(R6, "writer.scm")],
           "r": ["Rscript", os.path.join(R6, "writer.R")]}
MAKERS = ["ocaml"] * 22 + ["erlang"] * 22 + ["guile"] * 22 + ["r"] * 22 + ["d"] * 16 + ["dbf"] * 10
HOW = {"ocaml": "ocaml Bytes.set_*", "erlang": "erlang bit syntax", "guile": "guile bytevector-*-set!",
       "r": "R writeBin"}


def signed(type_, value):
    """The signed integer of the same bits, for integers no wider than the
    field (OCaml's Int32/Int64 and R's integers)."""
    bits = 8 * SIZE[type_]
    return value - 2 ** bits if value >= 2 ** (bits - 1) else value


def item(maker, type_, value, big):
    """One line of the writers' item list."""
    if type_ == "zeros":
        return f"zero {value}"
    if type_ in ("text", "bytes"):
        return f"hex {value.hex()}"
    name = layouts.porcelain(type_, big)
    if type_.startswith("f"):
        return f"{name} {float(value):.17e}"
    if maker in ("ocaml", "r"):
        value = signed(type_, value)
    if maker == "r" and SIZE[type_] == 8:
        low, high = value & 0xFFFFFFFF, (value >> 32) & 0xFFFFFFFF
        return f"{name} {signed('u32', low)} {signed('u32', high)}"
    return f"{name} {value}"


def header_items(items):
    return [(t, v.encode() if t == "text" else v) for t, v in items]


def record_items(fields, starts, length, i):
    out, at = [], 0
    for f, start in zip(fields, starts):
        if start > at:
            out.append(("zeros", start - at))
        value = f.size if f.type == "zeros" else f.values[i]
        out.append((f.type, value.encode().ljust(f.size, f.pad.encode()) if f.type == "text" else value))
        at = start + f.size
    return out + ([("zeros", length - at)] if length > at else [])


def make_items(maker, rng, work, path):
    big = rng.random() < 0.5
    max_align = rng.choice([1, 4, 8, 8])
    with_header = rng.random() < 0.65
    domain, fields, n = domains.draw(rng, 300 if with_header else 0)
    items, offset = domains.header(rng, n) if with_header else ([], 0)
    starts, length = layouts.layout(fields, max_align)
    lines = [item(maker, t, v, big) for t, v in header_items(items)]
    for i in range(n):
        lines += [item(maker, t, v, big) for t, v in record_items(fields, starts, length, i)]
    ops = os.path.join(work, "items.txt")
    with open(ops, "w") as listing:
        listing.write("\n".join(lines) + "\n")
    run(WRITERS[maker] + [ops, path], work)
    packing = "packed" if max_align == 1 else f"aligned (at most {max_align})"
    return big, items, offset, fields, n, starts, length, f"{HOW[maker]}, {domain}, {packing}"


def make(maker, rng, work, path):
    """(length, offset, truth, expected, made_by), the header already checked."""
    if maker == "dbf":
        return dbf_table.make(rng, work, path)
    if maker == "d":
        big, items, offset, fields, n, starts, length, what = d_source.make(rng, work, path)
    else:
        big, items, offset, fields, n, starts, length, what = make_items(maker, rng, work, path)
    return layouts.planned(path, big, items, offset, fields, n, starts, length, what)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--count", type=int, default=len(MAKERS))
    parser.add_argument("--seed", type=int, default=2806)
    parser.add_argument("--makers", default=",".join(sorted(set(MAKERS))))
    args = parser.parse_args()
    allowed = args.makers.split(",")
    check.make_records(args.out, MAKERS, args.count, args.seed, 10009, make,
                       lambda maker, index: f"{maker}_{index:03d}.{'dbf' if maker == 'dbf' else 'dat'}", allowed)


if __name__ == "__main__":
    main()
