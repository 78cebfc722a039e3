#!/usr/bin/env python3
"""A held-out set for the record-length ranking, round six: the record
files of make_r6_records.py, sound from GStreamer (audiotestsrc through
wavenc or aiffmux, 1-6 channels, integer and float samples) and espeak-ng,
pictures rendered by ghostscript (BMP and binary PNM devices) and made by
libvips (its .v format, raw, PPM/PGM and PFM), Berkeley DB btree and hash
files of random page sizes and byte orders, LMDB environments, and files
without records (lzip, lzop, compress, 7z and brotli of small and large
text, each restored; OCaml, Erlang, Guile and R documentation texts;
nearly-zero files; OCaml's and R's random bytes; one byte repeated). Every
length and offset is read back from the file's own header (r6/headers.py,
native/media.py) before the file is kept.

    make_length_r6.py OUT_DIR FIELDS_SET [--seed S]

Run it with the Python that has PIL (/usr/bin/python3 on Debian): the
fifth round's set keeper is shared.
"""
import argparse
import glob
import gzip
import hashlib
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "r6"), os.path.join(HERE, "r5"), os.path.join(HERE, "native")]
import domains  # noqa: E402
import headers  # noqa: E402
import media  # noqa: E402
import postscript  # noqa: E402
from command import run  # noqa: E402
from make_length_r4 import write_length_set  # noqa: E402
from make_length_r5 import Set  # noqa: E402

R6 = os.path.join(HERE, "r6")
# audiotestsrc's noise takes no seed; these waves give the same bytes each run.
WAVES = ["sine", "square", "saw", "triangle", "ticks", "sine-table"]
WAV_FORMATS = {"S16LE": 16, "S24LE": 24, "S32LE": 32, "F32LE": 32, "U8": 8}
AIFF_FORMATS = {"S8": 8, "S16BE": 16, "S24BE": 24, "S32BE": 32}
SENTENCES = ["Patient admitted to the renal ward at seven forty", "The loan for this book is due on Friday",
             "Vessel Nordic Star reports twelve knots on course two seven zero",
             "Station ANMO recorded a magnitude four event", "Payroll for the period ending March is closed",
             "Car three stopped at floor minus two with the doors open", "Trip from zone forty one, fare eighteen",
             "Absorbance reading out of range on channel five"]


def gstreamer(s, rng, index, container):
    formats = WAV_FORMATS if container == "wav" else AIFF_FORMATS
    fmt = rng.choice(sorted(formats))
    bits, channels = formats[fmt], rng.randint(1, 6)
    rate = rng.choice([8000, 11025, 16000, 22050, 32000, 44100, 48000, 96000])
    per_buffer = rng.randint(64, 2048)
    buffers = max(1, rng.randint(200, 70000) // (per_buffer * channels * bits // 8))
    wave = rng.choice(WAVES)
    name = f"gst_{index:02d}_{channels}ch_{fmt.lower()}.{container}"
    run(["gst-launch-1.0", "-q", "audiotestsrc", f"wave={wave}", f"num-buffers={buffers}",
         f"samplesperbuffer={per_buffer}", f"freq={rng.uniform(40, 6000):.1f}", f"volume={rng.uniform(0.1, 1):.2f}",
         "!", "audioconvert", "!",
         f"audio/x-raw,format={fmt},channels={channels},rate={rate}", "!",
         "wavenc" if container == "wav" else "aiffmux", "!", "filesink", f"location={s.path(name)}"], s.work)
    truth = (lambda data: headers.wav(data, channels, bits)) if container == "wav" else \
        (lambda data: media.audio(data, "AIFF", channels, bits))
    s.keep(name, f"gst-launch audiotestsrc wave={wave} ! {fmt} {channels}ch {rate}Hz ! "
           f"{'wavenc' if container == 'wav' else 'aiffmux'}", "audio", truth)


def sounds(s, rng):
    for i, container in enumerate(["wav"] * 8 + ["aiff"] * 5):
        gstreamer(s, rng, i, container)
    voices = ["en", "en-us", "en-gb-scotland", "de", "fr", "es", "nl", "sv", "pl", "it", "fi"]
    for i in range(4):
        voice, speed, pitch = rng.choice(voices), rng.randint(80, 320), rng.randint(0, 99)
        name = f"espeak_{i:02d}_{voice}.wav"
        text = ". ".join(rng.sample(SENTENCES, rng.randint(1, 3)))
        run(["espeak-ng", "-w", s.path(name), "-v", voice, "-s", str(speed), "-p", str(pitch), text], s.work)
        s.keep(name, f"espeak-ng -w -v {voice} -s {speed} -p {pitch}", "audio", lambda data: headers.wav(data, 1, 16))


GS_DEVICES = {"bmp16m": ("bmp", 3), "bmpgray": ("bmp", 1), "bmp256": ("bmp", 1), "bmp32b": ("bmp", 4),
              "bmp16": ("bmp", 0), "ppmraw": ("ppm", 3), "pgmraw": ("pgm", 1), "pbmraw": ("pbm", 0)}


def ghostscript(s, rng):
    for i, device in enumerate(sorted(GS_DEVICES) + rng.sample(sorted(GS_DEVICES), 3)):
        ext, bands = GS_DEVICES[device]
        width, height = rng.randint(9, 330), rng.randint(5, 140)
        with open(os.path.join(s.work, "drawing.ps"), "w") as ps:
            ps.write(postscript.drawing(rng, width, height, domains.VESSELS + domains.WARDS))
        name = f"gs_{i:02d}_{device}_w{width}.{ext}"
        run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", f"-sDEVICE={device}", f"-g{width}x{height}", "-r72",
             f"-sOutputFile={s.path(name)}", "drawing.ps"], s.work)
        truth = media.bmp if ext == "bmp" else lambda data, w=width, h=height, b=bands: headers.pnm(data, w, h, b)
        s.keep(name, f"gs -sDEVICE={device} -g{width}x{height} of a PostScript drawing", "image", truth)


