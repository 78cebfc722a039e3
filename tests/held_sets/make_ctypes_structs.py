#!/usr/bin/env python3
"""A second held-out set for the field inference: records laid out by
Python's ctypes (natural C alignment, or packed with _pack_ = 1), little- or
big-endian structures, holding sensor-log and inventory-like content:
sequence numbers, millisecond or second times, readings as floats with small
variance, status codes, bit masks, upper-case codes, reserved zeros and
checksums as opaque bytes. The truth is each field's ctypes offset and type.

    make_ctypes_structs.py OUT_DIR [--count N] [--seed S]
"""
import argparse
import ctypes
import os
import random
import string

C = ctypes
INT_TYPES = {
    "u8": C.c_uint8, "i8": C.c_int8, "u16": C.c_uint16, "i16": C.c_int16,
    "u32": C.c_uint32, "i32": C.c_int32, "u64": C.c_uint64, "i64": C.c_int64,
    "f32": C.c_float, "f64": C.c_double,
}


def choose_fields(rng):
    kinds = ["sequence", "millis", "seconds", "reading", "status", "mask", "code",
             "reserved", "checksum", "level", "delta"]
    fields = []
    for n in range(rng.randrange(3, 10)):
        kind = rng.choice(kinds)
        name = f"x{n}"
        if kind == "sequence":
            fields.append((name, kind, rng.choice(["u16", "u32", "u64"]), {"step": rng.choice([1, 1, 3, 8])}))
        elif kind == "millis":
            fields.append((name, kind, rng.choice(["i64", "u64"]), {}))
        elif kind == "seconds":
            fields.append((name, kind, rng.choice(["u32", "i32", "i64"]), {}))
        elif kind == "reading":
            fields.append((name, kind, rng.choice(["f32", "f64"]),
                           {"mean": rng.uniform(-50, 400), "sd": rng.choice([0.1, 2.0, 30.0])}))
        elif kind == "status":
            fields.append((name, kind, rng.choice(["u8", "u16", "i32"]),
                           {"values": rng.sample(range(1, 40), rng.randrange(2, 6))}))
        elif kind == "mask":
            t = rng.choice(["u8", "u16", "u32"])
            width = C.sizeof(INT_TYPES[t]) * 8
            fields.append((name, kind, t, {"bits": rng.sample(range(width), rng.randrange(2, min(width, 8) + 1))}))
        elif kind == "code":
            fields.append((name, kind, "text", {"size": rng.randrange(3, 17)}))
        elif kind == "reserved":
            fields.append((name, kind, "const", {"size": rng.randrange(2, 13)}))
        elif kind == "checksum":
            fields.append((name, kind, "bytes", {"size": rng.choice([4, 8, 16])}))
        elif kind == "level":
            fields.append((name, kind, rng.choice(["u16", "u32"]), {"top": rng.choice([200, 5000, 40000])}))
        else:
            fields.append((name, kind, rng.choice(["i16", "i32", "i64"]), {"sd": rng.choice([20, 800, 100000])}))
    return fields


def ctype_of(kind_type, extra):
    if kind_type in ("text", "const", "bytes"):
        return C.c_char * extra["size"] if kind_type == "text" else C.c_uint8 * extra["size"]
    return INT_TYPES[kind_type]


def make_one(index, rng, out):
    big = rng.random() < 0.5
    packed = rng.random() < 0.3
    fields = choose_fields(rng)
    base = C.BigEndianStructure if big else C.LittleEndianStructure
    attrs = {"_fields_": [(n, ctype_of(t, e)) for n, _, t, e in fields]}
    if packed:
        attrs["_pack_"] = 1
    record_type = type(f"R{index}", (base,), attrs)
    length = C.sizeof(record_type)
    header = rng.choice([0, rng.randrange(16, 600)])
    count = rng.randrange(40, max(41, min(2000, (63000 - header) // length)))
    clock = rng.randrange(1_300_000_000, 1_750_000_000)
    seqs = {n: rng.randrange(0, 5000) for n, *_ in fields}
    out_bytes = bytearray(rng.randbytes(header))
    for i in range(count):
        clock += rng.randrange(0, 120)
        r = record_type()
        for n, kind, t, e in fields:
            if kind == "sequence":
                setattr(r, n, (seqs[n] + i * e["step"]) % (1 << (8 * C.sizeof(INT_TYPES[t]))))
            elif kind == "millis":
                setattr(r, n, clock * 1000 + rng.randrange(1000))
            elif kind == "seconds":
                setattr(r, n, clock)
            elif kind == "reading":
                setattr(r, n, rng.gauss(e["mean"], e["sd"]))
            elif kind == "status":
                setattr(r, n, rng.choice(e["values"]))
            elif kind == "mask":
                setattr(r, n, sum(1 << b for b in e["bits"] if rng.random() < 0.5))
            elif kind == "code":
                size = e["size"]
                word = "".join(rng.choice(string.ascii_uppercase + string.digits)
                               for _ in range(rng.randrange(1, size + 1)))
                setattr(r, n, word.encode()[:size])
            elif kind == "checksum":
                getattr(r, n)[:] = list(rng.randbytes(e["size"]))
            elif kind == "level":
                setattr(r, n, rng.randrange(e["top"]))
            elif kind == "delta":
                setattr(r, n, int(rng.gauss(0, e["sd"])))
        out_bytes += bytes(r)
    name = f"ctypes_struct_{index:03d}.bin"
    with open(os.path.join(out, "files", name), "wb") as sink:
        sink.write(out_bytes)
    parts = []
    cursor = 0
    roles = {"sequence": "counter", "millis": "time", "seconds": "time", "status": "enum",
             "mask": "flags"}
    for n, kind, t, e in fields:
        start = getattr(record_type, n).offset
        if start > cursor:
            parts.append(f"{cursor}:{start - cursor}:const:-")
        size = getattr(record_type, n).size
        if t in ("u8", "i8", "text", "const", "bytes"):
            type_name = t
        else:
            type_name = t + ("be" if big else "le")
        parts.append(f"{start}:{size}:{type_name}:{roles.get(kind, '-')}")
        cursor = start + size
    if cursor < length:
        parts.append(f"{cursor}:{length - cursor}:const:-")
    layout = "packed" if packed else "aligned"
    endian = "big" if big else "little"
    return f"{name}\t{length}\t{header}\tstruct\tpython ctypes, {layout}, {endian}-endian\t{','.join(parts)}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--count", type=int, default=100)
    parser.add_argument("--seed", type=int, default=1225)
    args = parser.parse_args()
    os.makedirs(os.path.join(args.out, "files"), exist_ok=True)
    rng = random.Random(args.seed)
    lines = ["#file\tlength\toffset\tkind\tmade_by\tfields"]
    lines += [make_one(i, rng, args.out) for i in range(args.count)]
    with open(os.path.join(args.out, "manifest.tsv"), "w") as manifest:
        manifest.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
