"""Draws the records of the seventh held-out set: game scores, flight
recorder samples, inventory moves, exam results, traffic counter events,
power feeder readings, beehive monitors, ski-lift gates and vending sales.
Each domain lists its columns as (name, role, C types, how values are
drawn); the layout of the drawn fields is r5/layouts.py's C layout."""
from layouts import SIZE, Field

PLAYERS = ["zephyr", "mooncake", "grimlock", "pixelpaw", "sableknight", "tinfoil", "quasar", "hollowfox",
           "brambleguy", "voltaic", "nebbish", "crumpet", "gadfly", "rookery", "snowmelt", "ultramarine"]
ITEMS = ["M8 BOLT", "HEX NUT", "WASHER 10", "CABLE TIE", "FUSE 5A", "RELAY 12V", "GASKET", "O-RING 22",
         "BEARING", "SPRING", "CLAMP 40", "HINGE"]
SUBJECTS = ["algebra", "biology", "chemistry", "geography", "history", "latin", "music", "physics", "drama"]
SITES = ["A9-N12", "M25-J7", "B1040", "RING-W", "HWY-401", "N7-KM88", "E45-SB", "A1-CTR"]
HIVES = ["meadow", "orchard", "heath", "rooftop", "clover", "lavender", "linden", "acacia"]
LIFTS = ["GONDOLA", "T-BAR", "CHAIR-6", "MAGIC", "EXPRESS", "SUMMIT"]
SNACKS = ["crisps", "cola", "water", "granola", "mints", "wafer", "juice", "pretzel", "toffee"]
CODE_LETTERS = "ABCDEFGHKLMNPQRSTUVWXY23456789"


