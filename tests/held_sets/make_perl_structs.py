#!/usr/bin/env python3
"""A held-out set of record files for the field inference, written by Perl's
pack() rather than by a C compiler or numpy: random layouts of realistic
fields (counters, times, enums, flags, prices, signed readings, quantities,
padded names, padding, hashes), little- or big-endian, after a header of
random length. The truth is the layout this script hands to Perl.

    make_perl_structs.py OUT_DIR [--count N] [--seed S]
"""
import argparse
import os
import random
import subprocess

WORDS_SOURCE = "/usr/share/common-licenses/GPL-3"

# kind: (perl letter, size, porcelain stem, signed)
INTS = {
    "u8": ("C", 1), "i8": ("c", 1),
    "u16": ("S", 2), "i16": ("s", 2),
    "u32": ("L", 4), "i32": ("l", 4),
    "u64": ("Q", 8), "i64": ("q", 8),
}
FLOATS = {"f32": ("f", 4), "f64": ("d", 8)}


def words():
    text = open(WORDS_SOURCE, encoding="utf-8").read()
    found = sorted({w.strip(".,;:()\"'").lower() for w in text.split()})
    return [w for w in found if w.isalpha() and 2 <= len(w) <= 14]


def porcelain(stem, order):
    if stem in ("u8", "i8"):
        return stem
    return stem + ("le" if order == "<" else "be")


def pick_field(rng):
    kind = rng.choice(["counter", "time", "enum", "flags", "price", "reading",
                       "quantity", "name", "pad", "hash"])
    if kind == "counter":
        return {"kind": kind, "stem": rng.choice(["u16", "u32", "u32", "u64", "i32"]),
                "start": rng.choice([0, 1, rng.randrange(1, 100000)]),
                "step": rng.choice([1, 1, 1, 2, 4, 10, 100])}
    if kind == "time":
        stem, unit = rng.choice([("u32", 1), ("i32", 1), ("i64", 1), ("i64", 1000),
                                 ("u64", 1000000), ("i64", 1000000000)])
        return {"kind": kind, "stem": stem, "unit": unit,
                "start": rng.randrange(1_000_000_000, 1_800_000_000),
                "gap": rng.choice([1, 60, 3600, 86400]), "sorted": rng.random() < 0.7}
    if kind == "enum":
        stem = rng.choice(["u8", "u8", "u16", "u32"])
        limit = {"u8": 255, "u16": 65535, "u32": 2**31}[stem]
        count = rng.randrange(2, 9)
        return {"kind": kind, "stem": stem,
                "values": sorted(rng.sample(range(0, min(limit, 5000)), count))}
    if kind == "flags":
        stem = rng.choice(["u8", "u16", "u32"])
        bits = INTS[stem][1] * 8
        used = rng.sample(range(bits), rng.randrange(3, min(bits, 10) + 1))
        return {"kind": kind, "stem": stem,
                "bits": [(b, rng.choice([0.1, 0.3, 0.5, 0.7, 0.9])) for b in used]}
    if kind == "price":
        return {"kind": kind, "stem": rng.choice(["f32", "f64"]),
                "scale": rng.choice([1, 10, 100, 1000])}
    if kind == "reading":
        return {"kind": kind, "stem": rng.choice(["i16", "i32"]),
                "sd": rng.choice([50, 500, 3000])}
    if kind == "quantity":
        return {"kind": kind, "stem": rng.choice(["u16", "u32"]),
                "top": rng.choice([100, 1000, 60000])}
    if kind == "name":
        return {"kind": kind, "size": rng.randrange(4, 25), "pad": rng.choice(["a", "A"])}
    if kind == "pad":
        return {"kind": kind, "size": rng.randrange(1, 9)}
    return {"kind": "hash", "size": rng.choice([4, 8, 16, 20])}


def field_size(f):
    if "stem" in f:
        table = INTS if f["stem"] in INTS else FLOATS
        return table[f["stem"]][1]
    return f["size"]


