#!/usr/bin/env python3
"""A seventh held-out set for the field inference: game scores, flight
recorder samples, inventory moves, exam results, traffic counter events,
power feeder readings, beehive monitors, ski-lift gates and vending sales
(r7/plan.py draws them), packed or laid out as C aligns them (at most 4 or
8), little- or big-endian, after a header or none. Python only lists the
items; the bytes are written by SBCL into an (unsigned-byte 8) vector
(r7/writer.lisp), by Haskell's ByteString builders (r7/Writer.hs), by C#'s
BinaryWriter on mono (r7/Writer.cs) and by Racket's integer->integer-bytes
and real->floating-point-bytes (r7/writer.rkt). Every file is read back by
its manifest fields alone (native/check.py) and its header compared with
the one planned before it is kept.

    make_r7_records.py OUT_DIR [--count N] [--seed S] [--makers sbcl,ghc,...]
"""
import argparse
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "r7"), os.path.join(HERE, "r5"), os.path.join(HERE, "native")]
import c_struct  # noqa: E402
import check  # noqa: E402
import cs_struct  # noqa: E402
import layouts  # noqa: E402
import plan  # noqa: E402
from command import run  # noqa: E402
from make_r6_records import header_items, item, record_items  # noqa: E402

R7 = os.path.join(HERE, "r7")
MAKERS = ["sbcl"] * 22 + ["ghc"] * 22 + ["mono"] * 12 + ["mono_struct"] * 12 + ["racket"] * 22 + ["tcc_struct"] * 12
HOW = {"sbcl": "sbcl write-sequence of (unsigned-byte 8)", "ghc": "ghc ByteString.Builder",
       "mono": "mono BinaryWriter", "racket": "racket integer->integer-bytes",
       "mono_struct": "mono Marshal.StructureToPtr of a [StructLayout(Sequential)] struct",
       "tcc_struct": "tcc -run, fwrite of a C struct"}


def build_writers(tools):
    """The command of each maker, the compiled ones built in `tools`."""
    run(["ghc", "-O1", "-v0", "-outputdir", tools, "-o", os.path.join(tools, "hs_writer"),
         os.path.join(R7, "Writer.hs")], tools)
    run(["mcs", "-out:" + os.path.join(tools, "Writer.exe"), os.path.join(R7, "Writer.cs")], tools)
    return {"sbcl": ["sbcl", "--script", os.path.join(R7, "writer.lisp")], "ghc": [os.path.join(tools, "hs_writer")],
            "mono": ["mono", os.path.join(tools, "Writer.exe")], "racket": ["racket", os.path.join(R7, "writer.rkt")]}


def write_items(command, lines, work, path):
    listing = os.path.join(work, "items.txt")
    with open(listing, "w") as out:
        out.write("\n".join(lines) + "\n")
    run(command + [listing, path], work)


def maker_of(writers):
    def make(maker, rng, work, path):
        # The structs are marshalled in the machine's own order.
        big = rng.random() < 0.5 and not maker.endswith("_struct")
        max_align = rng.choice([1, 4, 8, 8])
        with_header = rng.random() < 0.6
        domain, fields, n = plan.draw(rng, 400 if with_header else 0)
        items, offset = plan.header(rng, n) if with_header else ([], 0)
        lines = [item(maker, t, v, big) for t, v in header_items(items)]
        if maker == "mono_struct":
            starts, length, packing = cs_struct.make(rng, work, path, fields, n, lines)
        elif maker == "tcc_struct":
            # The header comes from the SBCL writer; the program appends the records.
            write_items(writers["sbcl"], lines, work, path)
            starts, length, packing = c_struct.make(rng, work, path, fields, n)
        else:
            starts, length = layouts.layout(fields, max_align)
            for i in range(n):
                lines += [item(maker, t, v, big) for t, v in record_items(fields, starts, length, i)]
            write_items(writers[maker], lines, work, path)
            packing = "packed" if max_align == 1 else f"aligned (at most {max_align})"
        return layouts.planned(path, big, items, offset, fields, n, starts, length,
                               f"{HOW[maker]}, {domain}, {packing}")
    return make


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--count", type=int, default=len(MAKERS))
    parser.add_argument("--seed", type=int, default=2907)
    parser.add_argument("--makers", default=",".join(sorted(set(MAKERS))))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as tools:
        check.make_records(args.out, MAKERS, args.count, args.seed, 10007, maker_of(build_writers(tools)),
                           lambda maker, index: f"{maker}_{index:03d}.dat", args.makers.split(","))


if __name__ == "__main__":
    main()
