"""Realistic column contents for the generated records: counters, Unix
times, small enums, flag bits, quantities, prices and measurements, and
names from a word list. Everything is drawn from the `random.Random` given,
so a seed fixes the whole file."""
import re

UNITS = {"s": 1, "ms": 1000, "us": 1000000, "ns": 1000000000}


def word_list(paths, exclude=()):
    words = set()
    for path in paths:
        words |= set(re.findall(r"\b[a-z]{3,12}\b", open(path).read().lower()))
    return sorted(words - set(exclude))


def int_range(size, signed):
    bits = size * 8
    return (-(1 << (bits - 1)), (1 << (bits - 1)) - 1) if signed else (0, (1 << bits) - 1)


def int_draw(rng, signed_chance):
    """An integer column's size, whether it is signed, and its role."""
    size = rng.choice([1, 2, 4, 8])
    signed = rng.random() < signed_chance
    return size, signed, rng.choice(int_roles(size))


def quantity_bounds(rng, size, signed, fewest_digits, negative_chance):
    """The range of a quantity: up to a power of ten of at least
    fewest_digits digits, and as far below zero at negative_chance where
    signed."""
    hi = int_range(size, signed)[1]
    top = min(hi, 10 ** rng.randint(fewest_digits, min(18, len(str(hi)) - 1)))
    bottom = -top if signed and rng.random() < negative_chance else 0
    return bottom, top


def int_roles(size):
    """The roles an integer of this size can take here."""
    roles = ["counter", "enum", "flags", "-", "-"]
    if size >= 4:
        roles.append("time")
    return roles


def wrapped_counter(base, step, n, size, signed):
    """A narrow counter wraps round, as a sequence number does."""
    bits = size * 8
    hi = int_range(size, signed)[1]
    wrapped = [(base + i * step) % (1 << bits) for i in range(n)]
    return [v - (1 << bits) if signed and v > hi else v for v in wrapped]


def flag_column(rng, n, size, signed, most_bits, chances):
    """n values of 2 to most_bits independent bits, each set with its own
    chance drawn from the range chances; the sign bit stays clear."""
    bits = rng.sample(range(size * 8 - (1 if signed else 0)), min(size * 8 - 1, rng.randint(2, most_bits)))
    p = {b: rng.uniform(*chances) for b in bits}
    return [sum(1 << b for b in bits if rng.random() < p[b]) for _ in range(n)]


def int_column(rng, n, size, signed, role):
    """n values for an integer column; for a time, also its unit."""
    lo, hi = int_range(size, signed)
    if role == "counter":
        step = rng.choice([1, 1, 1, 2, 4, 8, 10, 16, 100])
        base = rng.randint(0, min(hi, 100000))
        return wrapped_counter(base, step, n, size, signed)
    if role == "time":
        unit = "s" if size == 4 else rng.choice(["s", "ms", "us", "ns"])
        t = rng.randint(1_200_000_000, 1_700_000_000)
        gap = rng.choice([1, 60, 3600, 86400])
        out = []
        for _ in range(n):
            t += rng.randint(0, gap)
            out.append(min(hi, t * UNITS[unit] + rng.randrange(UNITS[unit])))
        return out
    if role == "enum":
        values = rng.sample(range(0, min(hi + 1, rng.choice([8, 20, 256]))), rng.randint(2, 6))
        weights = [rng.random() + 0.2 for _ in values]
        return rng.choices(values, weights, k=n)
    if role == "flags":
        return flag_column(rng, n, size, signed, 6, (0.2, 0.8))
    # A quantity: mostly small, sometimes negative where signed.
    bottom, top = quantity_bounds(rng, size, signed, 2, 0.6)
    return [max(lo, rng.randint(bottom, top)) for _ in range(n)]


