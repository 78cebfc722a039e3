#!/usr/bin/python3
"""Makes the held-out set for the record-length ranking: a few hundred files
from tools and parameters the development set never uses (ffmpeg in other
containers, netpbm and GraphicsMagick, libtiff, astropy, numpy .npy v2 and
v3, netCDF, gettext, ldconfig, file systems, clang and cross compilers,
tar and cpio, other encoders and reports, lz4 and licences), truth read
from each file's own header.

    /usr/bin/python3 tests/length_sets/make_held_set.py [--out DIR]

The set is frozen: held_out.tsv beside this script records its manifest
and every file's sha256; every run compares the set it made with that
record and fails on any difference (`--freeze` writes the record anew,
which is done once, before any ranking has been scored on the set).
"""
import base64
import binascii
import os
import shutil
import struct
import sys
import tarfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import elf  # noqa: E402
import formats  # noqa: E402
from formats import probe  # noqa: E402
from conventions import BUDGET, audio_lengths, image_lengths, text_row, words  # noqa: E402
from setgen import Row, Unfit, check, main, read, run, write  # noqa: E402

LICENCES = "/usr/share/common-licenses"
FFMPEG = ["ffmpeg", "-nostdin", "-loglevel", "error", "-y"]

# ------------------------------------------------------------------ sources


def stamp(folder):
    """Gives every file under folder one fixed time, so that the file
    systems and archives made of them carry no time of the run."""
    for here, dirs, files in os.walk(folder):
        for entry in dirs + files:
            os.utime(os.path.join(here, entry), (1_700_000_000, 1_700_000_000))
    os.utime(folder, (1_700_000_000, 1_700_000_000))


def licence_text(rng, limit):
    names = sorted(n for n in os.listdir(LICENCES) if os.path.isfile(os.path.join(LICENCES, n)))
    text = read(os.path.join(LICENCES, rng.choice(names)))
    start = text.find(b"\n", rng.randrange(max(1, len(text) - limit))) + 1 if len(text) > limit else 0
    return text[start : start + limit]


def wave_expression(rng, rate):
    """One channel of an ffmpeg aevalsrc piece."""
    f, g = rng.uniform(30, 3000), rng.uniform(30, 3000)
    a = rng.uniform(0.05, 0.95)
    kind = rng.choice(["sine", "loop", "square", "chirp", "noise", "pluck", "silence", "pair"])
    if kind == "sine":
        return f"{a:.3f}*sin(2*PI*{f:.2f}*t)"
    if kind == "loop":  # a looping sawtooth of a whole number of samples
        period = rng.randrange(8, 400)
        return f"{a:.3f}*(mod(n\\,{period})/{period}-0.5)"
    if kind == "square":
        return f"{a:.3f}*(2*gt(mod(t*{f:.2f}\\,1)\\,0.5)-1)"
    if kind == "chirp":
        return f"{a:.3f}*sin(2*PI*({f:.1f}+{rng.uniform(100, 4000):.1f}*t)*t)"
    if kind == "noise":
        return f"{a:.3f}*(2*random({rng.randrange(10)})-1)"
    if kind == "pluck":
        return f"{a:.3f}*exp(-{rng.uniform(1, 9):.2f}*t)*sin(2*PI*{f:.2f}*t)"
    if kind == "silence":
        return "0"
    return f"{a / 2:.3f}*(sin(2*PI*{f:.2f}*t)+sin(2*PI*{g:.2f}*t))"


def ffmpeg_sound(job, rate, channels, seconds):
    """ffmpeg arguments reading one to three synthetic pieces, one after
    another, as float samples at the given rate and channel count."""
    rng = job.rng
    pieces = rng.randrange(1, 4)
    args = []
    for _ in range(pieces):
        exprs = "|".join(wave_expression(rng, rate) for _ in range(channels))
        args += ["-f", "lavfi", "-i", f"aevalsrc=exprs={exprs}:s={rate}:d={seconds / pieces:.4f}"]
    if pieces > 1:
        args += ["-filter_complex", "".join(f"[{i}]" for i in range(pieces)) + f"concat=n={pieces}:v=0:a=1"]
    return args


def audio(job, container, codec, sample, channels, reader, extra=(), fmt=None, lengths=None):
    """A synthetic sound through ffmpeg: frame (and sample) from the header."""
    rng = job.rng
    rate = rng.choice([7350, 8000, 11025, 16000, 22050, 24000, 44100, 48000, 96000])
    frame = sample * channels
    seconds = min(rng.uniform(0.05, 2.5), BUDGET / (rate * frame))
    check(seconds * rate >= 200, "too few frames")
    name = job.name(f"{channels}ch_{codec}_{rate}", container)
    out = job.path(name)
    run([*FFMPEG, *ffmpeg_sound(job, rate, channels, seconds), "-ac", str(channels), "-c:a", codec,
         *extra, *(["-f", fmt] if fmt else []), out])
    align, at = reader(out) if reader else (frame, 0)
    check(align == frame, f"frame {align} not {frame}")
    return [Row(name, lengths or audio_lengths(frame, sample), at, "audio",
                f"ffmpeg aevalsrc -> {container} {codec} {channels}ch {rate}Hz {' '.join(extra)}".strip())]


PCM = {"s16le": 2, "s16be": 2, "s24le": 3, "s24be": 3, "s32le": 4, "s32be": 4, "f32le": 4, "f32be": 4,
       "f64le": 8, "f64be": 8, "u8": 1, "s8": 1}


def pcm(rng, choices):
    codec = rng.choice(choices)
    return "pcm_" + codec, PCM[codec]


def channels(rng):
    return rng.choice([1, 2, 2, 3, 4, 6, 8])


def make_caf(job):
    codec, size = pcm(job.rng, ["s16be", "s16le", "s24be", "s32le", "f32be", "f64le", "s8"])
    return audio(job, "caf", codec, size, channels(job.rng), formats.caf)


