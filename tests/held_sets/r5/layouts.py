"""Draws the records of the fifth held-out set: a domain's fields (flight
legs, bank transactions, game save slots, weather-station samples, log
events, parcel tracking, meter readings), their types and values, and where
each lands in a record laid out packed or with C's natural alignment."""

SIZE = {"u8": 1, "i8": 1, "u16": 2, "i16": 2, "u32": 4, "i32": 4, "u64": 8, "i64": 8, "f32": 4, "f64": 8}
ROLE = {"counter": "counter", "time_s": "time", "time_ms": "time", "time_us": "time", "time_ns": "time",
        "enum": "enum", "flags": "flags"}
WORDS = ["heathrow", "schiphol", "narita", "changi", "dulles", "orly", "tegel", "kastrup", "arlanda", "barajas",
         "keflavik", "lisbon", "oslo", "warsaw", "krakow", "porto", "seville", "dublin", "glasgow", "bergen",
         "amber", "cobalt", "falcon", "juniper", "marble", "nimbus", "quartz", "saffron", "tundra", "willow",
         "grocer", "pharmacy", "payroll", "utility", "transfer", "refund", "deposit", "rent", "coffee", "fuel",
         "knight", "rogue", "wizard", "ranger", "cleric", "bard", "paladin", "druid", "monk", "warlock",
         "depot", "hub", "locker", "courier", "sorting", "customs", "gateway", "station", "kiosk", "dock"]

DOMAINS = {
    "flight": ["counter", "code", "code", "time_s", "time_s", "enum", "quantity", "price", "reading", "flags",
               "reserved", "id"],
    "bank": ["counter", "time_ms", "id", "amount", "enum", "code", "name", "hash", "flags", "reserved"],
    "game": ["enum", "name", "quantity", "id", "reading", "reading", "reading", "time_s", "flags", "reserved",
             "hash", "quantity"],
    "weather": ["id", "time_s", "reading", "reading", "quantity", "reading", "enum", "flags", "counter",
                "reserved"],
    "log": ["counter", "time_ns", "enum", "quantity", "name", "flags", "hash", "id", "time_us"],
    "parcel": ["counter", "code", "time_us", "enum", "price", "name", "flags", "reserved", "quantity", "time_ms"],
    "meter": ["id", "time_s", "amount", "reading", "counter", "enum", "flags", "reserved", "reading"],
}

TYPES = {"counter": ["u16", "u32", "u32", "u64"], "time_s": ["u32", "u32", "i64", "u64"], "time_ms": ["u64", "i64"],
         "time_us": ["u64", "i64"], "time_ns": ["u64", "i64"], "enum": ["u8", "u8", "u16"],
         "flags": ["u8", "u16", "u32"], "price": ["f32", "f64"], "amount": ["f64", "f32"],
         "reading": ["i16", "i32", "f32", "f64", "i8"], "quantity": ["u8", "u16", "u32"], "id": ["u32", "u16", "u64"]}


class Field:
    def __init__(self, kind, type_, size, values, pad=None):
        self.kind, self.type, self.size, self.values, self.pad = kind, type_, size, values, pad
        self.role = ROLE.get(kind, "-")