def float_column(rng, n, size):
    kind = rng.choice(["price", "measure", "ratio"])
    if kind == "price":
        scale = 10 ** rng.randint(1, 4)
        return [round(rng.lognormvariate(0, 1) * scale, 2) for _ in range(n)]
    if kind == "measure":
        mu, sigma = rng.uniform(-100, 1000), rng.uniform(0.1, 50)
        return [rng.gauss(mu, sigma) for _ in range(n)]
    return [rng.random() for _ in range(n)]


def text_column(rng, n, size, words):
    out = []
    for _ in range(n):
        s = rng.choice(words)
        while rng.random() < 0.3 and len(s) < size - 4:
            s += rng.choice([" ", "_", "-", ""]) + rng.choice(words)
        out.append(s[:size].encode())
    return out


# The roles of the varied integer columns, with the sizes each can take.
VARIED_KINDS = [("reading", (1, 2, 4)), ("zeros", (1, 2, 4, 8)), ("rare", (1, 2, 4, 8)),
                ("counter", (2, 4, 8)), ("time", (4, 8)), ("enum", (1, 1, 2)),
                ("flags", (1, 1, 2, 4)), ("quantity", (1, 2, 4, 8))]
VARIED_ROLES = {"counter": "counter", "time": "time", "enum": "enum", "flags": "flags"}


def varied_int_column(rng, n, size, signed, kind):
    """n values of a column drawn more widely than int_column does: signed
    readings round a level that may or may not dip below zero, columns of
    mostly zeros, columns constant but in a few records, counters with
    large steps, times out of order, 8-bit enums and flags."""
    lo, hi = int_range(size, signed)
    if kind == "reading":
        spread = rng.choice([s for s in (3, 10, 30, 100, 1000, 20000) if 8 * s <= hi])
        level = rng.uniform(-1.5, 3) * spread
        return [max(lo, min(hi, int(rng.gauss(level, spread)))) for _ in range(n)]
    if kind == "zeros":
        top = min(hi, 10 ** rng.randint(1, min(9, len(str(hi)) - 1)))
        share = rng.uniform(0.6, 0.97)
        return [0 if rng.random() < share else rng.randint(-top if signed else 1, top)
                for _ in range(n)]
    if kind == "rare":
        usual = rng.randint(0, min(hi, 1000))
        others = [rng.randint(max(lo, -1000), min(hi, 100000)) for _ in range(rng.randint(1, 3))]
        out = [usual] * n
        for i in rng.sample(range(n), min(n, rng.randint(1, 4))):
            out[i] = rng.choice(others)
        return out
    if kind == "counter":  # unsigned where it wraps
        step = rng.choice([3, 7, 25, 100, 250, 1000, 4096, 65536])
        base = rng.randint(0, 1000)
        return wrapped_counter(base, step, n, size, signed)
    if kind == "time":
        unit = "s" if size == 4 else rng.choice(["s", "ms", "us"])
        t0 = rng.randint(1_000_000_000, 1_750_000_000)
        span = rng.choice([3600, 86400, 86400 * 30, 86400 * 365])
        times = [t0 + rng.randrange(span) for _ in range(n)]
        if rng.random() < 0.5:
            times.sort()
        return [min(hi, t * UNITS[unit] + rng.randrange(UNITS[unit])) for t in times]
    if kind == "enum":
        values = rng.sample(range(-2 if signed else 0, min(hi + 1, 64)), rng.randint(2, 6))
        return [rng.choice(values) for _ in range(n)]
    if kind == "flags":
        return flag_column(rng, n, size, signed, 5, (0.1, 0.9))
    bottom, top = quantity_bounds(rng, size, signed, 1, 0.5)
    return [rng.randint(bottom, top) for _ in range(n)]


def code_column(rng, n, size):
    """Short codes of 2 to 4 capitals or digits, a few of them, padded to
    the field."""
    width = rng.randint(2, min(4, size))
    alphabet = rng.choice(["ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"])
    codes = ["".join(rng.choice(alphabet) for _ in range(rng.randint(2, width)))
             for _ in range(rng.randint(2, 30))]
    return [rng.choice(codes).encode() for _ in range(n)]