VIPS_FORMATS = {"uchar": 0, "char": 1, "ushort": 2, "short": 3, "uint": 4, "int": 5, "float": 6, "double": 8}


def vips_image(s, rng, width, height):
    """A vips picture in work/base.v, and its band count."""
    maker = rng.choice(["gaussnoise", "sines", "zone", "eye", "grey", "xyz", "black"])
    extra = {"gaussnoise": ["--mean", str(rng.randint(60, 190)), "--sigma", str(rng.randint(5, 60)),
                            "--seed", str(rng.randint(1, 10 ** 6))],
             "black": ["--bands", str(rng.randint(1, 4))], "sines": ["--hfreq", f"{rng.uniform(0.2, 4):.2f}"]}
    run(["vips", maker, "made.v", str(width), str(height), *extra.get(maker, [])], s.work)
    bands = {"xyz": 2}.get(maker, 1)
    if maker == "black":
        bands = int(extra["black"][1])
    if rng.random() < 0.4:
        more = [str(rng.randint(0, 255)) for _ in range(rng.randint(1, 2))]
        run(["vips", "bandjoin_const", "made.v", "joined.v", " ".join(more)], s.work)
        os.replace(os.path.join(s.work, "joined.v"), os.path.join(s.work, "made.v"))
        bands += len(more)
    return maker, bands


def libvips(s, rng):
    plans = [("v", None)] * 7 + [("raw", None)] * 2 + [("ppm", 3), ("pgm", 1), ("pfm", 3), ("pfm", 1)]
    for i, (ext, want_bands) in enumerate(plans):
        width, height = rng.randint(5, 300), rng.randint(3, 120)
        maker, bands = vips_image(s, rng, width, height)
        if want_bands:
            run(["vips", "extract_band", "made.v", "one.v", "0"], s.work)
            joined = ["one.v"] * want_bands
            run(["vips", "bandjoin", " ".join(joined), "made.v"], s.work)
            bands = want_bands
        band_format = {"ppm": "uchar", "pgm": rng.choice(["uchar", "ushort"]), "pfm": "float"}.get(
            ext, rng.choice(sorted(VIPS_FORMATS)))
        run(["vips", "cast", "made.v", "cast.v", band_format], s.work)
        name = f"vips_{i:02d}_{maker}_{bands}x{band_format}_w{width}.{ext}"
        pixel = bands * headers.VIPS_SIZES[VIPS_FORMATS[band_format]]
        if ext == "v":
            os.replace(os.path.join(s.work, "cast.v"), s.path(name))
            truth = lambda data, w=width, h=height, b=bands, f=VIPS_FORMATS[band_format]: \
                headers.vips(data, w, h, b, f)  # noqa: E731
        elif ext == "raw":
            run(["vips", "rawsave", "cast.v", s.path(name)], s.work)
            truth = lambda data, w=width, h=height, p=pixel: media.raw(data, w, h, p)  # noqa: E731
        else:
            run(["vips", "ppmsave", "cast.v", s.path(name), "--strip"], s.work)
            truth = lambda data, w=width, h=height, b=bands: headers.pnm(data, w, h, b)  # noqa: E731
        s.keep(name, f"vips {maker} {width}x{height}, {bands} band(s) cast to {band_format}, saved as .{ext}",
               "image", truth)