def make_voc(job):
    # ffmpeg writes 8-bit sound as an old-style block, 16-bit as a new one.
    codec, size = pcm(job.rng, ["u8", "s16le"])
    ch = job.rng.choice([1, 2]) if size == 1 else channels(job.rng)

    def reader(path):
        at, _ = formats.voc(path)
        return size * ch, at

    return audio(job, "voc", codec, size, ch, reader)


def make_w64(job):
    codec, size = pcm(job.rng, ["s16le", "s24le", "s32le", "f32le", "f64le", "u8"])
    return audio(job, "w64", codec, size, channels(job.rng), formats.w64)


def make_aifc(job):
    rng = job.rng
    codec, size = rng.choice([("pcm_s16le", 2), ("pcm_f32be", 4), ("pcm_f64be", 8), ("pcm_mulaw", 1),
                              ("pcm_alaw", 1)])
    return audio(job, "aifc", codec, size, channels(rng), probe.aiff, fmt="aiff")


def make_law(job):
    rng = job.rng
    law = rng.choice(["mulaw", "alaw"])
    ch = rng.choice([2, 2, 3, 4])
    return audio(job, law, "pcm_" + law, 1, ch, None, fmt=law)


def make_ffwav(job):
    rng = job.rng
    codec, size = pcm(rng, ["s16le", "s24le", "s32le", "f32le", "u8", "f64le"])
    tags = []
    for key in rng.sample(["title", "artist", "comment", "genre", "date", "album"], rng.randrange(1, 4)):
        tags += ["-metadata", f"{key}={' '.join(words(rng, rng.randrange(1, 6)))}"]
    return audio(job, "wav", codec, size, channels(rng), probe.riff, ["-bitexact", *tags])


def make_ffau(job):
    codec, size = pcm(job.rng, ["s16be", "s24be", "s32be", "f32be", "s8"])
    return audio(job, "au", codec, size, channels(job.rng), probe.au, ["-bitexact"])


# ------------------------------------------------------------------ images


def netpbm_picture(job, width, height):
    """A PPM from one of netpbm's generators, in the job's folder."""
    rng = job.rng
    seed = str(rng.randrange(1 << 20))
    kind = rng.choice(["gingham2", "gingham3", "madras", "tartan", "poles", "squig", "camo", "anticamo",
                       "ramp", "forge", "noise"])
    if kind == "ramp":
        out = run(["pgmramp", rng.choice(["-lr", "-tb", "-rect", "-ellipse", "-diagonal"]), str(width), str(height)])
        out = run(["pgmtoppm", rng.choice(["red", "navy", "khaki", "white"])], stdin=out)
    elif kind == "forge":
        out = run(["ppmforge", "-seed", seed, "-width", str(width), "-height", str(height),
                   rng.choice(["-clouds", "-night", "-power=1.5"])])
    elif kind == "noise":
        out = run(["pgmnoise", "-randomseed", seed, str(width), str(height)])
        out = run(["pgmtoppm", "white"], stdin=out)
    else:
        out = run(["ppmpat", f"-randomseed={seed}", f"-{kind}", str(width), str(height)])
    path = job.tmp("pic.ppm")
    write(path, out)
    return kind, path


def grey_or_deep(rng, data, grey, deep):
    """The netpbm picture made grey at the chance grey, then 16 bits a
    sample at the chance deep."""
    if rng.random() < grey:
        data = run(["ppmtopgm"], stdin=data)
    if rng.random() < deep:
        data = run(["pamdepth", "65535"], stdin=data)
    return data


