"""Random record layouts of everyday fields and their values, for the native
makers: each field has a kind (what it holds), an abstract type and a role,
and a generator of its values. The makers decide how each type is declared;
this module only says what the records hold."""
import math
import random

WORDS = ("amber basil cedar delta ember fjord gable harbor indigo juniper kestrel lantern "
         "meadow nectar orchid pepper quartz raven saffron timber umber velvet willow "
         "yarrow zephyr anchor beacon canyon dune falcon glacier heron island jasper "
         "lagoon marble north ocean pine ridge summit thistle valley walnut").split()

INT_RANGE = {"u8": (0, 255), "i8": (-128, 127), "u16": (0, 65535), "i16": (-32768, 32767),
             "u32": (0, 2**32 - 1), "i32": (-2**31, 2**31 - 1), "u64": (0, 2**64 - 1),
             "i64": (-2**63, 2**63 - 1)}
SIZE = {"u8": 1, "i8": 1, "u16": 2, "i16": 2, "u32": 4, "i32": 4, "u64": 8, "i64": 8,
        "f32": 4, "f64": 8}
ROLE = {"counter": "counter", "time": "time", "enum": "enum", "flags": "flags"}
KINDS = ("counter", "time", "enum", "flags", "price", "reading", "quantity", "name",
         "reserved", "hash")


class Undeclarable(Exception):
    """The maker has no type for this kind of field."""


class Field:
    def __init__(self, kind, type_, size, values, pad=" "):
        self.kind, self.type, self.size, self.values, self.pad = kind, type_, size, values, pad

    @property
    def role(self):
        return ROLE.get(self.kind, "-")


def pick(rng, options, allowed):
    """One of options that the maker can declare, or its signed
    counterpart for makers without unsigned integers."""
    choices = [t for t in options if t in allowed]
    choices = choices or ["i" + t[1:] for t in options if "i" + t[1:] in allowed]
    if not choices:
        raise Undeclarable
    return rng.choice(choices)


def counter(rng, n, allowed, limit):
    type_ = pick(rng, ["u16", "u32", "u32", "u64", "i32", "i64"], allowed)
    step = rng.choice([1, 1, 1, 2, 5, 10])
    top = min(INT_RANGE[type_][1], limit.get(type_, INT_RANGE[type_][1]))
    start = rng.randrange(0, max(1, top - step * n)) if rng.random() < 0.5 else rng.choice([0, 1])
    return Field("counter", type_, SIZE[type_], [start + step * i for i in range(n)])


def times(rng, n, allowed, limit):
    unit = rng.choice(["s", "s", "ms", "us", "ns"])
    scale = {"s": 1, "ms": 10**3, "us": 10**6, "ns": 10**9}[unit]
    wide = [t for t in allowed if limit.get(t, INT_RANGE.get(t, (0, 0))[1]) > 1.8e9 * scale]
    type_ = pick(rng, ["u32", "i32", "i64"] if unit == "s" else ["i64", "u64"], wide)
    clock = rng.uniform(1.45e9, 1.76e9)
    gap = rng.choice([0.5, 3.0, 60.0, 900.0])
    values = []
    for _ in range(n):
        clock += rng.expovariate(1 / gap)
        values.append(int(clock * scale))
    return Field("time", type_, SIZE[type_], values)


def enum(rng, n, allowed, limit):
    type_ = pick(rng, ["u8", "u8", "i8", "u16", "i16", "i32", "u32"], allowed)
    top = min(INT_RANGE[type_][1], limit.get(type_, 10**9), 600)
    options = rng.sample(range(0, top), rng.randrange(2, 7))
    weights = [rng.random() + 0.1 for _ in options]
    return Field("enum", type_, SIZE[type_], rng.choices(options, weights, k=n))