def pictures(s, rng):
    ghostscript(s, rng)
    libvips(s, rng)


def key_values(rng, count):
    """Text lines of alternating keys and values, drawn from a domain."""
    domain, fields, n = domains.draw(rng)
    lines = []
    for r in range(min(n, count)):
        lines.append(f"{domain}-{r:06d}")
        lines.append(" ".join(str(f.values[r]) for f in fields if f.type not in ("zeros", "bytes")))
    return domain, "\n".join(lines) + "\n"


def berkeley(s, rng):
    pages = [512, 1024, 2048, 4096, 8192, 16384, 32768, 65536]
    for i, page in enumerate(rng.sample(pages, 7)):
        kind, order = rng.choice(["btree", "hash"]), rng.choice(["1234", "4321"])
        domain, text = key_values(rng, rng.randint(200, 3000))
        with open(os.path.join(s.work, "kv.txt"), "w") as kv:
            kv.write(text)
        name = f"bdb_{i:02d}_{kind}_p{page}.db"
        run(["db5.3_load", "-T", "-t", kind, "-c", f"db_pagesize={page}", "-c", f"db_lorder={order}", "-f", "kv.txt",
             s.path(name)], s.work)
        stat = run(["db5.3_stat", "-d", s.path(name)], s.work)
        said = int(next(line.split()[0] for line in stat.splitlines() if "Underlying database page size" in line))
        s.keep(name, f"db5.3_load -t {kind} db_pagesize={page} db_lorder={order} of {domain} rows", "table",
               lambda data, said=said: headers.berkeley_db(data, said))
    for i in range(2):
        domain, text = key_values(rng, rng.randint(100, 2500))
        with open(os.path.join(s.work, "kv.txt"), "w") as kv:
            kv.write(text)
        name = f"lmdb_{i:02d}_{domain}.mdb"
        run(["mdb_load", "-n", "-T", "-f", "kv.txt", s.path(name)], s.work)
        stat = run(["mdb_stat", "-n", "-e", s.path(name)], s.work)
        os.remove(s.path(name) + "-lock")
        said = int(next(line.split()[-1] for line in stat.splitlines() if "Page size" in line))
        s.keep(name, f"mdb_load -n -T of {domain} rows", "table", lambda data, said=said: headers.lmdb(data, said))


COMPRESSORS = {"lzip": (["lzip", "-c", "-{level}"], ["lzip", "-dc"], range(0, 10)),
               "lzop": (["lzop", "-c", "-n", "-{level}"], ["lzop", "-dc"], range(1, 10)),
               "compress": (["compress", "-c", "-b", "{level}"], ["compress", "-dc"], range(9, 17)),
               "7z": (["7z", "a", "-bd", "-bso0", "-t7z", "-mx={level}", "{archive}"], ["7z", "x", "-so"],
                      [1, 3, 5, 7, 9]),
               "brotli": (["brotli", "-c", "-q", "{level}"], ["brotli", "-dc"], range(0, 12))}


def restores(text, undo, work):
    def truth(data):
        packed = os.path.join(work, "packed")
        with open(packed, "wb") as out:
            out.write(data)
        done = subprocess.run(undo + [packed], capture_output=True, cwd=work)
        media.need(done.returncode == 0 and done.stdout == text, "does not restore the text")
        return "-", "-"
    return truth


