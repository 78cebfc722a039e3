#!/usr/bin/python3
"""Makes the development set for the record-length ranking: thousands of
files from ImageMagick, sox, numpy, GDAL, text tools, gcc, utmpdump and the
compressors, every parameter drawn from a seeded generator, every expected
length and offset read back from the file's own header (or the tool's own
arithmetic, checked against the output).

    /usr/bin/python3 tests/length_sets/make_dev_set.py [--count 2400] [--out DIR]

The held-out set (make_held_set.py) uses none of these tools or parameters.
"""
import datetime
import glob
import gzip
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import elf  # noqa: E402
import formats  # noqa: E402
from formats import probe  # noqa: E402
from conventions import BUDGET, audio_lengths, image_lengths, text_row, words  # noqa: E402
from setgen import Row, Unfit, check, main, read, run, write  # noqa: E402

CONVERT = "/usr/bin/convert"  # the real ImageMagick, not a wrapper earlier on PATH

# ------------------------------------------------------------------ sources


def debian_text(rng, limit):
    """Text with lines of varying length: a package changelog or a manual page
    source of this system, at most limit bytes from a line start."""
    pattern = rng.choice(["/usr/share/doc/*/changelog.Debian.gz", "/usr/share/man/man1/*.1.gz"])
    paths = sorted(glob.glob(pattern))
    for _ in range(50):
        with gzip.open(rng.choice(paths)) as f:
            text = f.read()
        if len(text) > 2000:
            break
    start = text.find(b"\n", rng.randrange(max(1, len(text) - limit))) + 1 if len(text) > limit else 0
    return text[start : start + limit]


def image_source(rng, width, height):
    """ImageMagick arguments drawing a picture of the given size."""
    size = f"{width}x{height}"
    colours = ["red", "blue", "green", "yellow", "white", "black", "grey30", "orange", "purple",
               "navy", "khaki", "teal", "maroon", "pink", "cyan"]
    c1, c2 = rng.sample(colours, 2)
    seed = str(rng.randrange(1 << 20))
    kind = rng.choice(["fractal", "plasma", "gradient", "radial", "builtin", "pattern", "noise"])
    if kind == "fractal":
        args = ["-seed", seed, "-size", size, "plasma:fractal"]
    elif kind == "plasma":
        args = ["-seed", seed, "-size", size, f"plasma:{c1}-{c2}"]
    elif kind == "gradient":
        args = ["-size", size, f"gradient:{c1}-{c2}"]
    elif kind == "radial":
        args = ["-size", size, f"radial-gradient:{c1}-{c2}"]
    elif kind == "builtin":
        args = [rng.choice(["rose:", "logo:", "wizard:", "granite:", "netscape:"]), "-resize", size + "!"]
    elif kind == "pattern":
        name = rng.choice(["checkerboard", "bricks", "hexagons", "circles", "crosshatch45",
                           "octagons", "leftshingle", "hs_diagcross", "gray70", "smallfishscales"])
        args = ["-size", size, f"pattern:{name}", "-fill", c1, "-tint", "60"]
    else:
        args = ["-seed", seed, "-size", size, f"xc:{c1}", "+noise",
                rng.choice(["Gaussian", "Uniform", "Poisson", "Laplacian"]),
                "-blur", f"0x{rng.choice([0.5, 1, 2, 4])}"]
    if rng.random() < 0.3:
        args += ["-swirl", str(rng.randrange(30, 300))]
    return kind, args