def step_counter(rng, n, type_):
    room = 2 ** (8 * SIZE[type_]) - 1
    stride = min(rng.choice([1, 1, 2, 7, 16, 1000]), max(1, room // (n + 1)))
    base = rng.randint(0, max(0, min(room - (n + 1) * stride, 10 ** rng.randint(1, 9))))
    return [base + stride * k for k in range(n)]


def unix_time(unit, most_gap):
    """Rising Unix times in 1/unit seconds, each step at most most_gap s."""
    def values(rng, n, type_):
        second = rng.randint(1_420_000_000, 1_800_000_000)
        gap = max(1, min(most_gap, (2_147_000_000 - second) // max(1, n)))
        now, out = second * unit + rng.randrange(unit), []
        for _ in range(n):
            out.append(now)
            now += rng.randint(0 if unit > 1 else 1, gap * unit)
        return out
    return values


def small_enum(rng, n, type_):
    seen = rng.sample(range(1 if rng.random() < 0.5 else 0, 12 if type_ == "u8" else 3000), rng.randint(2, 7))
    weights = [rng.random() for _ in seen]
    return rng.choices(seen, weights, k=n)


def bit_flags(rng, n, type_):
    used = rng.sample(range(8 * SIZE[type_]), rng.randint(1, min(6, 8 * SIZE[type_])))
    odds = {b: rng.uniform(0.05, 0.7) for b in used}
    return [sum(1 << b for b in used if rng.random() < odds[b]) for _ in range(n)]


def measured(low, high, decimals):
    """Readings that wander around a level; integers hold them scaled."""
    def values(rng, n, type_):
        level, spread = rng.uniform(low, high), (high - low) * rng.uniform(0.01, 0.2)
        out = []
        for _ in range(n):
            level = min(high, max(low, level + rng.gauss(0, spread / 4)))
            out.append(round(level + rng.uniform(-spread, spread), decimals))
        if not type_.startswith("f"):
            top, bottom = int_range(type_)
            scale = 10 ** decimals
            while scale > 1 and max(abs(v) for v in out) * scale > top:
                scale //= 10
            out = [max(bottom, min(top, int(round(v * scale)))) for v in out]
        return out
    return values


def int_range(type_):
    """(largest, smallest) value of an integer type."""
    if type_.startswith("i"):
        top = 2 ** (8 * SIZE[type_] - 1) - 1
        return top, -top - 1
    return 2 ** (8 * SIZE[type_]) - 1, 0


def amount(low, high):
    """Money, in cents when an integer holds it."""
    def values(rng, n, type_):
        out = [round(rng.uniform(low, high), 2) for _ in range(n)]
        return out if type_.startswith("f") else [int(round(v * 100)) for v in out]
    return values


def whole(low, high):
    def values(rng, n, type_):
        top, bottom = int_range(type_) if not type_.startswith("f") else (high, low)
        top, bottom = min(high, top), max(low, bottom)
        favourite = rng.randint(bottom, top)
        return [favourite if rng.random() < 0.3 else rng.randint(bottom, top) for _ in range(n)]
    return values


def identifier(rng, n, type_):
    known = [rng.randrange(1, 2 ** (8 * SIZE[type_]) - 1) for _ in range(rng.randint(2, 60))]
    return [rng.choice(known) for _ in range(n)]


def names(words, upper=False):
    def values(rng, size, n):
        chosen = rng.sample(words, rng.randint(2, len(words)))
        return [(w.upper() if upper else w)[:size] for w in rng.choices(chosen, k=n)]
    return values


def codes(rng, size, n):
    width = rng.randint(max(2, size - 3), size)
    known = ["".join(rng.choices(CODE_LETTERS, k=width)) for _ in range(rng.randint(2, 50))]
    return rng.choices(known, k=n)


DOMAINS = {
    "game_score": [
        ("match", "counter", ["u32", "u64", "u16"], step_counter), ("player", "text", (6, 16), names(PLAYERS)),
        ("finished", "time", ["u32", "i64"], unix_time(1, 1800)), ("score", "-", ["u32", "i32", "f64"],
                                                                  whole(0, 2_000_000)),
        ("level", "enum", ["u8", "u16"], small_enum), ("lives", "-", ["u8", "i8"], whole(0, 9)),
        ("accuracy", "-", ["f32", "f64", "u16"], measured(0, 100, 2)), ("badges", "flags", ["u16", "u32"], bit_flags),
        ("reserved", "-", [], None)],
    "flight_recorder": [
        ("sample", "counter", ["u32", "u64"], step_counter), ("at", "time", ["u64", "i64"], unix_time(10 ** 6, 1)),
        ("altitude", "-", ["i32", "f32", "f64"], measured(-300, 12500, 1)),
        ("airspeed", "-", ["u16", "f32"], measured(0, 480, 1)), ("pitch", "-", ["i16", "f32"], measured(-25, 25, 2)),
        ("roll", "-", ["i16", "f32", "f64"], measured(-60, 60, 2)), ("phase", "enum", ["u8"], small_enum),
        ("discretes", "flags", ["u32", "u16", "u8"], bit_flags), ("frame_crc", "-", [], None)],
    "inventory_move": [
        ("move", "counter", ["u32", "u64"], step_counter), ("moved", "time", ["u64"], unix_time(1000, 600)),
        ("part", "text", (8, 14), names(ITEMS)), ("bin", "text", (4, 8), codes),
        ("quantity", "-", ["i32", "i16", "u16"], whole(-500, 5000)), ("unit_cost", "-", ["f32", "f64"],
                                                                      amount(0.02, 180)),
        ("reason", "enum", ["u8", "u16"], small_enum), ("warehouse", "-", ["u16", "u32"], identifier),
        ("reserved", "-", [], None)],
    "exam_result": [
        ("candidate", "-", ["u32", "u64"], identifier), ("subject", "text", (6, 12), names(SUBJECTS)),
        ("sat", "time", ["u32", "i64", "u64"], unix_time(1, 86400)), ("mark", "-", ["u8", "u16", "f32"],
                                                                       whole(0, 100)),
        ("grade", "enum", ["u8"], small_enum), ("weighting", "-", ["f32", "f64"], measured(0, 1, 3)),
        ("sequence", "counter", ["u16", "u32"], step_counter), ("notes", "flags", ["u8", "u16"], bit_flags)],
    "traffic_counter": [
        ("event", "counter", ["u32", "u64"], step_counter), ("seen", "time", ["u64", "i64"],
                                                             unix_time(10 ** 9, 3)),
        ("site", "text", (6, 10), names(SITES)), ("lane", "enum", ["u8"], small_enum),
        ("speed", "-", ["u16", "f32", "u8"], measured(3, 140, 1)), ("length_cm", "-", ["u16", "u32"],
                                                                     whole(150, 2400)),
        ("class", "enum", ["u8", "u16"], small_enum), ("gap_ms", "-", ["u32", "i32"], whole(0, 90000)),
        ("image_hash", "-", [], None)],
    "power_feeder": [
        ("feeder", "-", ["u16", "u32"], identifier), ("read", "time", ["u32", "u64"], unix_time(1, 900)),
        ("volts", "-", ["f32", "u16", "f64"], measured(225, 245, 1)),
        ("amps", "-", ["f32", "i32", "f64"], measured(-40, 400, 2)),
        ("kwh", "-", ["f64", "u32"], measured(0, 90000, 3)), ("power_factor", "-", ["f32", "i16"],
                                                              measured(-1, 1, 3)),
        ("alarms", "flags", ["u16", "u32", "u8"], bit_flags), ("reading", "counter", ["u32"], step_counter),
        ("reserved", "-", [], None)],
    "beehive": [
        ("hive", "text", (5, 10), names(HIVES)), ("logged", "time", ["u32", "i64"], unix_time(1, 3600)),
        ("weight_g", "-", ["u32", "f32", "i32"], measured(8000, 65000, 0)),
        ("brood_c", "-", ["i16", "f32"], measured(20, 38, 2)), ("outside_c", "-", ["i16", "f32", "f64"],
                                                                 measured(-18, 36, 1)),
        ("humidity", "-", ["u8", "u16", "f32"], measured(10, 99, 1)), ("buzz_db", "-", ["u8", "f32"],
                                                                      measured(20, 90, 0)),
        ("state", "enum", ["u8"], small_enum), ("reserved", "-", [], None)],
    "ski_gate": [
        ("pass_id", "-", ["u64", "u32"], identifier), ("lift", "text", (6, 9), names(LIFTS, upper=True)),
        ("passed", "time", ["u64", "i64"], unix_time(1000, 40)), ("turnstile", "enum", ["u8", "u16"], small_enum),
        ("rides_left", "-", ["i16", "u8"], whole(0, 40)), ("tariff", "enum", ["u8"], small_enum),
        ("price", "-", ["f32", "f64"], amount(0, 95)), ("gate_event", "counter", ["u32", "u64"], step_counter),
        ("checksum", "-", [], None)],
    "vending_sale": [
        ("sale", "counter", ["u32", "u16"], step_counter), ("sold", "time", ["u32", "u64"], unix_time(1, 7200)),
        ("machine", "text", (4, 8), codes), ("slot", "enum", ["u8", "u16"], small_enum),
        ("product", "text", (5, 12), names(SNACKS)), ("price", "-", ["f32", "f64", "u16"], amount(0.5, 4.5)),
        ("paid_by", "enum", ["u8"], small_enum), ("change", "-", ["f64", "f32", "i32"], amount(-5, 5)),
        ("temperature", "-", ["i8", "i16", "f32"], measured(-2, 9, 1)), ("reserved", "-", [], None)],
}


def reserved(rng, n):
    return Field("reserved", "zeros", rng.choice([1, 2, 3, 4, 6, 7, 8, 12]), [None] * n)


def digest(rng, n):
    width = rng.choice([4, 8, 16, 20, 32])
    return Field("digest", "bytes", width, [rng.randbytes(width) for _ in range(n)])


def drawn_field(rng, column, n):
    name, role, types, values = column
    if values is None:
        return reserved(rng, n) if name == "reserved" else digest(rng, n)
    if role != "text":
        type_ = rng.choice(types)
        field = Field(name, type_, SIZE[type_],
                      [float(v) if type_.startswith("f") else int(round(v)) for v in values(rng, n, type_)])
        field.role = role
        return field
    width = rng.randint(*types)
    return Field(name, "text", width, values(rng, width, n), rng.choice(["\0", " ", "\0"]))


def records_for(rng, width, header):
    """Record counts: a few tiny files, most under 64000 bytes, some larger."""
    roll = rng.random()
    budget = rng.randint(70000, 260000) if roll > 0.88 else rng.randint(900, 64000)
    return rng.randint(2, 7) if roll < 0.08 else max(2, min(6000, (budget - header) // max(1, width)))


def draw(rng, header=0):
    """(domain, fields, n): a domain's columns, a few left out and some
    moved, each with n values."""
    domain = rng.choice(sorted(DOMAINS))
    columns = [c for c in DOMAINS[domain] if rng.random() < 0.78] or DOMAINS[domain][1:4]
    if rng.random() < 0.4:
        moved = columns.pop(rng.randrange(len(columns)))
        columns.insert(rng.randrange(len(columns) + 1), moved)
    width = sum(c[2][1] if c[1] == "text" else 6 for c in columns)
    n = records_for(rng, width, header)
    return domain, [drawn_field(rng, c, n) for c in columns], n


MAGICS = ["GSCR", "FDR7", "INVM", "EXAM", "TRFC", "PWRF", "HIVE", "SKIG", "VEND"]


def header(rng, n):
    """A header's items (a magic, a version, the count, sometimes a time
    and a checksum-like word, or a text line) padded with zeros to a
    random size, and that size."""
    if rng.random() < 0.6:
        items = [("text", rng.choice(MAGICS) + rng.choice(["", "\0", "\x1a\n"])),
                 (rng.choice(["u8", "u16", "u32"]), rng.randint(1, 7)), (rng.choice(["u32", "u16" if n < 65536 else
                                                                                      "u32"]), n)]
        if rng.random() < 0.5:
            items.append(("u64", rng.randint(1_500_000_000, 1_800_000_000) * 1000))
        if rng.random() < 0.4:
            items.append(("u32", rng.getrandbits(32)))
    else:
        line = rng.choice([f"# {rng.choice(HIVES)} export, {n} records", f"RECORDS={n};VERSION=7.{rng.randint(0, 9)}",
                           f"{rng.choice(MAGICS)} {n} {rng.randint(1, 99)}", f"station {rng.choice(SITES)} n={n}"])
        items = [("text", line + rng.choice(["\n", "\r\n", "\0"]))]
    used = sum(len(v) if t == "text" else SIZE[t] for t, v in items)
    size = used + rng.choice([0, 0, rng.randint(1, 30), rng.randint(30, 900)])
    return items + ([("zeros", size - used)] if size > used else []), size