def compressed(s, rng, sources):
    for size, source in sources.items():
        with open(source, "rb") as src:
            text = src.read()
        for tool, (make, undo, levels) in COMPRESSORS.items():
            level = rng.choice(list(levels))
            name = f"{tool}_{size}.bin"
            args = [a.format(level=level, archive=s.path(name)) for a in make]
            if tool == "7z":
                run(args + [source], s.work)
            else:
                with open(s.path(name), "wb") as out:
                    subprocess.run(args + [source], stdout=out, check=True, cwd=s.work)
            s.keep(name, f"{' '.join(make[:1] + [a for a in make[1:] if a != '{archive}']).format(level=level)} "
                   f"of {size} text", "none", restores(text, undo, s.work))


def doc_texts():
    """The language packages' changelogs, news and authors lists (not R's
    serialised .rds), each text once."""
    paths = sorted(p for pattern in ("ocaml*", "erlang*", "guile*", "r-base*", "r-cran*")
                   for p in glob.glob(f"/usr/share/doc/{pattern}/*.gz") if not p.endswith(".rds.gz"))
    texts, seen = [], set()
    for path in paths:
        with gzip.open(path) as src:
            text = src.read()
        digest = hashlib.sha256(text).hexdigest()
        if len(text) > 3000 and digest not in seen and text.isascii():
            seen.add(digest)
            texts.append((path, text))
    return texts


def nearly_zero_items(rng, size):
    """The item list of `size` zero bytes with a few marks among them."""
    marks = sorted(rng.sample(range(size), rng.randint(3, 30)))
    items, at = [], 0
    for mark in marks:
        items += [f"zero {mark - at}", f"u8 {rng.randint(1, 255)}"]
        at = mark + 1
    return items + [f"zero {size - at}"]


def without_records(s, rng):
    texts = doc_texts()
    for i, (path, text) in enumerate(rng.sample(texts, 4)):
        name = f"doc_text_{i:02d}.txt"
        with open(s.path(name), "wb") as dst:
            dst.write(text[:60000])
        s.keep(name, f"plain text with lines of varying length ({path}, unpacked)", "none", media.varying_lines)
    sources = {"small": os.path.join(s.work, "small.txt"), "large": os.path.join(s.work, "large.txt")}
    with open(sources["large"], "wb") as dst:
        for _, text in rng.sample(texts, len(texts)):
            dst.write(text)
            if dst.tell() > 500_000:
                break
    with open(sources["small"], "wb") as dst:
        dst.write(texts[0][1][:rng.randint(1500, 4000)])
    for source in sources.values():
        # 7z and lzop keep the file's time; a fixed one keeps their bytes.
        os.utime(source, (1_700_000_000, 1_700_000_000))
    compressed(s, rng, sources)
    for size in (900, rng.randint(5000, 40000)):
        name = f"nearzero_{size}.bin"
        with open(os.path.join(s.work, "items.txt"), "w") as listing:
            listing.write("\n".join(nearly_zero_items(rng, size)) + "\n")
        run(["ocaml", os.path.join(R6, "writer.ml"), "items.txt", s.path(name)], s.work)
        s.keep(name, "zeros with a few marks (ocaml Bytes)", "none", media.nearly_zero)
    for maker, size in (("ocaml", 1600), ("ocaml", rng.randint(8000, 30000)), ("r", 70000)):
        name = f"random_{maker}_{size}.bin"
        seed = rng.randint(1, 10 ** 6)
        if maker == "ocaml":
            run(["ocaml", os.path.join(R6, "noise.ml"), str(seed), str(size), s.path(name)], s.work)
        else:
            run(["Rscript", os.path.join(R6, "fill.R"), "random", str(seed), str(size), s.path(name)], s.work)
        s.keep(name, f"{'OCaml Random.int' if maker == 'ocaml' else 'R sample.int'} bytes, seed {seed}", "none",
               media.no_structure)
    for value, size in ((rng.randint(1, 255), rng.randint(300, 3000)), (rng.randint(1, 255), 66000)):
        name = f"onevalue_{value:02x}_{size}.bin"
        run(["Rscript", os.path.join(R6, "fill.R"), "repeat", str(value), str(size), s.path(name)], s.work)
        s.keep(name, f"one byte value 0x{value:02x} repeated (R writeBin of rep)", "none", media.one_value)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("fields_set")
    parser.add_argument("--seed", type=int, default=2814)
    args = parser.parse_args()
    write_length_set(args.out, args.fields_set, args.seed, (sounds, pictures, berkeley, without_records), Set)


if __name__ == "__main__":
    main()