def perl_value(f, order):
    """Perl expression for field f's value in record $i, and its pack letter."""
    stem = f.get("stem")
    mod = "" if stem in ("u8", "i8", None) else order
    letter = (INTS.get(stem) or FLOATS.get(stem) or ("", 0))[0] + mod if stem else ""
    kind = f["kind"]
    if kind == "counter":
        return f"{f['start']} + $i * {f['step']}", letter
    if kind == "time":
        if f["sorted"]:
            base = f"($t{id(f)} += int(rand({f['gap']})) + 1)"
        else:
            base = f"({f['start']} + int(rand(86400 * 365)))"
        return f"{base} * {f['unit']}", letter
    if kind == "enum":
        vals = ",".join(str(v) for v in f["values"])
        return f"(({vals}))[int(rand({len(f['values'])}))]", letter
    if kind == "flags":
        parts = " | ".join(f"(rand() < {p} ? {1 << b} : 0)" for b, p in f["bits"])
        return parts, letter
    if kind == "price":
        return f"int(exp(rand(5)) * {f['scale']}) / 100", letter
    if kind == "reading":
        return f"int((rand() + rand() + rand() - 1.5) * {f['sd']})", letter
    if kind == "quantity":
        return f"int(rand({f['top']}))", letter
    if kind == "name":
        return ("join(' ', map { $w[int(rand(@w))] } 1 .. 1 + int(rand(2)))",
                f"{f['pad']}{f['size']}")
    if kind == "pad":
        return None, f"x{f['size']}"
    return f"join('', map {{ chr(int(rand(256))) }} 1 .. {f['size']})", f"a{f['size']}"


def truth(f, order):
    role = {"counter": "counter", "time": "time", "enum": "enum", "flags": "flags"}.get(
        f["kind"], "-")
    if f["kind"] == "name":
        return "text", role
    if f["kind"] == "pad":
        return "const", role
    if f["kind"] == "hash":
        return "bytes", role
    return porcelain(f["stem"], order), role


def make_one(index, rng, out, word_list):
    order = rng.choice("<>")
    fields = []
    aligned = rng.random() < 0.6
    offset = 0
    for _ in range(rng.randrange(3, 11)):
        f = pick_field(rng)
        size = field_size(f)
        if aligned and "stem" in f and offset % size:
            pad = size - offset % size
            fields.append({"kind": "pad", "size": pad})
            offset += pad
        fields.append(f)
        offset += size
    if aligned:
        widest = max([field_size(f) for f in fields if "stem" in f] or [1])
        if offset % widest:
            pad = widest - offset % widest
            fields.append({"kind": "pad", "size": pad})
            offset += pad
    length = offset
    header = rng.choice([0, 0, rng.randrange(8, 400)])
    records = rng.randrange(30, max(31, min(1500, (63000 - header) // length)))
    seed = rng.randrange(1, 2**31)
    template = []
    values = []
    for f in fields:
        expr, letter = perl_value(f, order)
        template.append(letter)
        if expr is not None:
            values.append(expr)
    counters = "".join(f"my $t{id(f)} = {f['start']};\n" for f in fields
                       if f["kind"] == "time")
    script = f"""
srand({seed});
my @w = qw({' '.join(word_list)});
binmode STDOUT;
print join('', map {{ chr(32 + int(rand(95))) }} 1 .. {header});
{counters}
for my $i (0 .. {records - 1}) {{
  print pack('{''.join(template)}', {', '.join(values)});
}}
"""
    name = f"perl_struct_{index:03d}.bin"
    with open(os.path.join(out, "files", name), "wb") as sink:
        subprocess.run(["perl", "-e", script], stdout=sink, check=True)
    parts = []
    start = 0
    for f in fields:
        kind, role = truth(f, order)
        parts.append(f"{start}:{field_size(f)}:{kind}:{role}")
        start += field_size(f)
    endian = "little" if order == "<" else "big"
    return f"{name}\t{length}\t{header}\tstruct\tperl pack, {endian}-endian\t{','.join(parts)}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--count", type=int, default=80)
    parser.add_argument("--seed", type=int, default=20261225)
    args = parser.parse_args()
    os.makedirs(os.path.join(args.out, "files"), exist_ok=True)
    rng = random.Random(args.seed)
    word_list = rng.sample(words(), 300)
    lines = ["#file\tlength\toffset\tkind\tmade_by\tfields"]
    for index in range(args.count):
        lines.append(make_one(index, rng, args.out, word_list))
    with open(os.path.join(args.out, "manifest.tsv"), "w") as manifest:
        manifest.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
