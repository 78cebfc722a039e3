"""Draws the records of the sixth held-out set: hospital admissions,
library loans, ship positions (AIS), seismograph samples, payroll rows,
elevator events, taxi trips and lab instrument readings. A domain is a list
of columns; each column draws its C type and one value per record. Where
the fields land is r5/layouts.py's C layout, which this set shares."""
from layouts import SIZE, Field

NAMES = ["okafor", "lindqvist", "moreau", "tanaka", "halvorsen", "petrova", "nakamura", "oduya", "brennan",
         "castillo", "fischer", "iqbal", "kowalczyk", "mensah", "novak", "quispe", "rahman", "szabo", "vance",
         "yilmaz", "zhou", "abbott", "dubois", "ferreira"]
VESSELS = ["NORDIC STAR", "MAERSK ELBA", "CAPE ORCHID", "SEA OTTER II", "IRON DUCHESS", "BLUE HERON", "AURORA",
           "PACIFIC DAWN", "ODIN", "KITTIWAKE", "SANTA LUCIA", "TERN"]
WARDS = ["ICU", "CARD", "ONCO", "MAT", "PAED", "ORTHO", "NEURO", "ER", "GERI", "RENAL"]
STATIONS = ["ANMO", "COLA", "HRV", "KONO", "PAB", "SSPA", "TAU", "BFO", "GRFO", "KEV", "MAJO", "NWAO"]
CODES = "ABCDEFGHJKLMNPRSTUVWXYZ0123456789"


def ints(low, high):
    return lambda rng, n, t: [rng.randint(low, high) for _ in range(n)]


def pool(values):
    return lambda rng, n, t: [rng.choice(values) for _ in range(n)]


def some(rng, low, high, count):
    return rng.sample(range(low, high), count)


def enum(rng, n, type_):
    choices = some(rng, 0, 9 if type_ == "u8" else 900, rng.randint(2, 6))
    return [rng.choice(choices) for _ in range(n)]


def flags(rng, n, type_):
    bits = some(rng, 0, 8 * SIZE[type_], rng.randint(1, 5))
    return [sum(1 << b for b in bits if rng.random() < 0.35) for _ in range(n)]