def size(job, per_pixel, min_rows=6):
    rng = job.rng
    for _ in range(100):
        width = rng.choice([rng.randrange(9, 500), rng.randrange(9, 90)])
        height = min(rng.randrange(min_rows, 200), BUDGET // (width * per_pixel))
        if height >= min_rows:
            return width, height
    raise Unfit("no size fits")


def make_ppmtobmp(job):
    rng = job.rng
    width, height = size(job, 3)
    kind, pic = netpbm_picture(job, width, height)
    bpp = rng.choice([24, 24, 8])
    if bpp == 8:
        pic_data = run(["pnmquant", str(rng.choice([16, 100, 256]))], stdin=read(pic))
    else:
        pic_data = read(pic)
    style = rng.choice(["-windows", "-windows", "-os2"])
    name = job.name(f"{bpp}_{style[1:]}_w{width}_{kind}", "bmp")
    write(job.path(name), run(["ppmtobmp", style, "-bpp", str(bpp)], stdin=pic_data))
    d = read(job.path(name))
    off = struct.unpack_from("<I", d, 10)[0]
    if style == "-os2":  # the 12-byte core header: 16-bit width and height
        check(struct.unpack_from("<I", d, 14)[0] == 12, "OS/2 header")
        w, h, _, bits = struct.unpack_from("<HHHH", d, 18)
    else:
        w, h, _, bits = struct.unpack_from("<iiHH", d, 18)
    # ppmtobmp may choose its own depth: the header says which it took.
    row = (w * bits + 31) // 32 * 4
    check(bits in (8, 24) and len(d) >= off + row * abs(h), "BMP shorter than its rows")
    return [Row(name, image_lengths(row, bits // 8), off, "image", f"ppm{kind} | ppmtobmp {style} -bpp {bpp} ({bits}-bit)")]


def make_pamtotga(job):
    rng = job.rng
    width, height = size(job, 3)
    kind, pic = netpbm_picture(job, width, height)
    mode = rng.choice(["-rgb", "-rgb", "-mono", "-cmap"])
    data = read(pic)
    if mode == "-mono":
        data = run(["ppmtopgm"], stdin=data)
    elif mode == "-cmap":
        data = run(["pnmquant", "200"], stdin=data)
    name = job.name(f"{mode[1:]}_w{width}_{kind}", "tga")
    write(job.path(name), run(["pamtotga", mode, "-norle"], stdin=data))
    row, pixel, at = probe.tga(job.path(name))
    check(len(read(job.path(name))) >= at + row * height, "TGA shorter than its rows")
    return [Row(name, image_lengths(row, pixel), at, "image", f"ppm{kind} | pamtotga {mode} -norle")]


def make_pnmtosgi(job):
    rng = job.rng
    width, height = size(job, 3)
    kind, pic = netpbm_picture(job, width, height)
    data = grey_or_deep(rng, read(pic), 0.4, 0.3)
    name = job.name(f"w{width}_{kind}", "sgi")
    write(job.path(name), run(["pnmtosgi", "-verbatim", "-imagename", " ".join(words(rng, 2))], stdin=data))
    row, at = probe.sgi(job.path(name))
    bpc = read(job.path(name))[3]
    return [Row(name, [row, 2] if bpc == 2 else [row], at, "image", f"ppm{kind} | pnmtosgi -verbatim ({bpc} byte a sample)")]


def make_pamtopnm(job):
    rng = job.rng
    width, height = size(job, 6)
    kind, pic = netpbm_picture(job, width, height)
    data = read(pic)
    if rng.random() < 0.4:
        data = run(["ppmtopgm"], stdin=data)
    maxval = rng.choice([255, 255, 1023, 4095, 65535, 100])
    data = run(["pamdepth", str(maxval)], stdin=data)
    data = run(["pamtopnm"], stdin=run(["pamtopam"], stdin=data))
    name = job.name(f"m{maxval}_w{width}_{kind}", "pnm")
    write(job.path(name), data)
    row, pixel, at = probe.pnm(job.path(name))
    return [Row(name, image_lengths(row, pixel), at, "image", f"ppm{kind} | pamdepth {maxval} | pamtopam | pamtopnm")]


def make_pnmtofits(job):
    rng = job.rng
    width, height = size(job, 2)
    kind, pic = netpbm_picture(job, width, height)
    data = run(["ppmtopgm"], stdin=read(pic))
    if rng.random() < 0.5:
        data = run(["pamdepth", "65535"], stdin=data)
    name = job.name(f"w{width}_{kind}", "fits")
    write(job.path(name), run(["pnmtofits"], stdin=data))
    row, at = probe.fits(job.path(name))
    pixel = row // width
    return [Row(name, image_lengths(row, pixel), at, "image", f"ppm{kind} | ppmtopgm | pnmtofits ({pixel} bytes a pixel)")]


def make_gm(job):
    rng = job.rng
    fmt = rng.choice(["bmp", "bmp", "tga", "sgi", "sun", "ppm", "pgm", "rgb", "gray"])
    pixel = 1 if fmt in ("pgm", "gray") else 3
    width, height = size(job, pixel * 2)
    colours = ["tomato", "gold", "steelblue", "seagreen", "plum", "ivory", "sienna"]
    c1, c2 = rng.sample(colours, 2)
    # GraphicsMagick's plasma and noise take no seed: only drawn pictures.
    shapes = []
    for _ in range(rng.randrange(1, 12)):
        x, y, r = rng.randrange(width), rng.randrange(height), rng.randrange(2, 60)
        shapes += ["-fill", rng.choice(colours), "-draw", f"circle {x},{y} {x + r},{y}"]
    source = rng.choice([["-size", f"{width}x{height}", f"gradient:{c1}-{c2}"],
                         ["-size", f"{width}x{height}", f"xc:{c1}", *shapes, "-blur", f"0x{rng.choice([1, 3])}"],
                         ["-size", f"{width}x{height}", f"gradient:{c1}-{c2}", *shapes],
                         ["rose:", "-sample", f"{width}x{height}!"],
                         ["granite:", "-sample", f"{width}x{height}!"]])
    args = list(source)
    if pixel == 1:
        args += ["-colorspace", "Gray"]
    if rng.random() < 0.3:
        args += ["-implode", f"{rng.uniform(0.1, 0.9):.2f}"]
    depth = 16 if fmt in ("ppm", "pgm", "rgb", "gray", "sgi") and rng.random() < 0.3 else 8
    args += ["-depth", str(depth), "+compress"]
    if fmt in ("sgi", "tga", "bmp", "sun"):
        args += ["-type", "TrueColor" if pixel == 3 else "Grayscale"]
    name = job.name(f"{fmt}{depth}_w{width}", fmt if fmt not in ("rgb", "gray") else "raw")
    run(["gm", "convert", *args, f"{fmt}:{job.path(name)}"])
    path = job.path(name)
    if fmt == "bmp":
        row, pix, at = formats.bmp(path)
    elif fmt == "tga":
        row, pix, at = probe.tga(path)
    elif fmt == "sgi":
        row, at = probe.sgi(path)
        pix = read(path)[3]
    elif fmt == "sun":
        row, pix, at = probe.sun(path)
    elif fmt in ("ppm", "pgm"):
        row, pix, at = probe.pnm(path)
    else:
        pix = pixel * depth // 8
        row, at = width * pix, 0
        check(len(read(path)) == row * height, "raw size")
    lengths = [row, 2] if fmt == "sgi" and pix == 2 else ([row] if fmt == "sgi" else image_lengths(row, pix))
    return [Row(name, lengths, at, "image", f"gm convert {source[2] if source[0] == '-size' else source[0]}{' (circles)' if shapes[0] in source else ''} {width}x{height} {fmt}: depth {depth}")]


def make_tiff(job):
    rng = job.rng
    width, height = size(job, 6)
    kind, pic = netpbm_picture(job, width, height)
    data = grey_or_deep(rng, read(pic), 0.3, 0.3)
    write(job.tmp("a.tif"), run(["pnmtotiff", "-none", "-truecolor"] if rng.random() < 0.7 else ["pnmtotiff", "-none"], stdin=data))
    rows = rng.choice([1, rng.randrange(2, 32), height])
    big = rng.random() < 0.5
    order = rng.choice(["-B", "-L"])
    name = job.name(f"{'big' if big else 'classic'}_r{rows}_w{width}", "tif")
    run(["tiffcp", "-c", "none", "-r", str(rows), order, *(["-8"] if big else []), job.tmp("a.tif"), job.path(name)])
    row, pixel, at = formats.tiff(job.path(name))
    return [Row(name, image_lengths(row, pixel), at, "image",
                f"pnmtotiff -none | tiffcp -c none -r {rows} {order}{' -8 (BigTIFF)' if big else ''}")]


# ------------------------------------------------------------------ astropy, numpy, netCDF


def make_fitsimg(job):
    import numpy as np
    from astropy.io import fits

    rng = job.rng
    dtype = np.dtype(rng.choice(["uint8", "int16", "int32", "float32", "float64", "uint16"]))
    width = rng.randrange(4, 300)
    height = min(rng.randrange(6, 200), (BUDGET - 8640) // (width * dtype.itemsize))
    check(height >= 6, "too few rows")
    gen = np.random.default_rng(rng.randrange(1 << 30))
    y, x = np.mgrid[0:height, 0:width]
    image = (np.sin(x / rng.uniform(2, 30)) * np.cos(y / rng.uniform(2, 30)) * 100 + 120 +
             gen.normal(scale=rng.choice([0.5, 5, 20]), size=(height, width)))
    image = np.clip(image, 0, 250).astype(dtype)
    header = fits.Header()
    for i in range(rng.randrange(0, 60)):
        header[f"KEY{i}"] = (rng.uniform(-1e3, 1e3), " ".join(words(rng, 3)))
    name = job.name(f"{dtype.name}_w{width}", "fits")
    fits.PrimaryHDU(image, header=header).writeto(job.path(name))
    row, at = probe.fits(job.path(name))
    with fits.open(job.path(name)) as hdul:
        check(hdul.fileinfo(0)["datLoc"] == at, "data location")
    pixel = abs(fits.getheader(job.path(name))["BITPIX"]) // 8
    return [Row(name, image_lengths(row, pixel), at, "image", f"astropy PrimaryHDU {height}x{width} {dtype.name}, {len(header)} extra cards")]


def make_fitstab(job):
    import numpy as np
    from astropy.io import fits

    rng = job.rng
    n = rng.randrange(20, 2000)
    cols = []
    gen = np.random.default_rng(rng.randrange(1 << 30))
    for i in range(rng.randrange(1, 10)):
        fmt = rng.choice(["J", "E", "D", "I", "K", "L", "B", "A", "2E", "3J"])
        if fmt == "A":
            width = rng.randrange(2, 20)
            values = np.array([" ".join(words(rng, 2))[:width] for _ in range(n)])
            fmt = f"{width}A"
        elif fmt == "L":
            values = gen.random(n) < 0.5
        elif fmt in ("E", "D"):
            values = np.cumsum(gen.normal(size=n))
        elif fmt == "2E":
            values = gen.normal(size=(n, 2))
        elif fmt == "3J":
            values = gen.integers(0, 1000, size=(n, 3))
        else:
            values = np.arange(n) * rng.randrange(1, 5) + rng.randrange(100)
            if fmt == "B":
                values = values % 256
        cols.append(fits.Column(name=f"C{i}", format=fmt, array=values))
    table = fits.BinTableHDU.from_columns(cols)
    width = table.header["NAXIS2"] and table.header["NAXIS1"]
    check(2880 * 2 + width * n < BUDGET, "table too big")
    name = job.name(f"r{width}_c{len(cols)}", "fits")
    fits.HDUList([fits.PrimaryHDU(), table]).writeto(job.path(name))
    with fits.open(job.path(name)) as hdul:
        at = hdul.fileinfo(1)["datLoc"]
        check(hdul[1].header["NAXIS1"] == width, "row width")
    return [Row(name, [width], at, "table", f"astropy BinTableHDU of {len(cols)} columns ({' '.join(c.format for c in cols)[:50]})")]


def make_npy2(job):
    import numpy as np

    rng = job.rng
    fields = []
    for i in range(rng.randrange(1, 9)):
        kind = rng.choice([">c16", "<m8[ms]", "V8", "<f8", ">i8", "nested", "<U12", "S3", "<u4", ">f2"])
        if kind == "nested":
            fields.append((f"n{i}", [("a", "<i4"), ("b", "<f4"), ("c", "u1")]))
        else:
            fields.append((f"x{i}", kind))
    dtype = np.dtype(fields, align=rng.random() < 0.5)
    n = min(rng.randrange(20, 2000), (BUDGET - 200) // dtype.itemsize)
    check(n >= 8, "records too long")
    raw = np.random.default_rng(rng.randrange(1 << 30)).integers(0, 256, size=(n, dtype.itemsize), dtype=np.uint8)
    table = np.zeros(n, dtype)
    # Start from zeros, then give the fields numbers that change row by row.
    for fname in dtype.names:
        sub = dtype.fields[fname][0]
        if sub.names:
            table[fname]["a"] = np.arange(n)
            table[fname]["b"] = np.cumsum(raw[:, 0] / 255)
            table[fname]["c"] = raw[:, 1] % 7
        elif sub.kind in "iufcm":
            table[fname] = (np.arange(n) * rng.randrange(1, 50) % 1000).astype(sub)
        elif sub.kind in "SU":
            table[fname] = [" ".join(words(rng, 2)) for _ in range(n)]
        else:
            table[fname] = raw[:, : sub.itemsize].copy().view(sub).reshape(n)
    version = rng.choice([(2, 0), (3, 0)])
    name = job.name(f"v{version[0]}_r{dtype.itemsize}", "npy")
    with open(job.path(name), "wb") as f:
        np.lib.format.write_array(f, table, version=version, allow_pickle=False)
    at = formats.npy(job.path(name))
    return [Row(name, [dtype.itemsize], at, "table", f"numpy write_array version {version[0]}.0, {len(fields)} fields")]


def make_netcdf(job):
    rng = job.rng
    types = {"byte": 1, "short": 2, "int": 4, "float": 4, "double": 8, "char": 1}
    stations = rng.randrange(1, 12)
    names = []
    lines = ["netcdf set {", "dimensions:", "  time = UNLIMITED ;", f"  station = {stations} ;", "  label = 6 ;",
             "variables:", "  double fixed(station) ;"]
    for i in range(rng.randrange(1, 6)):
        kind = rng.choice(list(types))
        shape = rng.choice(["time", "time, station", "time, label"])
        if kind == "char":
            shape = "time, label"
        names.append((f"v{i}", kind, shape))
        lines.append(f"  {kind} v{i}({shape}) ;")
        if rng.random() < 0.5:
            lines.append(f'    v{i}:units = "{" ".join(words(rng, 2))}" ;')
    lines.append(f':title = "{" ".join(words(rng, 4))}" ;')
    n = rng.randrange(10, 400)
    lines.append("data:")
    lines.append("  fixed = " + ", ".join(str(rng.uniform(0, 90)) for _ in range(stations)) + " ;")
    for vname, kind, shape in names:
        count = n * (stations if "station" in shape else 6 if "label" in shape else 1)
        if kind == "char":
            values = ", ".join(f'"{w[:6]}"' for w in words(rng, n))
        elif kind == "byte":
            values = ", ".join(str(rng.randrange(-100, 100)) for _ in range(count))
        elif kind in ("short", "int"):
            values = ", ".join(str(i * 3 % 30000) for i in range(count))
        else:
            values = ", ".join(f"{rng.uniform(-50, 50):.3f}" for _ in range(count))
        lines.append(f"  {vname} = {values} ;")
    lines.append("}")
    write(job.tmp("s.cdl"), ("\n".join(lines) + "\n").encode())
    kind = rng.choice(["classic", "64-bit offset"])
    name = job.name(f"{kind.split()[0]}_v{len(names)}", "nc")
    run(["ncgen", "-k", kind, "-o", job.path(name), job.tmp("s.cdl")])
    record, at = formats.netcdf(job.path(name))
    numrecs = struct.unpack_from(">I", read(job.path(name)), 4)[0]
    check(numrecs == n and len(read(job.path(name))) >= at + record * n, "fewer records than written")
    return [Row(name, [record], at, "table", f"ncgen -k '{kind}' ({len(names)} record variables, {n} records)")]


def make_mo(job):
    rng = job.rng
    n = rng.randrange(150, 2500)
    seen, entries = set(), ['msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n']
    while len(seen) < n:
        msgid = " ".join(words(rng, rng.randrange(1, 3))) + f" {len(seen)}"
        seen.add(msgid)
        entries.append(f'msgid "{msgid}"\nmsgstr "{" ".join(words(rng, rng.randrange(1, 3)))}"\n')
    write(job.tmp("m.po"), "\n".join(entries).encode())
    hashing = rng.random() < 0.5
    run(["msgfmt", *([] if hashing else ["--no-hash"]), "-o", job.tmp("m.mo"), job.tmp("m.po")])
    data = read(job.tmp("m.mo"))
    count, originals, translations = formats.mo(job.tmp("m.mo"))
    check(translations == originals + 8 * count, "tables apart")
    name = job.name(f"n{count}{'' if hashing else '_nohash'}", "mo")
    write(job.path(name), data[:BUDGET])
    return [Row(name, [8], originals, "table", f"msgfmt{'' if hashing else ' --no-hash'} of {count} messages (two tables of 8-byte entries)")]


def make_ldcache(job):
    """ldconfig's cache of a made-up root holding a random choice of this
    system's libraries in a few folders."""
    rng = job.rng
    system = "/usr/lib/x86_64-linux-gnu"
    libs = sorted(p for p in os.listdir(system) if ".so." in p and not os.path.islink(os.path.join(system, p))
                  and os.path.getsize(os.path.join(system, p)) < 3_000_000)
    root = job.tmp("root")
    dirs = rng.sample(["lib", "usr/lib", "usr/local/lib", "opt/app/lib", "srv/lib64"], rng.randrange(1, 4))
    for d in dirs + ["etc"]:
        os.makedirs(f"{root}/{d}", exist_ok=True)
    write(f"{root}/etc/ld.so.conf", "".join(f"/{d}\n" for d in dirs).encode())
    for lib in rng.sample(libs, min(len(libs), rng.randrange(10, 400))):
        try:
            os.link(os.path.join(system, lib), f"{root}/{rng.choice(dirs)}/{lib}")
        except OSError:
            shutil.copy(os.path.join(system, lib), f"{root}/{rng.choice(dirs)}/{lib}")
    run(["ldconfig", "-r", root, "-C", "/etc/ld.so.cache", "-f", "/etc/ld.so.conf"])
    length, at, entries = formats.ld_cache(f"{root}/etc/ld.so.cache")
    check(entries >= 8, "few libraries")
    name = job.name(f"n{entries}", "cache")
    write(job.path(name), read(f"{root}/etc/ld.so.cache"))
    return [Row(name, [length], at, "table", f"ldconfig -r of {entries} libraries in {len(dirs)} folders")]


# ------------------------------------------------------------------ file systems


def make_ext(job):
    rng = job.rng
    inode = rng.choice([128, 256, 256, 512, 1024])
    block = rng.choice([1024, 2048, 4096])
    kind = rng.choice(["ext2", "ext3", "ext4"])
    files = job.tmp("files")
    os.makedirs(files)
    for i in range(rng.randrange(3, 150)):
        sub = os.path.join(files, f"d{i % 7}") if rng.random() < 0.4 else files
        os.makedirs(sub, exist_ok=True)
        write(os.path.join(sub, "_".join(words(rng, rng.randrange(1, 4))) + f"{i}.txt"),
              licence_text(rng, rng.randrange(10, 30000)))
    stamp(files)
    img = job.tmp("fs.img")
    uuid = "0b1f7a2c-1111-4222-8333-%012x" % rng.randrange(1 << 48)
    run(["mke2fs", "-q", "-t", kind, "-b", str(block), "-I", str(inode), "-N", str(rng.randrange(64, 600)),
         "-U", uuid, "-E", f"root_owner=0:0,hash_seed={uuid}", "-d", files, img, str(8192 * 1024 // block)])
    # mke2fs -d gives each copied inode the time of the run as its change
    # (and creation) time: set them to the fixed date as every other time is.
    paths = ["/", "/lost+found"] + ["/" + os.path.relpath(os.path.join(h, e), files)
                                     for h, ds, fs in os.walk(files) for e in ds + fs]
    commands = "".join(f"sif {p} {field} @1700000000\n" for p in paths
                       for field in ("atime", "ctime", "mtime", "crtime"))
    run(["debugfs", "-w", "-f", "-", img], text_input=commands)
    dump = run(["dumpe2fs", img]).decode()
    head = run(["dumpe2fs", "-h", img]).decode()
    check(f"Inode size:\t          {inode}" in head or any(
        l.split(":")[0] == "Inode size" and l.split()[-1] == str(inode) for l in head.splitlines()), "inode size")
    line = next(l for l in dump.splitlines() if "Inode table at" in l)
    first, last = (int(x) for x in line.split("Inode table at")[1].split()[0].split("-"))
    data = read(img)[first * block : (last + 1) * block]
    data = data[: BUDGET // inode * inode]
    name = job.name(f"{kind}_i{inode}_b{block}", "bin")
    write(job.path(name), data)
    return [Row(name, [inode], 0, "fs", f"mke2fs -t {kind} -b {block} -I {inode} -d; dd of the first inode table")]


def make_fat(job):
    rng = job.rng
    bits = rng.choice([12, 16, 16])
    cluster = rng.choice([1, 2, 4]) if bits == 12 else rng.choice([1, 2])
    # Enough clusters for the FAT's width (sizes in 1 KiB blocks).
    blocks = rng.choice([720, 1440, 1800]) if bits == 12 else cluster * rng.randrange(2200, 9000)
    img = job.tmp("fat.img")
    run(["mkfs.fat", "-C", "-F", str(bits), "-s", str(cluster), "-r", str(rng.choice([112, 224, 512])),
         "-i", "%08x" % rng.randrange(1 << 32), "--invariant", "-n", "SET", img, str(blocks)])
    names = []
    for i in range(rng.randrange(8, 100)):
        long_name = rng.random() < 0.5
        fname = (" ".join(words(rng, rng.randrange(2, 5))) + f" {i}.text") if long_name else f"F{i:04d}.TXT"
        write(job.tmp(f"src{i}"), licence_text(rng, rng.randrange(1, 3000)))
        names.append((job.tmp(f"src{i}"), fname))
    stamp(job.work)
    for src, fname in names:
        try:
            run(["mcopy", "-m", "-i", img, src, "::/" + fname])
        except RuntimeError:
            break  # the root directory is full
    fat_at, _, root_at, root_bytes = probe.fat(img)
    data = read(img)[root_at : root_at + root_bytes]
    used = max(i for i in range(0, len(data), 32) if any(data[i : i + 32])) + 32
    check(used >= 8 * 32, "few entries")
    if rng.random() < 0.5:
        data = data[:used]
    name = job.name(f"fat{bits}_root", "bin")
    write(job.path(name), data)
    return [Row(name, [32], 0, "fs", f"mkfs.fat -F {bits}, mcopy of {len(names)} files; the root directory")]


# ------------------------------------------------------------------ ELF from other compilers


def elf_from(job, compiler):
    rng = job.rng
    obj, output, flags = elf.build(rng, job.work, compiler, words)
    what = rng.choice(elf.tables(obj, output != "object"))
    body, length, at = elf.table(obj, what, BUDGET)
    name = job.name(f"{what.strip('.').replace('.', '-')}_{output}", "bin")
    write(job.path(name), body)
    return [Row(name, [length], at, "object", f"{compiler} {' '.join(flags)} ({output}); {what} at its readelf offset")]


def make_clang(job):
    return elf_from(job, "clang")


def make_aarch64(job):
    return elf_from(job, "aarch64-linux-gnu-gcc")


def make_i686(job):
    return elf_from(job, "i686-linux-gnu-gcc")


# ------------------------------------------------------------------ archives


def make_tar(job):
    rng = job.rng
    small = rng.random() < 0.5
    folder = job.tmp("pack")
    top = "_".join(words(rng, 2))
    os.makedirs(f"{folder}/{top}")
    for i in range(rng.randrange(5, 120)):
        length = rng.randrange(1, 512) if small else rng.choice([rng.randrange(1, 600), rng.randrange(600, 5000)])
        write(f"{folder}/{top}/{words(rng, 1)[0]}{i:03d}", licence_text(rng, 100_000)[:length])
    stamp(folder)
    fmt = rng.choice(["ustar", "gnu", "v7"])
    out = run(["tar", f"--format={fmt}", "--sort=name", "--owner=0", "--group=0", "--numeric-owner",
               "--mtime=@1700000000", "-cf", "-", "-C", folder, top])
    out = out[: BUDGET // 512 * 512]
    name = job.name(f"{fmt}_{'small' if small else 'mixed'}", "tar")
    write(job.path(name), out)
    lengths, notes = [512], ""
    with tarfile.open(job.path(name), ignore_zeros=False) as tar:
        members = tar.getmembers()
    regular = [m for m in members if m.isfile()]
    dirs = [m for m in members if m.isdir()]
    # Each file taking one data block after its header: pairs of 1024 from
    # the first file's header.
    if regular and all(m.size <= 512 for m in regular) and len(dirs) == 1 and members[0].isdir() and \
            all(m.offset == 512 + 1024 * i for i, m in enumerate(members[1:])):
        lengths, notes = [512, 1024], "header+data pairs (1024) follow the folder header: 1024@512"
    return [Row(name, lengths, 0, "archive", f"tar --format={fmt} of {len(regular)} files", notes)]


def make_cpio(job):
    rng = job.rng
    fmt = rng.choice(["newc", "crc", "odc", "bin"])
    head = {"newc": 110, "crc": 110, "odc": 76, "bin": 26}[fmt]
    pad = {"newc": 4, "crc": 4, "odc": 1, "bin": 2}[fmt]
    size = rng.randrange(20, 800)
    stem = words(rng, 1)[0]
    folder = job.tmp("items")
    os.makedirs(folder)
    count = rng.randrange(10, 200)
    text = licence_text(rng, 400_000)
    for i in range(count):
        write(f"{folder}/{stem}{i:04d}", (text * 3)[i * 37 : i * 37 + size])
    stamp(folder)
    listing = "".join(f"{stem}{i:04d}\n" for i in range(count))
    out = run(["cpio", "-o", "-H", fmt, "--reproducible", "--quiet"], stdin=listing.encode(), cwd=folder)

    def up(n):
        return (n + pad - 1) // pad * pad

    record = up(head + len(stem) + 4 + 1) + up(size)
    # Check the arithmetic on the archive: each member starts one record on.
    magic = {"newc": b"070701", "crc": b"070702", "odc": b"070707", "bin": b"\xc7\x71"}[fmt]
    check(all(out[i * record : i * record + len(magic)] == magic for i in range(count)), "members not one record apart")
    name = job.name(f"{fmt}_r{record}", "cpio")
    write(job.path(name), out[: BUDGET // record * record] if len(out) > BUDGET else out)
    return [Row(name, [record], 0, "archive", f"cpio -o -H {fmt} of {count} files of {size} bytes")]


# ------------------------------------------------------------------ encoded and fixed-width text


def binary(job, limit):
    rng = job.rng
    kind = rng.choice(["random", "licence", "picture"])
    if kind == "random":
        return rng.randbytes(limit), kind
    if kind == "licence":
        return licence_text(rng, limit), kind
    width, height = rng.randrange(20, 100), rng.randrange(20, 100)
    _, pic = netpbm_picture(job, width, height)
    return read(pic)[:limit], kind


def make_openssl(job):
    data, kind = binary(job, job.rng.randrange(3000, 100_000))
    out = run(["openssl", "base64", "-e"], stdin=data)
    out = out[: out.rstrip(b"\n").rfind(b"\n") + 1] if len(data) % 48 else out
    name = job.name(kind, "b64")
    return text_row(job, name, out, f"openssl base64 of {kind} bytes (64 columns), short last line dropped")


def make_mime(job):
    data, kind = binary(job, job.rng.randrange(3000, 100_000))
    out = base64.encodebytes(data)
    out = out[: out.rstrip(b"\n").rfind(b"\n") + 1] if len(data) % 57 else out
    name = job.name(kind, "b64")
    return text_row(job, name, out, f"python base64.encodebytes of {kind} bytes (76 columns), short last line dropped")


def make_uum(job):
    rng = job.rng
    data, kind = binary(job, rng.randrange(3000, 100_000))
    write(job.tmp("in"), data)
    out = run(["uuencode", "-m", job.tmp("in"), "_".join(words(rng, 2))])
    start = out.index(b"\n") + 1
    # Full lines of 60, then a short one unless the data ends on one, then "====".
    tail = 2 if len(data) % 45 else 1
    name = job.name(kind, "b64")
    return text_row(job, name, out, f"uuencode -m of {kind} bytes (begin-base64 line, 60 columns)", start, tail)


def make_b2a(job):
    rng = job.rng
    per_line = rng.choice([n for n in range(6, 45) if n % 3 == 0])
    data, kind = binary(job, rng.randrange(3000, 60_000))
    data = data[: len(data) // per_line * per_line]
    head = f"begin 6{rng.randrange(10)}4 {'_'.join(words(rng, 2))}\n".encode()
    body = b"".join(binascii.b2a_uu(data[i : i + per_line]) for i in range(0, len(data), per_line))
    out = head + body + b"`\nend\n"
    name = job.name(f"n{per_line}_{kind}", "uue")
    return text_row(job, name, out, f"python binascii.b2a_uu, {per_line} bytes a line, of {kind} bytes", len(head), 2)


def make_hexdump(job):
    rng = job.rng
    data, kind = binary(job, rng.randrange(1000, 12_000))
    fmt = rng.choice(["-C", "-x", "-o", "-d"])
    data = data[: len(data) // 16 * 16]
    out = run(["hexdump", fmt, "-v"], stdin=data)
    out = out[: out.rstrip(b"\n").rfind(b"\n") + 1]  # the end offset alone on the last line
    name = job.name(f"{fmt[1:]}_{kind}", "txt")
    return text_row(job, name, out, f"hexdump {fmt} -v of {kind} bytes, without the end offset line")


def make_report(job):
    rng = job.rng
    cols = []
    for _ in range(rng.randrange(2, 9)):
        width = rng.randrange(4, 22)
        kind = rng.choice(["name", "int", "money", "date", "flag"])
        cols.append((kind, width, rng.choice(["<", ">", "^"])))
    sep = rng.choice([" ", " | ", ",", "  "])
    lines = []
    for r in range(rng.randrange(30, 2500)):
        cells = []
        for kind, width, align in cols:
            if kind == "name":
                value = " ".join(words(rng, 2))
            elif kind == "int":
                value = str(r * rng.randrange(1, 9))
            elif kind == "money":
                value = f"{rng.uniform(0, 10 ** (width - 4)):.2f}"
            elif kind == "date":
                value = f"20{rng.randrange(10, 30)}-{rng.randrange(1, 13):02d}-{rng.randrange(1, 29):02d}"
            else:
                value = rng.choice(["Y", "N", "-"])
            cells.append(f"{value[:width]:{align}{width}}")
        lines.append(sep.join(cells))
    ending = rng.choice(["\n", "\r\n"])
    out = (ending.join(lines) + ending).encode()
    name = job.name(f"c{len(cols)}", "txt")
    return text_row(job, name, out, f"python str.format report of {len(cols)} columns, {'CRLF' if ending == chr(13) + chr(10) else 'LF'} lines")


def make_sums(job):
    rng = job.rng
    tool = rng.choice(["md5sum", "sha1sum", "sha512sum", "b2sum", "sha224sum"])
    folder = job.tmp("f")
    os.makedirs(folder)
    width = rng.randrange(4, 20)
    count = rng.randrange(20, 400)
    for i in range(count):
        write(f"{folder}/{i:0{width}d}", rng.randbytes(rng.randrange(1, 200)))
    out = run([tool, *sorted(os.listdir(folder))], cwd=folder)
    name = job.name(f"{tool}_{count}", "txt")
    return text_row(job, name, out, f"{tool} of {count} files named by {width} digits")


# ------------------------------------------------------------------ no records


def make_lz4(job):
    rng = job.rng
    text = licence_text(rng, rng.randrange(200, 150_000))
    level = rng.randrange(1, 13)
    out = run(["lz4", f"-{level}", "-c"], stdin=text)
    name = job.name(f"l{level}_{len(out)}", "lz4")
    write(job.path(name), out)
    return [Row(name, [], 0, "none", f"lz4 -{level} of a licence text ({len(text)} bytes)")]


def make_smallgz(job):
    rng = job.rng
    text = licence_text(rng, rng.randrange(100, 4000))
    level = rng.randrange(1, 10)
    out = run(["gzip", f"-{level}", "-n", "-c"], stdin=text)
    name = job.name(f"{len(out)}", "gz")
    write(job.path(name), out)
    return [Row(name, [], 0, "none", f"gzip -{level} of {len(text)} bytes of a licence")]


def make_licence(job):
    rng = job.rng
    text = licence_text(rng, rng.randrange(300, 150_000))
    check(len({len(line) for line in text.split(b"\n")}) > 3, "lines of too few lengths")
    name = job.name(f"{len(text)}", "txt")
    write(job.path(name), text)
    return [Row(name, [], 0, "none", "a licence from /usr/share/common-licenses (lines of varying length)")]


def make_holes(job):
    """Mostly zeros: a file extended with truncate, a few pieces of text
    written into it at random places."""
    rng = job.rng
    size = rng.randrange(1000, 150_000)
    path = job.tmp("z")
    run(["truncate", "-s", str(size), path])
    for _ in range(rng.randrange(1, 6)):
        piece = licence_text(rng, rng.randrange(5, 120))
        run(["dd", f"of={path}", "bs=1", f"seek={rng.randrange(size - len(piece))}", "conv=notrunc", "status=none"],
            stdin=piece)
    name = job.name(f"{size}", "bin")
    write(job.path(name), read(path))
    return [Row(name, [], 0, "none", "truncate -s, then dd of a few pieces of text at random places")]


def make_aes(job):
    rng = job.rng
    size = rng.randrange(100, 120_000)
    key, iv = rng.randbytes(32).hex(), rng.randbytes(16).hex()
    out = run(["openssl", "enc", "-aes-256-ctr", "-nosalt", "-K", key, "-iv", iv], stdin=bytes(size))
    name = job.name(f"{size}", "bin")
    write(job.path(name), out)
    return [Row(name, [], 0, "none", "openssl enc -aes-256-ctr of zeros, random key")]


def make_fill(job):
    rng = job.rng
    size, char = rng.randrange(20, 90_000), rng.choice("x.~#\t*")
    out = run(["bash", "-c", f"head -c {size} /dev/zero | tr '\\0' '{char}'"])
    name = job.name(f"{size}", "bin")
    write(job.path(name), out)
    return [Row(name, [], 0, "none", f"head -c {size} /dev/zero | tr (one byte value)")]


FAMILIES = {
    "caf": (16, make_caf),
    "voc": (14, make_voc),
    "w64": (14, make_w64),
    "aifc": (16, make_aifc),
    "law": (12, make_law),
    "ffwav": (12, make_ffwav),
    "ffau": (8, make_ffau),
    "ppmtobmp": (14, make_ppmtobmp),
    "pamtotga": (12, make_pamtotga),
    "pnmtosgi": (10, make_pnmtosgi),
    "pamtopnm": (10, make_pamtopnm),
    "pnmtofits": (6, make_pnmtofits),
    "gm": (24, make_gm),
    "tiff": (20, make_tiff),
    "fitsimg": (12, make_fitsimg),
    "fitstab": (12, make_fitstab),
    "npy2": (20, make_npy2),
    "netcdf": (15, make_netcdf),
    "mo": (15, make_mo),
    "ldcache": (6, make_ldcache),
    "ext": (14, make_ext),
    "fat": (14, make_fat),
    "clang": (12, make_clang),
    "aarch64": (12, make_aarch64),
    "i686": (14, make_i686),
    "tar": (10, make_tar),
    "cpio": (12, make_cpio),
    "openssl": (6, make_openssl),
    "mime": (6, make_mime),
    "uum": (6, make_uum),
    "b2a": (6, make_b2a),
    "hexdump": (8, make_hexdump),
    "report": (10, make_report),
    "sums": (6, make_sums),
    "lz4": (12, make_lz4),
    "smallgz": (10, make_smallgz),
    "licence": (12, make_licence),
    "holes": (10, make_holes),
    "aes": (5, make_aes),
    "fill": (4, make_fill),
}

if __name__ == "__main__":
    main(__doc__.split("\n")[0], FAMILIES, "/work/corpora/length-held", 520, 1016,
         os.path.join(os.path.dirname(os.path.abspath(__file__)), "held_out.tsv"))