def flags(rng, n, allowed, limit):
    type_ = pick(rng, ["u8", "u8", "u16", "u32"], allowed)
    width = 8 * SIZE[type_] - (type_[0] == "i")
    bits = rng.sample(range(width), rng.randrange(2, min(width, 9)))
    top = limit.get(type_)
    if top is not None:
        bits = [b for b in bits if (1 << b) <= top // 2] or [0, 1]
    odds = {b: rng.uniform(0.05, 0.9) for b in bits}
    return Field("flags", type_, SIZE[type_],
                 [sum(1 << b for b in bits if rng.random() < odds[b]) for _ in range(n)])


def price(rng, n, allowed, limit):
    type_ = pick(rng, ["f32", "f64"], allowed)
    level = rng.uniform(0.5, 900)
    values = []
    for _ in range(n):
        level = max(0.01, level * (1 + rng.gauss(0, 0.004)))
        values.append(round(level, 2))
    return Field("price", type_, SIZE[type_], values)


def reading(rng, n, allowed, limit):
    type_ = pick(rng, ["i16", "i16", "i32", "f32", "f64"], allowed)
    mean = rng.uniform(-400, 1200)
    spread = rng.choice([2, 15, 120])
    phase = rng.uniform(0, 6.3)
    raw = [mean + spread * math.sin(phase + i / 17) + rng.gauss(0, spread / 4) for i in range(n)]
    if type_.startswith("f"):
        return Field("reading", type_, SIZE[type_], raw)
    lo, hi = INT_RANGE[type_]
    top = limit.get(type_, hi)
    return Field("reading", type_, SIZE[type_], [max(lo, min(top, int(v))) for v in raw])


def quantity(rng, n, allowed, limit):
    type_ = pick(rng, ["u16", "u32", "i32", "i16"], allowed)
    top = min(INT_RANGE[type_][1], limit.get(type_, 10**9), rng.choice([50, 1000, 30000]))
    return Field("quantity", type_, SIZE[type_], [int(rng.paretovariate(1.2)) % top for _ in range(n)])


def name(rng, n, allowed, limit):
    size = rng.randrange(4, 25)
    pool = rng.sample(WORDS, rng.randrange(3, 12))
    values = []
    for _ in range(n):
        word = rng.choice(pool)
        if rng.random() < 0.3:
            word += " " + rng.choice(WORDS)
        values.append(word[:size])
    return Field("name", "text", size, values)


def reserved(rng, n, allowed, limit):
    return Field("reserved", "zeros", rng.randrange(1, 13), [None] * n)


def hashes(rng, n, allowed, limit):
    size = rng.choice([4, 8, 16, 20])
    return Field("hash", "bytes", size, [rng.randbytes(size) for _ in range(n)])


MAKERS = {"counter": counter, "time": times, "enum": enum, "flags": flags, "price": price,
          "reading": reading, "quantity": quantity, "name": name, "reserved": reserved,
          "hash": hashes}


def fields(rng, n, allowed, kinds=KINDS, limit=None, most=9):
    """A list of fields for n records, of the types in allowed (and text,
    zeros, bytes when their kinds are asked for); limit caps an integer
    type's values (COBOL's digits)."""
    limit = limit or {}
    chosen = []
    weights = {"counter": 2, "time": 2, "enum": 3, "flags": 2, "price": 2, "reading": 3,
               "quantity": 3, "name": 2, "reserved": 1, "hash": 1}
    pool = [k for k in kinds for _ in range(weights[k])]
    for _ in range(rng.randrange(3, most + 1)):
        try:
            chosen.append(MAKERS[rng.choice(pool)](rng, n, allowed, limit))
        except Undeclarable:
            pass
    return chosen


MOST_RECORDS = 4000


def record_count(rng, length, header):
    """From 2 to a few thousand records, most files within 64000 bytes."""
    if rng.random() < 0.1:
        return rng.randrange(2, 12)
    room = (rng.choice([63000] * 9 + [180000]) - header) // length
    return rng.randrange(min(20, room), max(21, min(room, MOST_RECORDS)))