def counter(rng, n, type_):
    top = 2 ** (8 * SIZE[type_]) - 1
    step = min(rng.choice([1, 1, 1, 3, 4, 100]), max(1, top // n))
    first = rng.randint(0, max(0, min(top - n * step, 10 ** rng.randint(2, 8))))
    return [first + k * step for k in range(n)]


def clock(scale, gap):
    """Unix times rising by up to gap seconds, in units of 1/scale s."""
    def draw(rng, n, type_):
        start = rng.randint(1_450_000_000, 1_790_000_000)
        # Capped so that seconds stay within a signed 32-bit field.
        step = max(1, min(gap, (2_140_000_000 - start) // n)) * scale
        at, out = start * scale, []
        for _ in range(n):
            out.append(at)
            at += rng.randint(1, step)
        return out
    return draw


def ids(digits_low, digits_high):
    def draw(rng, n, type_):
        top = min(10 ** digits_high, 2 ** (8 * SIZE[type_]) - 1)
        known = [rng.randint(min(10 ** digits_low, top // 2), top) for _ in range(rng.randint(2, 30))]
        return [rng.choice(known) for _ in range(n)]
    return draw


def real(low, high, digits):
    """Floats for float columns, scaled integers for integer ones."""
    def draw(rng, n, type_):
        centre = rng.uniform(low, high)
        spread = (high - low) * rng.uniform(0.02, 0.4)
        out = [min(high, max(low, centre + rng.uniform(-spread, spread))) for _ in range(n)]
        if type_.startswith("f"):
            return [round(v, digits) for v in out]
        scale = 10 ** digits
        top = 2 ** (8 * SIZE[type_] - (0 if type_.startswith("u") else 1)) - 1
        return [max(-top - 1, min(top, round(v * scale))) for v in out]
    return draw


def wave(rng, n, type_):
    """Seismic counts: a swaying baseline with bursts, signed."""
    top = {"i16": 32000, "i32": 2_000_000, "f32": 3.0, "f64": 3.0}[type_]
    level, out = rng.uniform(-0.05, 0.05) * top, []
    for _ in range(n):
        level += rng.uniform(-0.02, 0.02) * top
        level = max(-0.5 * top, min(0.5 * top, level))
        burst = rng.uniform(-0.4, 0.4) * top if rng.random() < 0.05 else 0
        value = level + burst
        out.append(round(value, 6) if type_.startswith("f") else int(value))
    return out


def words(choices, upper=False):
    def draw(rng, size, n):
        known = [w.upper() if upper else w for w in rng.sample(choices, min(len(choices), rng.randint(2, 12)))]
        return [rng.choice(known)[:size] for _ in range(n)]
    return draw


def code(rng, size, n):
    width = rng.randint(2, size)
    known = ["".join(rng.choice(CODES) for _ in range(width)) for _ in range(rng.randint(3, 25))]
    return [rng.choice(known) for _ in range(n)]


# (column, role, types, values) for numbers; (column, "text", sizes, words) for
# padded text; "reserved" and "hash" columns are zeros and random bytes.
DOMAINS = {
    "hospital_admission": [
        ("admission", "counter", ["u32", "u64"], counter), ("admitted", "time", ["u32", "i64"], clock(1, 5000)),
        ("ward", "text", (4, 8), words(WARDS)), ("patient", "text", (8, 20), words(NAMES)),
        ("triage", "enum", ["u8"], enum), ("age", "-", ["u8"], ints(0, 99)),
        ("stay_days", "-", ["u16", "u8"], ints(0, 60)), ("bill", "-", ["f64", "f32"], real(80, 90000, 2)),
        ("temperature", "-", ["f32", "i16"], real(35.0, 41.0, 1)), ("alerts", "flags", ["u8", "u16"], flags),
        ("reserved", "-", [], None)],
    "library_loan": [
        ("loan", "counter", ["u32"], counter), ("isbn", "-", ["u64"], ids(12, 13)),
        ("borrower", "-", ["u32", "u16"], ids(3, 7)), ("lent", "time", ["u32", "i64"], clock(1, 20000)),
        ("due", "time", ["u32", "u64"], clock(1, 20000)), ("branch", "text", (3, 6), code),
        ("renewals", "-", ["u8"], ints(0, 5)), ("fine", "-", ["f32", "f64"], real(0, 45, 2)),
        ("status", "enum", ["u8", "u16"], enum), ("hold", "flags", ["u8"], flags), ("reserved", "-", [], None)],
    "ais_position": [
        ("mmsi", "-", ["u32"], ids(8, 9)), ("received", "time", ["u64", "i64"], clock(1000, 40)),
        ("latitude", "-", ["i32", "f64"], real(-70.0, 75.0, 5)),
        ("longitude", "-", ["i32", "f64"], real(-179.0, 179.0, 5)),
        ("speed", "-", ["u16"], real(0, 60, 1)), ("course", "-", ["u16", "f32"], real(0, 359.9, 1)),
        ("heading", "-", ["u16"], ints(0, 359)), ("nav_status", "enum", ["u8"], enum),
        ("vessel", "text", (12, 20), words(VESSELS)), ("turn_rate", "-", ["i8"], ints(-127, 127)),
        ("raim", "flags", ["u8"], flags)],
    "seismograph": [
        ("station", "text", (4, 6), words(STATIONS)), ("channel", "text", (3, 4), words(["BHZ", "BHN", "HHE", "LHZ"])),
        ("sample", "counter", ["u32", "u64"], counter), ("taken", "time", ["u64", "i64"], clock(10 ** 6, 1)),
        ("vertical", "-", ["i32", "i16", "f32"], wave), ("north", "-", ["i32", "i16", "f32"], wave),
        ("east", "-", ["i32", "f64", "i16"], wave), ("quality", "enum", ["u8"], enum),
        ("clock_flags", "flags", ["u8", "u16"], flags), ("reserved", "-", [], None)],
    "payroll": [
        ("employee", "-", ["u32", "u16"], ids(3, 6)), ("period_end", "time", ["u32", "i64"], clock(1, 1_300_000)),
        ("name", "text", (10, 24), words(NAMES)), ("department", "enum", ["u8", "u16"], enum),
        ("hours", "-", ["u16", "f32"], real(0, 220, 1)), ("rate", "-", ["f32", "f64"], real(11, 140, 2)),
        ("gross", "-", ["f64"], real(200, 25000, 2)), ("deductions", "-", ["f64", "f32"], real(-6000, -10, 2)),
        ("benefits", "flags", ["u16", "u32"], flags), ("reserved", "-", [], None), ("hash", "-", [], None)],
    "elevator_event": [
        ("event", "counter", ["u32", "u16"], counter), ("at", "time", ["u64", "i64"], clock(1000, 300)),
        ("car", "enum", ["u8"], enum), ("floor", "-", ["i8", "i16"], ints(-4, 48)),
        ("direction", "enum", ["u8"], enum), ("load_kg", "-", ["u16"], ints(0, 1600)),
        ("doors", "flags", ["u8", "u16"], flags), ("motor_temp", "-", ["f32", "i16"], real(-5, 95, 1)),
        ("reserved", "-", [], None)],
    "taxi_trip": [
        ("trip", "counter", ["u64", "u32"], counter), ("pickup", "time", ["u32", "i64"], clock(1, 1800)),
        ("dropoff", "time", ["u32", "i64"], clock(1, 1800)), ("passengers", "-", ["u8"], ints(1, 6)),
        ("distance_km", "-", ["f32", "f64"], real(0.2, 60, 2)), ("fare", "-", ["f64", "f32"], real(3, 180, 2)),
        ("tip", "-", ["f32"], real(0, 40, 2)), ("payment", "enum", ["u8"], enum),
        ("zone", "-", ["u16"], ints(1, 265)), ("pickup_lon", "-", ["f64", "i32"], real(-74.3, -73.7, 6)),
        ("pickup_lat", "-", ["f64", "i32"], real(40.5, 40.95, 6)), ("vendor", "text", (2, 4), code),
        ("surcharges", "flags", ["u8", "u16"], flags)],
    "lab_reading": [
        ("instrument", "text", (5, 10), code), ("run", "counter", ["u32", "u16"], counter),
        ("measured", "time", ["u64", "i64"], clock(10 ** 9, 30)),
        ("absorbance", "-", ["f64", "f32"], real(-0.2, 3.5, 5)),
        ("ph", "-", ["u16", "f32"], real(1, 13, 2)), ("temperature", "-", ["i16", "f32"], real(-80, 60, 2)),
        ("channel", "enum", ["u8", "u16"], enum), ("status", "flags", ["u16", "u32", "u8"], flags),
        ("checksum", "-", [], None), ("reserved", "-", [], None)],
}


def column(rng, item, n):
    name, role, types, values = item
    if name == "reserved":
        return Field(name, "zeros", rng.choice([1, 2, 3, 4, 5, 8]), [None] * n)
    if values is None:
        size = rng.choice([4, 8, 16, 32])
        return Field(name, "bytes", size, [rng.randbytes(size) for _ in range(n)])
    if role == "text":
        size = rng.randint(*types)
        return Field(name, "text", size, values(rng, size, n), rng.choice([" ", "\0"]))
    type_ = rng.choice(types)
    field = Field(name, type_, SIZE[type_], values(rng, n, type_))
    field.role = role
    return field


def count(rng, width, header):
    """Mostly files under 64000 bytes, a few tiny, some larger."""
    pick = rng.random()
    if pick < 0.07:
        return rng.randint(2, 8)
    room = rng.randint(64000, 300000) if pick > 0.9 else rng.randint(1500, 64000)
    return max(2, min(5000, (room - header) // width))


def draw(rng, header=0):
    """(domain, fields, n): a domain's columns, some dropped and a few
    swapped, with n values each."""
    domain = rng.choice(sorted(DOMAINS))
    items = [s for s in DOMAINS[domain] if rng.random() < 0.8] or DOMAINS[domain][:3]
    for _ in range(rng.choice([0, 0, 1, 2])):
        a, b = rng.randrange(len(items)), rng.randrange(len(items))
        items[a], items[b] = items[b], items[a]
    width = sum(8 if s[1] != "text" else s[2][1] for s in items)
    n = count(rng, width, header)
    return domain, [column(rng, s, n) for s in items], n


def header(rng, n):
    """Items of a header before the records (a magic and a few fields, or a
    text line, then zeros to a random size) and that size."""
    if rng.random() < 0.55:
        magic = rng.choice(["HADM", "LOAN", "AIS1", "SEIS", "PAYR", "LIFT", "TAXI", "LABR"])
        items = [("text", magic), ("u16", rng.randint(1, 12)), ("u32", n)]
        if rng.random() < 0.5:
            items.append(("u32", rng.randint(1_500_000_000, 1_780_000_000)))
    else:
        items = [("text", rng.choice([f"records {n}", f"export format 6.{rng.randint(0, 9)} rows={n}",
                                      f"; {rng.choice(STATIONS)} {n}"]) + rng.choice(["\n", "\r\n"]))]
    used = sum(len(v) if t == "text" else SIZE[t] for t, v in items)
    size = used + rng.choice([0, rng.randint(1, 40), rng.randint(40, 700)])
    return items + ([("zeros", size - used)] if size > used else []), size
