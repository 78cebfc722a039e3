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


def int_roles(size):
    """The roles an integer of this size can take here."""
    roles = ["counter", "enum", "flags", "-", "-"]
    if size >= 4:
        roles.append("time")
    return roles


def int_column(rng, n, size, signed, role):
    """n values for an integer column; for a time, also its unit."""
    lo, hi = int_range(size, signed)
    if role == "counter":
        step = rng.choice([1, 1, 1, 2, 4, 8, 10, 16, 100])
        base = rng.randint(0, min(hi, 100000))
        # A narrow counter wraps round, as a sequence number does.
        bits = size * 8
        wrapped = [(base + i * step) % (1 << bits) for i in range(n)]
        return [v - (1 << bits) if signed and v > hi else v for v in wrapped]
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
        bits = rng.sample(range(size * 8 - (1 if signed else 0)), min(size * 8 - 1, rng.randint(2, 6)))
        p = {b: rng.uniform(0.2, 0.8) for b in bits}
        return [sum(1 << b for b in bits if rng.random() < p[b]) for _ in range(n)]
    # A quantity: mostly small, sometimes negative where signed.
    top = min(hi, 10 ** rng.randint(2, min(18, len(str(hi)) - 1)))
    bottom = -top if signed and rng.random() < 0.6 else 0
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