def picture(job, row_bytes_per_pixel, min_rows=6, widths=(5, 640)):
    """A random width and height whose rows fit the budget."""
    rng = job.rng
    for _ in range(100):
        width = rng.choice([rng.randrange(*widths), rng.randrange(widths[0], 120)])
        row = width * row_bytes_per_pixel
        height = min(rng.randrange(min_rows, 240), BUDGET // max(row, 1))
        if height >= min_rows:
            return width, height
    raise Unfit("no size fits")


# ------------------------------------------------------------------ images


def fits_image(path):
    """FITS: (row, pixel, the data's start): 80-byte cards up to END, in
    blocks of 2880 bytes, then the first plane's rows."""
    d = read(path)
    check(d[:6] == b"SIMPLE", "not a FITS file")
    cards = {}
    for at in range(0, len(d) - 79, 80):
        card = d[at : at + 80].decode("ascii", errors="replace")
        if card.startswith("END") and card[3:].strip() == "":
            start = (at + 80 + 2879) // 2880 * 2880
            break
        if "=" in card[:10]:
            cards[card[:8].strip()] = card[10:].split("/")[0].strip()
    else:
        raise Unfit("no END card")
    pixel = abs(int(cards["BITPIX"])) // 8
    row = int(cards["NAXIS1"]) * pixel
    check(len(d) >= start + row * int(cards["NAXIS2"]), "FITS shorter than its rows")
    return row, pixel, start


def make_bmp(job):
    rng = job.rng
    depth, fmt = rng.choice([(24, "bmp3"), (24, "bmp3"), (8, "bmp3"), (32, "bmp3"), (32, "bmp")])
    width, height = picture(job, depth // 8)
    kind, args = image_source(rng, width, height)
    if depth == 24:
        args += ["-alpha", "off", "-type", "TrueColor"]
    elif depth == 8:
        grey = rng.random() < 0.5
        args += (["-colorspace", "Gray"] if grey else []) + ["-colors", str(rng.choice([16, 64, 200, 256])),
                                                             "-type", "Palette", "-compress", "None"]
    else:
        args += ["-alpha", "set", "-channel", "A", "-fx", rng.choice(["i/w", "j/h", "0.5", "(i+j)%2"]),
                 "+channel", "-type", "TrueColorAlpha"]
        args += ["-define", "bmp:format=bmp4"] if fmt == "bmp" else ["-define", "bmp3:alpha=true"]
    name = job.name(f"d{depth}_w{width}_{kind}", "bmp")
    run([CONVERT, *args, f"{fmt}:{job.path(name)}"])
    # A picture of few colours may be written with fewer bits a pixel than
    # asked (1 or 4): the header says how many, and so how long a row is.
    row, pixel, off = formats.bmp(job.path(name))
    bits = struct.unpack_from("<H", read(job.path(name)), 28)[0]
    return [Row(name, image_lengths(row, pixel), off, "image", f"convert {kind} {width}x{height} {fmt}: {bits}-bit")]


def make_fits(job):
    rng = job.rng
    depth = rng.choice([8, 16, 16, 32])
    width, height = picture(job, depth // 8)
    kind, args = image_source(rng, width, height)
    args += ["-colorspace", "Gray", "-depth", str(depth)]
    if depth == 32 or rng.random() < 0.2:
        args += ["-define", "quantum:format=floating-point"]
    name = job.name(f"d{depth}_w{width}_{kind}", "fits")
    run([CONVERT, *args, f"fits:{job.path(name)}"])
    row, pixel, at = fits_image(job.path(name))
    return [Row(name, image_lengths(row, pixel), at, "image", f"convert {kind} {width}x{height} fits: {pixel * 8}-bit")]


def make_pnm(job):
    rng = job.rng
    fmt, deep = rng.choice([("ppm", False), ("ppm", True), ("pgm", False), ("pgm", True)])
    pixel = (3 if fmt == "ppm" else 1) * (2 if deep else 1)
    width, height = picture(job, pixel)
    kind, args = image_source(rng, width, height)
    if fmt == "pgm":
        args += ["-colorspace", "Gray"]
    args += ["-depth", "16" if deep else "8"]
    if rng.random() < 0.3:
        args += ["-set", "comment", " ".join(words(rng, rng.randrange(1, 8)))]
    name = job.name(f"{fmt}{16 if deep else 8}_w{width}_{kind}", fmt)
    run([CONVERT, *args, f"{fmt}:{job.path(name)}"])
    row, got, at = probe.pnm(job.path(name))
    check(got == pixel, "pixel size")
    return [Row(name, image_lengths(row, pixel), at, "image", f"convert {kind} {width}x{height} {fmt}: depth {16 if deep else 8}")]


def make_pam(job):
    rng = job.rng
    channels, deep = rng.choice([(4, False), (4, True), (2, False), (3, False), (1, True)])
    pixel = channels * (2 if deep else 1)
    width, height = picture(job, pixel)
    kind, args = image_source(rng, width, height)
    if channels in (1, 2):
        args += ["-colorspace", "Gray"]
    if channels in (2, 4):
        args += ["-alpha", "set", "-channel", "A", "-fx", rng.choice(["i/w", "j/h", "0.7"]), "+channel"]
    else:
        args += ["-alpha", "off"]
    args += ["-depth", "16" if deep else "8"]
    name = job.name(f"c{channels}_{16 if deep else 8}_w{width}_{kind}", "pam")
    run([CONVERT, *args, f"pam:{job.path(name)}"])
    # A grey picture may be written with fewer channels than asked: the
    # header says how many.
    row, pixel, at = probe.pam(job.path(name))
    return [Row(name, image_lengths(row, pixel), at, "image", f"convert {kind} {width}x{height} pam: {pixel}-byte pixels")]


def make_tga(job):
    rng = job.rng
    pixel = rng.choice([3, 3, 4, 1])
    width, height = picture(job, pixel)
    kind, args = image_source(rng, width, height)
    if pixel == 1:
        args += ["-colorspace", "Gray", "-type", "Grayscale"]
    elif pixel == 3:
        args += ["-alpha", "off", "-type", "TrueColor"]
    else:
        args += ["-alpha", "set", "-channel", "A", "-fx", "j/h", "+channel", "-type", "TrueColorAlpha"]
    args += ["-compress", "None"]
    name = job.name(f"p{pixel}_w{width}_{kind}", "tga")
    run([CONVERT, *args, f"tga:{job.path(name)}"])
    row, got, at = probe.tga(job.path(name))
    check(got == pixel, f"pixel {got} not {pixel}")
    check(len(read(job.path(name))) >= at + row * height, "TGA shorter than its rows")
    return [Row(name, image_lengths(row, pixel), at, "image", f"convert {kind} {width}x{height} tga: {pixel * 8}-bit")]


def make_sun(job):
    rng = job.rng
    pixel = rng.choice([3, 3, 1])
    width, height = picture(job, 3)  # a colour-mapped picture may come out in true colour
    kind, args = image_source(rng, width, height)
    if pixel == 1:
        args += ["-colors", str(rng.choice([32, 128, 256])), "-type", "Palette"]
    else:
        args += ["-alpha", "off", "-type", "TrueColor"]
    args += ["-compress", "None"]
    name = job.name(f"w{width}_{kind}", "ras")
    run([CONVERT, *args, f"sun:{job.path(name)}"])
    # A picture of few colours may come out with a colour map though asked
    # for true colour, or the other way round: the header says which.
    row, pixel, at = probe.sun(job.path(name))
    check(len(read(job.path(name))) >= at + row * height, "raster shorter than its rows")
    return [Row(name, image_lengths(row, pixel), at, "image", f"convert {kind} {width}x{height} sun: {pixel * 8}-bit, rows padded to 16 bits")]


def make_sgi(job):
    rng = job.rng
    channels, deep = rng.choice([(3, False), (1, False), (3, True), (4, False), (1, True)])
    width, height = picture(job, channels * (2 if deep else 1))
    kind, args = image_source(rng, width, height)
    if channels == 1:
        args += ["-colorspace", "Gray"]
    elif channels == 4:
        args += ["-alpha", "set", "-channel", "A", "-fx", "i/w", "+channel"]
    else:
        args += ["-alpha", "off"]
    args += ["-depth", "16" if deep else "8", "-compress", "None"]
    name = job.name(f"c{channels}_{16 if deep else 8}_w{width}_{kind}", "sgi")
    run([CONVERT, *args, f"sgi:{job.path(name)}"])
    row, at = probe.sgi(job.path(name))
    planes = struct.unpack_from(">H", read(job.path(name)), 10)[0]
    # Channels are stored one after another: a record is one row of one channel.
    return [Row(name, [row, 2] if deep else [row], at, "image", f"convert {kind} {width}x{height} sgi: {planes} planes")]


# ------------------------------------------------------------------ audio


def sox_pieces(rng, channels):
    """sox synth arguments for a few pieces of sound, one after another."""
    pieces = []
    for _ in range(rng.randrange(1, 5)):
        kind = rng.choice(["tone", "tone", "chirp", "noise", "pluck", "silence", "mix"])
        tones = []
        for _ in range(rng.choice([1, channels])):
            wave = rng.choice(["sine", "square", "triangle", "sawtooth", "trapezium", "exp"])
            f1, f2 = rng.randrange(40, 3000), rng.randrange(40, 3000)
            if kind == "tone":
                tones += [wave, str(f1)]
            elif kind == "chirp":
                tones += [wave, f"{f1}-{f2}"]
            elif kind == "noise":
                tones += [rng.choice(["whitenoise", "pinknoise", "brownnoise"])]
            elif kind == "pluck":
                tones += ["pluck", rng.choice("CDEFGAB") + str(rng.randrange(1, 5))]
            elif kind == "silence":
                tones += ["sine", "0"]
            else:
                tones += [wave, str(f1), rng.choice(["pinknoise", "brownnoise"])]
        effects = []
        if rng.random() < 0.3:
            effects += ["tremolo", str(rng.randrange(2, 12)), str(rng.randrange(20, 95))]
        if rng.random() < 0.4:
            effects += ["vol", f"{rng.uniform(0.05, 0.9):.2f}"]
        pieces.append((rng.uniform(0.05, 1.0), tones, effects))
    return pieces


def sox_sound(job, rate, channels, seconds):
    """A WAV of 32-bit float mixed from pieces of sound, in the job's folder."""
    rng = job.rng
    parts = []
    pieces = sox_pieces(rng, channels)
    total = sum(p[0] for p in pieces)
    for i, (share, tones, effects) in enumerate(pieces):
        part = job.tmp(f"p{i}.wav")
        run(["sox", "-R", "-n", "-r", str(rate), "-c", str(channels), "-b", "32", "-e", "floating-point",
             part, "synth", f"{seconds * share / total:.4f}", *tones, *effects])
        parts.append(part)
    mix = job.tmp("mix.wav")
    run(["sox", "-R", *parts, mix] if len(parts) > 1 else ["cp", parts[0], mix])
    return mix


def audio_shape(rng, container):
    channels = rng.choice([1, 1, 2, 2, 2, 3, 4, 5, 6, 7, 8])
    bits = rng.choice([8, 16, 16, 24, 32])
    if container == "voc":  # sox writes VOC of 8 or 16 bits, one or two channels
        channels, bits = rng.choice([1, 2]), rng.choice([8, 16])
    if bits == 8 and channels == 1 and rng.random() < 0.7:
        bits = 16  # 8-bit mono (length 1) only now and then
    encoding = "signed-integer"
    if bits == 8 and container in ("wav", "voc"):
        encoding = "unsigned-integer"
    if bits == 32 and container in ("wav", "au", "raw") and rng.random() < 0.5:
        encoding = "floating-point"
    rate = rng.choice([8000, 11025, 16000, 22050, 32000, 44100, 48000, 6000, 12000])
    frame = channels * bits // 8
    seconds = min(rng.uniform(0.05, 3.0), BUDGET / (rate * frame))
    check(seconds * rate >= 200, "too few frames")
    return channels, bits, encoding, rate, frame, seconds


def make_audio(job, container, reader):
    rng = job.rng
    channels, bits, encoding, rate, frame, seconds = audio_shape(rng, container)
    mix = sox_sound(job, rate, channels, seconds)
    name = job.name(f"{channels}ch{bits}_{rate}", container)
    out = job.path(name)
    run(["sox", "-R", "-D", mix, "-b", str(bits), "-e", encoding, *(["-t", "raw"] if container == "raw" else []), out])
    align, at = reader(out) if reader else (frame, 0)
    check(align in (None, frame), f"frame {align} not {frame}")
    return [Row(name, audio_lengths(frame, bits // 8), at, "audio", f"sox synth -> {container} {channels}ch {bits}bit {encoding} {rate}Hz")]


def make_wav(job):
    return make_audio(job, "wav", probe.riff)


def make_aiff(job):
    return make_audio(job, "aiff", probe.aiff)


def make_au(job):
    return make_audio(job, "au", probe.au)


def make_caf(job):
    return make_audio(job, "caf", formats.caf)


def make_w64(job):
    return make_audio(job, "w64", formats.w64)


def voc_start(path):
    # The sound block does not say its frame; only where it starts.
    return None, formats.voc(path)[0]


def make_voc(job):
    return make_audio(job, "voc", voc_start)


def make_pcm(job):
    return make_audio(job, "raw", None)


def make_loop(job):
    """A waveform that repeats exactly (its period a whole number of frames,
    often thousands of bytes): still the frame is the record."""
    rng = job.rng
    container = rng.choice(["wav", "raw"])
    channels, bits, encoding, rate, frame, seconds = audio_shape(rng, container)
    period = rng.randrange(8, 1200)
    tones = []
    for c in range(rng.choice([1, channels])):
        tones += [rng.choice(["sine", "square", "triangle", "sawtooth"]), f"{rate / (period // (c + 1) or 1):.6f}"]
    name = job.name(f"{channels}ch{bits}_p{period}", container)
    run(["sox", "-R", "-n", "-r", str(rate), "-c", str(channels), "-b", str(bits), "-e", encoding,
         *(["-t", "raw"] if container == "raw" else []), job.path(name), "synth", f"{seconds:.4f}", *tones,
         "vol", f"{rng.uniform(0.2, 0.9):.2f}"])
    align, at = probe.riff(job.path(name)) if container == "wav" else (frame, 0)
    check(align == frame, f"frame {align} not {frame}")
    return [Row(name, audio_lengths(frame, bits // 8), at, "audio",
                f"sox synth {' '.join(tones)[:40]} (period {period} frames) -> {container} {channels}ch {bits}bit")]


# ------------------------------------------------------------------ numpy


def numpy_field(rng):
    base = rng.choice(["i1", "u1", "i2", "u2", "i4", "u4", "i8", "u8", "f2", "f4", "f8", "c8", "S", "U",
                       "?", "M8[s]", "f4x3", "i2x4"])
    order = rng.choice(["<", ">"]) if base not in ("i1", "u1", "S", "?") else "|"
    if base == "S":
        return f"S{rng.randrange(1, 24)}"
    if base == "U":
        return f"{order if order != '|' else '<'}U{rng.randrange(1, 6)}"
    if base == "f4x3":
        return (f"{order}f4", (3,))
    if base == "i2x4":
        return (f"{order}i2", (4,))
    return base if order == "|" else order + base


def numpy_column(rng, np, dtype, n):
    """Values a real table might hold in a column of this type."""
    kind = dtype.base.kind
    shape = (n,) + dtype.shape
    style = rng.choice(["count", "walk", "noise", "category", "zero"]) if kind in "iuf" else ""
    if kind == "b":
        return np.random.default_rng(rng.randrange(1 << 30)).random(shape) < rng.uniform(0.05, 0.95)
    if kind == "S":
        return np.array([" ".join(words(rng, 3)).encode()[: dtype.itemsize] for _ in range(n)], dtype=dtype)
    if kind == "U":
        return np.array([" ".join(words(rng, 2))[: dtype.itemsize // 4] for _ in range(n)], dtype=dtype)
    if kind == "M":
        return (np.int64(1_700_000_000) + np.cumsum(np.array([rng.randrange(1, 4000) for _ in range(n)]))).astype(dtype)
    if kind == "c":
        return (np.cumsum(np.random.default_rng(rng.randrange(1 << 30)).normal(size=n)) * (1 + 1j)).astype(dtype)
    gen = np.random.default_rng(rng.randrange(1 << 30))
    if style == "count":
        values = rng.randrange(0, 1000) + np.arange(n)[:, None] * rng.choice([1, 1, 2, 10]) + np.zeros(shape[1:] or (1,))
    elif style == "walk":
        values = np.cumsum(gen.normal(scale=rng.choice([0.01, 1, 50]), size=shape), axis=0) + rng.uniform(-100, 1000)
    elif style == "noise":
        values = gen.normal(loc=rng.uniform(0, 500), scale=rng.choice([0.1, 5, 100]), size=shape)
    elif style == "category":
        values = gen.integers(0, rng.randrange(2, 12), size=shape) * rng.choice([1, 7, 100])
    else:
        values = np.zeros(shape)
    values = values.reshape(shape)
    if kind in "iu":
        info = np.iinfo(dtype.base)
        values = np.clip(np.round(values), info.min, info.max)
    return values.astype(dtype.base)


def structured_array(rng, np, n_fields, budget):
    names = [f"f{i}" for i in range(n_fields)]
    fields = [(name, numpy_field(rng)) for name in names]
    dtype = np.dtype(fields, align=rng.random() < 0.4)
    n = min(rng.randrange(20, 3000), budget // dtype.itemsize)
    check(n >= 8, "records too long for the budget")
    table = np.zeros(n, dtype)
    for name in names:
        table[name] = numpy_column(rng, np, dtype.fields[name][0], n)
    return table


def make_npy(job):
    import numpy as np

    rng = job.rng
    if rng.random() < 0.75:
        table = structured_array(rng, np, rng.randrange(1, 13), BUDGET)
        lengths = [table.dtype.itemsize]
        what = f"structured dtype of {len(table.dtype.names)} fields"
    else:
        item = np.dtype(rng.choice(["<i2", "<i4", "<f4", "<f8", ">f8", "<u2", "u1", "<i8", ">i4"]))
        cols = rng.randrange(2, 40)
        n = min(rng.randrange(20, 3000), BUDGET // (cols * item.itemsize))
        check(n >= 8, "rows too long")
        table = np.stack([numpy_column(rng, np, item, n) for _ in range(cols)], axis=1)
        lengths = [cols * item.itemsize, item.itemsize] if item.itemsize > 1 else [cols]
        what = f"{n}x{cols} {item.str} array (rows of columns)"
    name = job.name(f"r{lengths[0]}", "npy")
    np.save(job.path(name), table, allow_pickle=False)
    at = formats.npy(job.path(name))
    return [Row(name, lengths, at, "table", f"numpy.save {what}")]


def make_sparse(job):
    """Tables of mostly zero records (like a fresh inode table): a few
    records filled, here and there or at the start, the rest all zero."""
    import numpy as np

    rng = job.rng
    table = structured_array(rng, np, rng.randrange(2, 10), BUDGET)
    check(table.dtype.itemsize >= 8, "records too short to be sparse")
    keep = rng.uniform(0.02, 0.25)
    if rng.random() < 0.5:
        mask = np.random.default_rng(rng.randrange(1 << 30)).random(len(table)) < keep
    else:
        mask = np.arange(len(table)) < max(2, int(keep * len(table)))
    check(mask.sum() >= 2, "fewer than two filled records")
    table[~mask] = np.zeros(1, table.dtype)
    # Every filled record must differ from zero, or it is one of the zeros.
    raw = table.view(np.uint8).reshape(len(table), -1)
    check(bool(raw[mask].any(axis=1).all()), "a filled record came out zero")
    if rng.random() < 0.5:
        name = job.name(f"r{table.dtype.itemsize}", "npy")
        np.save(job.path(name), table, allow_pickle=False)
        at, how = formats.npy(job.path(name)), "numpy.save"
    else:
        name = job.name(f"r{table.dtype.itemsize}", "bin")
        table.tofile(job.path(name))
        at, how = 0, "numpy tofile"
    return [Row(name, [table.dtype.itemsize], at, "table", f"{how} of {len(table)} records, {int(mask.sum())} not zero")]


# ------------------------------------------------------------------ dBase


def make_dbf(job):
    rng = job.rng
    n_fields = rng.randrange(2, 14)  # GDAL reads no one-column CSV
    types, makers = [], []
    for i in range(n_fields):
        kind = rng.choice(["int", "real", "str", "str", "date"])
        if kind == "int":
            w = rng.randrange(2, 11)
            types.append(f"Integer({w})")
            start, step = rng.randrange(10 ** (w - 1)), rng.choice([1, 1, 3, 0])
            makers.append(lambda r, s=start, t=step, w=w: str((s + r * t) % (10**w - 1)))
        elif kind == "real":
            w, p = rng.randrange(5, 20), rng.randrange(0, 4)
            p = min(p, w - 3)
            types.append(f"Real({w}.{p})")
            scale = 10 ** (w - p - 3)
            makers.append(lambda r, s=scale, p=p: f"{rng.uniform(-s, s):.{p}f}")
        elif kind == "str":
            w = rng.randrange(1, 60)
            types.append(f"String({w})")
            makers.append(lambda r, w=w: " ".join(words(rng, 4))[: rng.randrange(1, w + 1)])
        else:
            types.append("Date")
            makers.append(lambda r: f"{rng.randrange(1950, 2030)}-{rng.randrange(1, 13):02d}-{rng.randrange(1, 29):02d}")
    n = rng.randrange(10, 1500)
    header = ",".join(f"c{i}" for i in range(n_fields))
    lines = [header] + [",".join(f'"{m(r)}"' for m in makers) for r in range(n)]
    csv = job.tmp("t.csv")
    write(csv, ("\n".join(lines) + "\n").encode())
    write(job.tmp("t.csvt"), (",".join(f'"{t}"' for t in types) + "\n").encode())
    run(["ogr2ogr", "-f", "ESRI Shapefile", "-lco", "DBF_DATE_LAST_UPDATE=2023-11-14", job.tmp("out"), csv])
    rec, at = probe.dbf(job.tmp("out/t.dbf"))
    data = read(job.tmp("out/t.dbf"))
    check(len(data) >= at + rec * n, "dbf shorter than its records")
    if len(data) > BUDGET:
        data = data[: at + (BUDGET - at) // rec * rec]
    name = job.name(f"r{rec}_f{n_fields}", "dbf")
    write(job.path(name), data)
    return [Row(name, [rec], at, "table", f"ogr2ogr CSV ({n_fields} fields: {' '.join(types)[:60]}) -> .dbf")]


# ------------------------------------------------------------------ GDAL rasters and shapes

# Formats with a header and then the samples to the end, and the sample
# types each takes.
RASTERS = {"LAN": ["Byte", "Int16"], "BT": ["Int16", "Int32", "Float32"], "GSBG": ["Float32"],
           "GTX": ["Float32"], "KRO": ["Byte", "UInt16", "Float32"], "GS7BG": ["Float64"],
           "ISIS2": ["Byte", "Int16", "Float32"]}
SAMPLE = {"Byte": 1, "Int16": 2, "UInt16": 2, "Int32": 4, "Float32": 4, "Float64": 8}


def make_gdal(job):
    rng = job.rng
    fmt = rng.choice(sorted(RASTERS))
    kind = rng.choice(RASTERS[fmt])
    size = SAMPLE[kind]
    width, height = picture(job, size * 2, min_rows=8, widths=(8, 400))
    _, args = image_source(rng, width, height)
    run([CONVERT, *args, "-colorspace", "Gray", "-depth", "16", f"pgm:{job.tmp('dem.pgm')}"])
    low = rng.choice([0, -500, -10, 100])
    high = 255 if kind == "Byte" else rng.choice([1, 255, 4000, 30000])
    name = job.name(f"{fmt}_{kind}_w{width}", fmt.lower())
    if kind in ("Byte", "UInt16"):
        low = max(low, 0)
    run(["gdal_translate", "-q", "-of", fmt, "-ot", kind, "-scale", "0", "65535", str(low), str(high),
         job.tmp("dem.pgm"), job.path(name)])
    if fmt == "GS7BG":
        row, at = probe.gs7bg(job.path(name))
        check(row == width * size, "GS7BG row")
        return [Row(name, [row, size], at, "raster", f"gdal_translate -of GS7BG -ot {kind} ({width}x{height})")]
    # BT stores the grid by columns; the others by rows.
    records, length = (width, height * size) if fmt == "BT" else (height, width * size)
    at = os.path.getsize(job.path(name)) - records * length
    check(at in {"LAN": [128], "BT": [256], "GSBG": [56], "GTX": [40], "KRO": [20]}.get(fmt, [at]), f"{fmt} header of {at}")
    if fmt == "ISIS2":  # the label's pointer to the cube, in records of RECORD_BYTES
        label = read(job.path(name))[:at].decode("latin-1")
        fields = {k.strip(): v.strip() for k, v in (line.split("=", 1) for line in label.splitlines() if "=" in line)}
        check((int(fields["^QUBE"]) - 1) * int(fields["RECORD_BYTES"]) == at, "ISIS2 cube pointer")
    return [Row(name, [length, size] if size > 1 else [length], at, "raster",
                f"gdal_translate -of {fmt} -ot {kind} ({width}x{height}{', by columns' if fmt == 'BT' else ''})")]


def make_shape(job):
    """Point shapefiles: a 100-byte header, then records of one length in
    the .shp, 8-byte entries in the .shx; the lengths read from the .shx."""
    rng = job.rng
    n = rng.randrange(10, 3000)
    z = rng.random() < 0.4
    lines = ["id,x,y" + (",z" if z else "")]
    x, y = rng.uniform(-170, 170), rng.uniform(-80, 80)
    for i in range(n):
        x, y = x + rng.uniform(-0.1, 0.1), y + rng.uniform(-0.1, 0.1)
        lines.append(f"{i},{x:.6f},{y:.6f}" + (f",{rng.uniform(0, 3000):.2f}" if z else ""))
    write(job.tmp("p.csv"), ("\n".join(lines) + "\n").encode())
    run(["ogr2ogr", "-f", "ESRI Shapefile", "-oo", "X_POSSIBLE_NAMES=x", "-oo", "Y_POSSIBLE_NAMES=y",
         *(["-oo", "Z_POSSIBLE_NAMES=z"] if z else []), job.tmp("out"), job.tmp("p.csv")])
    index = read(job.tmp("out/p.shx"))
    entries = [struct.unpack_from(">II", index, at) for at in range(100, len(index), 8)]
    check(len(entries) == n and entries[0][0] * 2 == 100, "shx entries")
    record = 8 + 2 * entries[0][1]
    check(all(e == (50 + i * record // 2, entries[0][1]) for i, e in enumerate(entries)), "shapes of one length")
    if rng.random() < 0.6:
        name = job.name(f"{'pointz' if z else 'point'}_{n}", "shp")
        data, length = read(job.tmp("out/p.shp")), record
    else:
        name = job.name(f"{n}", "shx")
        data, length = index, 8
    write(job.path(name), data[: 100 + (BUDGET - 100) // length * length])
    return [Row(name, [length], 100, "table", f"ogr2ogr CSV -> ESRI Shapefile ({'PointZ' if z else 'Point'}, {n} shapes)")]


# ------------------------------------------------------------------ fixed-width text


def make_printf(job):
    rng = job.rng
    cols = []
    for _ in range(rng.randrange(2, 11)):
        kind = rng.choice(["d", "f", "s", "x", "e"])
        w = rng.randrange(3, 24)
        if kind == "d":
            cols.append((f"%{rng.choice(['', '-', '0'])}{w}d", lambda r, w=w: int(rng.randrange(10 ** min(w - 1, 9)))))
        elif kind == "f":
            p = rng.randrange(0, min(6, w - 2))
            cols.append((f"%{w}.{p}f", lambda r, w=w, p=p: rng.uniform(-1, 1) * 10 ** max(0, w - p - 3)))
        elif kind == "e":
            w = max(w, 12)
            cols.append((f"%{w}.3e", lambda r: rng.uniform(-1e6, 1e6)))
        elif kind == "x":
            w = min(w, 8)
            cols.append((f"%0{w}x", lambda r, w=w: rng.randrange(16**w)))
        else:
            cols.append((f"%-{w}.{w}s", lambda r: "_".join(words(rng, 2))))
    sep = rng.choice([" ", "  ", "|", ";", "\t", ""])
    fmt = sep.join(c[0] for c in cols) + "\\n"
    n = rng.randrange(30, 3000)
    values = "\n".join(" ".join(str(c[1](r)) for c in cols) for r in range(n)) + "\n"
    write(job.tmp("v.txt"), values.encode())
    awk_args = ", ".join(f"${i + 1}" for i in range(len(cols)))
    data = run(["awk", f'{{ printf "{fmt}", {awk_args} }}', job.tmp("v.txt")])
    name = job.name(f"c{len(cols)}", "txt")
    return text_row(job, name, data, f"awk printf \"{fmt[:50]}\"")


def payload(job, limit):
    """Bytes to encode: random, text or a picture."""
    rng = job.rng
    kind = rng.choice(["random", "text", "image"])
    if kind == "random":
        return rng.randbytes(limit), kind
    if kind == "text":
        return debian_text(rng, limit), kind
    width, height = rng.randrange(20, 120), rng.randrange(20, 120)
    _, args = image_source(rng, width, height)
    return run([CONVERT, *args, "bmp3:-"])[:limit], kind


def make_base64(job):
    rng = job.rng
    # 64 and 76 columns are left to the held-out set's tools.
    width = rng.choice([w for w in (rng.randrange(8, 200), 72, 100) if w not in (64, 76)] or [90])
    data, kind = payload(job, rng.randrange(2000, 120_000))
    out = run(["base64", "-w", str(width)], stdin=data)
    last = out.rstrip(b"\n").rfind(b"\n") + 1
    if len(out) - last != width + 1:
        out = out[:last]
    name = job.name(f"w{width}_{kind}", "b64")
    return text_row(job, name, out, f"base64 -w {width} of {kind} bytes, short last line dropped")


def make_uu(job):
    rng = job.rng
    data, kind = payload(job, rng.randrange(3000, 120_000))
    write(job.tmp("in.bin"), data)
    remote = "_".join(words(rng, rng.randrange(1, 4))) + ".bin"
    out = run(["uuencode", job.tmp("in.bin"), remote])
    head = out.index(b"\n") + 1
    # After the full lines: a short line (unless the data ends on one), "`" and "end".
    tail = 3 if (len(data) % 45) else 2
    name = job.name(f"{kind}", "uue")
    return text_row(job, name, out, f"uuencode of {kind} bytes (header line, then 45-byte lines)", head, tail)


def make_xxd(job):
    rng = job.rng
    per_line = rng.randrange(2, 40)
    plain = rng.random() < 0.25
    group = rng.choice([1, 2, 4, 8])
    data, kind = payload(job, rng.randrange(1500, 40_000))
    data = data[: len(data) // per_line * per_line]
    args = ["xxd", "-c", str(per_line)] + (["-p"] if plain else ["-g", str(group)])
    if not plain and rng.random() < 0.3:
        args.append("-u")
    out = run(args, stdin=data)
    name = job.name(f"c{per_line}{'p' if plain else f'g{group}'}_{kind}", "txt")
    return text_row(job, name, out, " ".join(args) + f" of {kind} bytes")


def make_od(job):
    rng = job.rng
    kind_t, size = rng.choice([("x1", 1), ("o1", 1), ("u1", 1), ("d1", 1), ("x2", 2), ("d2", 2), ("o2", 2),
                                ("x4", 4), ("u4", 4), ("c", 1), ("f4", 4), ("x8", 8)])
    per_line = size * rng.randrange(1, 24 // size + 2)
    radix = rng.choice(["d", "x", "o"])
    data, kind = payload(job, rng.randrange(1500, 30_000))
    data = data[: len(data) // per_line * per_line]
    args = ["od", "-A", radix, "-t", kind_t, "-w" + str(per_line), "-v"]
    out = run(args, stdin=data)
    out = out[: out.rstrip(b"\n").rfind(b"\n") + 1]  # the final line is the end offset alone
    name = job.name(f"t{kind_t}_w{per_line}_{kind}", "txt")
    return text_row(job, name, out, " ".join(args) + f" of {kind} bytes, without the end offset line")


def make_column(job):
    rng = job.rng
    n = rng.randrange(30, 2500)
    cols = rng.randrange(2, 7)
    digits = rng.randrange(3, 12)
    lines = []
    for r in range(n):
        cells = [w for w in words(rng, cols)]
        lines.append(" ".join(cells) + f" {rng.randrange(10 ** digits):0{digits}d}")
    sep = rng.choice([None, None, " | ", "  "])
    args = ["column", "-t"] + (["-o", sep] if sep else [])
    out = run(args, stdin=("\n".join(lines) + "\n").encode())
    name = job.name(f"c{cols + 1}", "txt")
    return text_row(job, name, out, " ".join(args) + f" (last column {digits} digits)")


def make_cards(job):
    rng = job.rng
    width = rng.randrange(20, 180)
    text = debian_text(rng, rng.randrange(5000, 150_000))
    conv = rng.choice(["block", "block", "ebcdic,block", "ibm,block"])
    out = run(["dd", f"conv={conv}", f"cbs={width}", "status=none"], stdin=text)
    out = out[: len(out) // width * width]
    check(len(out) >= 4 * width, "too few cards")
    name = job.name(f"cbs{width}", "dat")
    write(job.path(name), out[: BUDGET // width * width])
    return [Row(name, [width], 0, "cards", f"dd conv={conv} cbs={width} of a Debian text")]


# ------------------------------------------------------------------ ELF tables


def make_elf(job):
    rng = job.rng
    obj, output, flags = elf.build(rng, job.work, "gcc", words)
    what = rng.choice(elf.tables(obj, output != "object"))
    body, length, at = elf.table(obj, what, 200_000)
    name = job.name(f"{what.strip('.').replace('.', '-')}_{output}", "bin")
    write(job.path(name), body)
    return [Row(name, [length], at, "object", f"gcc {' '.join(flags)} ({output}); {what} at its readelf offset")]


# ------------------------------------------------------------------ login records


def make_utmp(job):
    rng = job.rng
    n = rng.randrange(2, 480)
    users = words(rng, rng.randrange(1, 9))
    pattern = rng.choice(["alternate", "mixed", "one"])
    lines = []
    t = 1_600_000_000 + rng.randrange(10**8)
    for i in range(n):
        if pattern == "alternate":
            kind = 7 if i % 2 == 0 else 8
        elif pattern == "one":
            kind = 7
        else:
            kind = rng.choice([7, 7, 8, 8, 1, 2, 5, 6])
        t += rng.randrange(1, 7200)
        user = users[(i // 2) % len(users)] if pattern == "alternate" else rng.choice(users)
        tty = f"pts/{rng.randrange(30)}" if kind in (7, 8) else rng.choice(["tty1", "console", "~"])
        host = rng.choice(["", f"192.0.2.{rng.randrange(1, 255)}", f"{rng.choice(words(rng, 1))}.example.org"])
        lines.append((kind, 1000 + rng.randrange(30000), tty, user, host, t, rng.randrange(10**6)))
    text = []
    for kind, pid, tty, user, host, t, usec in lines:
        when = datetime.datetime.fromtimestamp(t, datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%S")
        ident = tty.split("/")[-1][-4:]
        text.append(f"[{kind}] [{pid:05d}] [{ident:<4}] [{user:<8}] [{tty:<12}] [{host:<16}] "
                    f"[{host if host[:1].isdigit() else '0.0.0.0':<15}] [{when},{usec:06d}+00:00]")
    out = run(["utmpdump", "-r"], text_input="\n".join(text) + "\n")
    check(len(out) == 384 * n, f"utmpdump wrote {len(out)} bytes for {n} records")
    name = job.name(f"n{n}_{pattern}", "dat")
    write(job.path(name), out)
    return [Row(name, [384] if n >= 2 else [], 0, "login", f"utmpdump -r ({n} records, {pattern} types)")]


# ------------------------------------------------------------------ no records


def make_packed(job):
    rng = job.rng
    tool = rng.choice(["gzip", "xz", "bzip2", "zstd"])
    text = debian_text(rng, rng.choice([rng.randrange(300, 4000), rng.randrange(4000, 400_000)]))
    level = rng.randrange(1, 10)
    out = run([tool, f"-{level}", "-c"] + (["-n"] if tool == "gzip" else []) + (["-q"] if tool == "zstd" else []), stdin=text)
    name = job.name(f"{tool}{level}_{len(out)}", {"gzip": "gz", "xz": "xz", "bzip2": "bz2", "zstd": "zst"}[tool])
    write(job.path(name), out[:BUDGET])
    return [Row(name, [], 0, "none", f"{tool} -{level} of a Debian text ({len(text)} bytes)")]


def make_random(job):
    rng = job.rng
    size = rng.choice([rng.randrange(64, 2000), rng.randrange(2000, 150_000)])
    name = job.name(f"{size}", "bin")
    write(job.path(name), rng.randbytes(size))
    return [Row(name, [], 0, "none", f"python random.randbytes({size}), seeded")]


def make_onevalue(job):
    rng = job.rng
    size, value = rng.randrange(10, 100_000), rng.choice([0, 0xFF, 0x20, 0x41, rng.randrange(256)])
    name = job.name(f"x{value:02x}_{size}", "bin")
    write(job.path(name), bytes([value]) * size)
    return [Row(name, [], 0, "none", f"{size} bytes of 0x{value:02x}")]


def make_freetext(job):
    rng = job.rng
    text = debian_text(rng, rng.randrange(500, 150_000))
    lens = {len(line) for line in text.split(b"\n")}
    check(len(lens) > 3, "lines of too few lengths")
    name = job.name(f"{len(text)}", "txt")
    write(job.path(name), text)
    return [Row(name, [], 0, "none", "a changelog or manual page source (lines of varying length)")]


def make_zeros(job):
    rng = job.rng
    size = rng.randrange(500, 150_000)
    data = bytearray(size)
    for _ in range(rng.randrange(1, max(2, size // rng.choice([300, 1000, 5000])))):
        at = rng.randrange(size)
        run_length = rng.choice([1, 1, 1, 2, rng.randrange(1, 16)])
        data[at : at + run_length] = rng.randbytes(len(data[at : at + run_length]))
    name = job.name(f"{size}", "bin")
    write(job.path(name), bytes(data))
    return [Row(name, [], 0, "none", "zeros with a few random bytes at random places")]


FAMILIES = {
    "bmp": (268, make_bmp),
    "pnm": (206, make_pnm),
    "pam": (71, make_pam),
    "tga": (93, make_tga),
    "sun": (71, make_sun),
    "sgi": (71, make_sgi),
    "wav": (227, make_wav),
    "aiff": (93, make_aiff),
    "au": (83, make_au),
    "pcm": (82, make_pcm),
    "caf": (60, make_caf),
    "w64": (60, make_w64),
    "voc": (60, make_voc),
    "fits": (80, make_fits),
    "loop": (120, make_loop),
    "npy": (227, make_npy),
    "sparse": (150, make_sparse),
    "dbf": (155, make_dbf),
    "gdal": (124, make_gdal),
    "shape": (60, make_shape),
    "printf": (150, make_printf),
    "base64": (100, make_base64),
    "uu": (80, make_uu),
    "xxd": (100, make_xxd),
    "od": (100, make_od),
    "column": (80, make_column),
    "cards": (80, make_cards),
    "elf": (250, make_elf),
    "utmp": (120, make_utmp),
    "packed": (150, make_packed),
    "random": (80, make_random),
    "onevalue": (50, make_onevalue),
    "freetext": (150, make_freetext),
    "zeros": (80, make_zeros),
}

if __name__ == "__main__":
    main(__doc__.split("\n")[0], FAMILIES, "/work/corpora/length-dev", None, 16)