def record_count(rng, length, header):
    r = rng.random()
    if r < 0.08:
        return rng.randrange(2, 9)
    room = 64000 if r < 0.88 else rng.randrange(64000, 240000)
    return max(2, min(4000, rng.randrange(max(3, (room - header) // (4 * length)), max(4, (room - header) // length))))


def counter_values(rng, type_, n):
    step = rng.choice([1, 1, 1, 2, 5, 10])
    limit = 2 ** (8 * SIZE[type_]) - 1
    start = rng.randrange(0, max(1, min(limit - n * step, 10 ** rng.randrange(1, 7))))
    return [start + i * step for i in range(n)]


def time_values(rng, kind, n):
    scale = {"time_s": 1, "time_ms": 10 ** 3, "time_us": 10 ** 6, "time_ns": 10 ** 9}[kind]
    at, out = rng.randrange(1_400_000_000, 1_800_000_000) * scale, []
    for _ in range(n):
        out.append(at)
        at += rng.randrange(1, 900 * scale) if scale > 1 else rng.randrange(1, 900)
    return out


def reading_values(rng, type_, n):
    if type_ == "i8":
        return [rng.randrange(-60, 60) for _ in range(n)]
    if type_ == "i16":
        centre = rng.randrange(-300, 300)
        return [max(-32768, min(32767, centre + rng.randrange(-400, 400))) for _ in range(n)]
    if type_ == "i32":
        centre = rng.randrange(-200000, 200000)
        return [centre + rng.randrange(-90000, 90000) for _ in range(n)]
    low = rng.uniform(-500, 0)
    high = low + rng.uniform(1, 1500)
    digits = rng.choice([1, 2, 3, 6])
    return [round(rng.uniform(low, high), digits) for _ in range(n)]


def numbers(rng, kind, type_, n):
    if kind == "counter":
        return counter_values(rng, type_, n)
    if kind.startswith("time"):
        return time_values(rng, kind, n)
    if kind == "enum":
        pool = rng.sample(range(0, 12 if type_ == "u8" else 600), rng.randrange(2, 8))
        return [rng.choice(pool) for _ in range(n)]
    if kind == "flags":
        bits = rng.sample(range(8 * SIZE[type_]), rng.randrange(2, 6))
        return [sum(1 << b for b in bits if rng.random() < 0.4) for _ in range(n)]
    if kind == "price":
        return [round(rng.uniform(0.5, 4000), 2) for _ in range(n)]
    if kind == "amount":
        return [round(rng.uniform(-3000, 3000), 2) for _ in range(n)]
    if kind == "reading":
        return reading_values(rng, type_, n)
    if kind == "quantity":
        top = {"u8": 250, "u16": 9000, "u32": 2_000_000}[type_]
        return [rng.randrange(0, rng.randrange(2, top)) for _ in range(n)]
    pool = [rng.randrange(1, 2 ** (8 * SIZE[type_]) - 1) for _ in range(rng.randrange(3, 40))]
    return [rng.choice(pool) for _ in range(n)]


def texts(rng, kind, size, n):
    if kind == "code":
        letters = "ABCDEFGHJKLMNPQRSTUVWXYZ0123456789"
        width = rng.randrange(2, size + 1)
        pool = ["".join(rng.choice(letters) for _ in range(width)) for _ in range(rng.randrange(3, 30))]
        return [rng.choice(pool) for _ in range(n)]
    return [rng.choice(WORDS)[:size] for _ in range(n)]


def draw_field(rng, kind, n, types=None, text_pads=(" ", "\0")):
    if kind in ("code", "name"):
        size = rng.randrange(3, 9) if kind == "code" else rng.randrange(6, 25)
        return Field(kind, "text", size, texts(rng, kind, size, n), rng.choice(text_pads))
    if kind == "reserved":
        return Field(kind, "zeros", rng.choice([1, 2, 3, 4, 6, 8]), [None] * n)
    if kind == "hash":
        size = rng.choice([4, 8, 16, 20])
        return Field(kind, "bytes", size, [rng.randbytes(size) for _ in range(n)])
    choices = [t for t in TYPES[kind] if types is None or t in types] or [t for t in types if t in SIZE]
    type_ = rng.choice(choices)
    return Field(kind, type_, SIZE[type_], numbers(rng, kind, type_, n))


def draw(rng, header=0, types=None, text_pads=(" ", "\0")):
    """A domain's name and fields (2 to 12 of them) with n values each."""
    domain = rng.choice(sorted(DOMAINS))
    kinds = [k for k in DOMAINS[domain] if rng.random() < 0.75] or DOMAINS[domain][:2]
    if rng.random() < 0.2:
        kinds = rng.sample(DOMAINS[domain], rng.randrange(2, 5))
    if rng.random() < 0.5:
        a, b = rng.randrange(len(kinds)), rng.randrange(len(kinds))
        kinds[a], kinds[b] = kinds[b], kinds[a]
    guess = sum(12 if k in ("name", "code", "hash") else 4 for k in kinds)
    n = record_count(rng, guess, header)
    return domain, [draw_field(rng, k, n, types, text_pads) for k in kinds], n


def layout(fields, max_align):
    """(starts, length): packed when max_align is 1, else each number at a
    multiple of min(its size, max_align) and the record rounded up to its
    widest alignment, as a C compiler lays out a struct."""
    starts, at, widest = [], 0, 1
    for f in fields:
        align = min(SIZE.get(f.type, 1), max_align)
        widest = max(widest, align)
        at += -at % align
        starts.append(at)
        at += f.size
    return starts, at + -at % widest


def porcelain(type_, big):
    if type_ in SIZE and SIZE[type_] > 1:
        return type_ + ("be" if big else "le")
    return {"text": "text", "zeros": "const", "bytes": "bytes"}.get(type_, type_)


def truth(fields, starts, length, big):
    """The manifest's fields, the gaps between them (padding) as const."""
    pieces, at = [], 0
    for f, start in zip(fields, starts):
        if start > at:
            pieces.append((at, start - at, "const", "-"))
        pieces.append((start, f.size, porcelain(f.type, big), f.role))
        at = start + f.size
    if at < length:
        pieces.append((at, length - at, "const", "-"))
    return pieces


def expected(fields, starts, n):
    """Per record, (start, value) as the read-back compares them."""
    out = []
    for i in range(n):
        row = []
        for f, start in zip(fields, starts):
            if f.type == "text":
                row.append((start, f.values[i].encode().ljust(f.size, f.pad.encode())))
            elif f.type == "bytes":
                row.append((start, f.values[i]))
            elif f.type != "zeros":
                row.append((start, f.values[i]))
        out.append(row)
    return out


def header_items(rng, n, magic_words=WORDS):
    """A header before the records: a magic, a version, the count and
    reserved bytes, or a text line, padded to a random length; as items
    (type, value) that every writer knows, and its size."""
    if rng.random() < 0.5:
        items = [("text", rng.choice(magic_words)[:4].upper().ljust(4, "X")), ("u16", rng.randrange(1, 9)),
                 ("u32", n)]
        used = 10
    else:
        line = rng.choice([f"{rng.choice(magic_words).upper()} EXPORT v{rng.randrange(1, 5)}.{rng.randrange(10)} "
                           f"records={n}", f"# {rng.choice(magic_words)} dump, {n} rows",
                           f"R5{rng.randrange(1000, 9999)}"]) + "\n"
        items, used = [("text", line)], len(line)
    size = used + rng.choice([0, rng.randrange(1, 60), rng.randrange(60, 560)])
    if size > used:
        items.append(("zeros", size - used))
    return items, size


def header_bytes(items, big):
    """The bytes the header items stand for, for the read-back."""
    out = b""
    for type_, value in items:
        if type_ == "text":
            out += value.encode()
        elif type_ == "zeros":
            out += bytes(value)
        else:
            out += value.to_bytes(SIZE[type_], "big" if big else "little")
    return out


def planned(path, big, items, offset, fields, n, starts, length, what):
    """(length, offset, truth, expected, made_by) of a file written from a
    plan, once its header is the one planned."""
    with open(path, "rb") as made:
        head = made.read(offset)
    if head != header_bytes(items, big):
        raise RuntimeError("the header is not the one planned")
    return length, offset, truth(fields, starts, length, big), expected(fields, starts, n), \
        f"{what}, {'big' if big else 'little'}-endian"
