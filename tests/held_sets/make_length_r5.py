#!/usr/bin/env python3
"""A held-out set for the record-length ranking, round five: the record
files of make_r5_records.py, sound from Node's wavefile package converted
by libsndfile (AIFF, AU, CAF, W64, VOC, IRCAM, NIST) or passed through
flac, pictures saved by Python's PIL (BMP, TGA, PPM/PGM, SGI, IM, raw),
SQLite databases of random page sizes, and files without records (Node's
zlib streams, documentation texts, nearly-zero files, crypto.randomBytes,
one byte repeated). Every length and offset is read back from the file's
own header (r5/formats.py, native/media.py) before the file is kept.

    make_length_r5.py OUT_DIR FIELDS_SET [--seed S]

Run it with the Python that has PIL (/usr/bin/python3 on Debian).
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "r5"), os.path.join(HERE, "native")]
from PIL import Image, ImageDraw  # noqa: E402

import formats  # noqa: E402
from make_length_r4 import write_length_set  # noqa: E402
import layouts  # noqa: E402
import media  # noqa: E402
from command import run  # noqa: E402

MEDIA_JS = os.path.join(HERE, "r5", "media.js")


class Set:
    def __init__(self, out, work):
        self.files, self.work, self.lines = os.path.join(out, "files"), work, []

    def path(self, name):
        return os.path.join(self.files, name)

    def node(self, *args):
        run(["node", MEDIA_JS, *map(str, args)], self.work)

    def keep(self, name, made_by, kind, truth):
        """truth(data) gives (lengths, offset) read from the file, or raises
        media.Mismatch."""
        try:
            with open(self.path(name), "rb") as made:
                lengths, offset = truth(made.read())
        except (media.Mismatch, KeyError, IndexError, ValueError) as error:
            print(f"{name}: dropped: {error!r}", file=sys.stderr)
            os.remove(self.path(name))
            return
        self.lines.append(f"{name}\t{lengths}\t{offset}\t{kind}\t{made_by}\t")


SNDFILE = {"aiff": ("AIFF", None), "au": ("AU", None), "caf": ("caf", formats.caf), "w64": ("w64", formats.w64),
           "voc": ("voc", formats.voc), "ircam": ("ircam", formats.ircam), "nist": ("nist", formats.nist)}
BITS = {"aiff": [8, 16, 24, 32], "au": [8, 16, 24, 32], "caf": [16, 24, 32], "w64": [8, 16, 24, 32],
        "voc": [16], "ircam": [16, 32], "nist": [16, 24, 32]}


def sound_input(s, rng, channels, bits):
    rate = rng.choice([8000, 11025, 16000, 22050, 32000, 44100, 48000])
    frames = rng.randrange(150, max(151, 70000 // (channels * bits // 8)))
    wav = os.path.join(s.work, "in.wav")
    s.node("wav", wav, channels, bits, rate, frames, rng.randrange(10**6))
    return wav, rate


def audio_truth(container, channels, bits):
    reader = SNDFILE.get(container, (None, None))[1]
    if reader:
        return lambda data: reader(data, channels, bits)
    return lambda data: media.audio(data, {"aiff": "AIFF", "au": "AU", "wav": "WAVE"}[container], channels, bits)


def sounds(s, rng):
    for i, container in enumerate(["wav", "wav", "aiff", "au", "caf", "w64", "voc", "ircam", "nist", "caf",
                                   "w64", "aiff"]):
        channels = rng.choice([1, 2]) if container == "voc" else rng.choice([1, 1, 2, 2, 3, 4, 6])
        bits = rng.choice(BITS.get(container, [8, 16, 24, 32]))
        wav, rate = sound_input(s, rng, channels, bits)
        name = f"sound_{i:02d}_{channels}ch_{bits}bit.{container}"
        if container == "wav":
            shutil.copy(wav, s.path(name))
            made_by = f"node wavefile fromScratch {channels}ch {bits}-bit {rate}Hz"
        else:
            encoding = f"-pcm{bits}" if bits > 8 else "-pcmu8" if container == "w64" else "-pcms8"
            endian = rng.choice(["", "-endian=little", "-endian=big"]) if container in ("caf", "ircam", "nist") else ""
            run(["sndfile-convert", *([endian] if endian else []), encoding, wav, s.path(name)], s.work)
            made_by = f"sndfile-convert {endian + ' ' if endian else ''}{encoding} of a wavefile WAV, " \
                      f"{channels}ch {rate}Hz"
        s.keep(name, made_by, "audio", audio_truth(container, channels, bits))
    for i, container in enumerate(["wav", "aiff", "wav"]):
        channels, bits = rng.choice([1, 2, 3, 5]), rng.choice([16, 24])
        wav, rate = sound_input(s, rng, channels, bits)
        run(["flac", "-s", "-f", "--channel-map=none", f"-{rng.randrange(0, 9)}", "-o", "in.flac", wav], s.work)
        name = f"flac_{i:02d}_{channels}ch_{bits}bit.{container}"
        run(["flac", "-s", "-f", "-d", *(["--force-aiff-format"] if container == "aiff" else []), "-o", s.path(name),
             "in.flac"], s.work)
        s.keep(name, f"flac --decode{' --force-aiff-format' if container == 'aiff' else ''} of a wavefile WAV, "
               f"{channels}ch {bits}-bit {rate}Hz", "audio", audio_truth(container, channels, bits))


def picture(rng, mode, width, height):
    """Gradients, rectangles, ellipses and noise, all drawn from rng."""
    image = Image.new("RGB", (width, height), tuple(rng.randrange(256) for _ in range(3)))
    draw = ImageDraw.Draw(image)
    for _ in range(rng.randrange(3, 25)):
        box = sorted(rng.sample(range(width + 1), 2)), sorted(rng.sample(range(height + 1), 2))
        shape = draw.ellipse if rng.random() < 0.5 else draw.rectangle
        shape([box[0][0], box[1][0], box[0][1], box[1][1]], fill=tuple(rng.randrange(256) for _ in range(3)))
    noise = Image.effect_noise((width, height), rng.uniform(5, 60)).convert("RGB")
    image = Image.blend(image, noise, rng.uniform(0.05, 0.4))
    return image.convert(mode)


def pictures(s, rng):
    plans = [("bmp", "RGB"), ("bmp", "L"), ("bmp", "P"), ("tga", "RGB"), ("tga", "L"), ("ppm", "RGB"),
             ("pgm", "L"), ("sgi", "RGB"), ("sgi", "L"), ("im", "RGB"), ("im", "L"), ("raw", "RGB"),
             ("raw", "RGBA")]
    for i, (ext, mode) in enumerate(plans):
        width, height = rng.randrange(7, 260), rng.randrange(5, 120)
        image = picture(rng, mode, width, height)
        name = f"pil_{i:02d}_{mode.lower()}_w{width}.{ext}"
        pixel = len(mode) if mode != "P" else 1
        if ext == "raw":
            with open(s.path(name), "wb") as out:
                out.write(image.tobytes())
            truth = lambda data, w=width, h=height, p=pixel: media.raw(data, w, h, p)  # noqa: E731
            made_by = f"PIL Image.tobytes of a {mode} picture {width}x{height}"
        else:
            image.save(s.path(name), format={"pgm": "PPM"}.get(ext, ext.upper()))
            made_by = f"PIL Image.save {ext.upper()} of a {mode} picture {width}x{height}"
            truth = {"bmp": media.bmp,
                     "tga": lambda data, w=width, h=height, p=pixel: formats.tga(data, w, h, p),
                     "ppm": lambda data, w=width, h=height, p=pixel: formats.pnm(data, w, h, p),
                     "pgm": lambda data, w=width, h=height, p=pixel: formats.pnm(data, w, h, p),
                     "sgi": lambda data, w=width, h=height, p=pixel: formats.sgi(data, w, h, p),
                     "im": lambda data, w=width, h=height, p=pixel: formats.im(data, w, h, p)}[ext]
        s.keep(name, made_by, "image", truth)


def sql_type(f):
    if f.type in ("text", "bytes", "zeros"):
        return {"text": "TEXT"}.get(f.type, "BLOB")
    return "REAL" if f.type.startswith("f") else "INTEGER"


def sql_value(f, value):
    if f.type == "zeros":
        return "NULL"
    if f.type == "text":
        return "'" + value.replace("'", "''") + "'"
    if f.type == "bytes":
        return f"X'{value.hex()}'"
    return repr(value)


def databases(s, rng):
    for i, page in enumerate(rng.sample([512, 1024, 2048, 4096, 8192, 16384, 32768, 65536], 7)):
        domain, fields, n = layouts.draw(rng)
        columns = [f"c{k} {sql_type(f)}" for k, f in enumerate(fields)]
        inserts = [f"INSERT INTO {domain} VALUES (NULL, {', '.join(sql_value(f, f.values[r]) for f in fields)});"
                   for r in range(n)]
        script = [f"PRAGMA page_size={page};", f"CREATE TABLE {domain} (id INTEGER PRIMARY KEY, {', '.join(columns)});",
                  "BEGIN;"] + inserts + ["COMMIT;"]
        name = f"sqlite_{i:02d}_{domain}_p{page}.db"
        run(["sqlite3", s.path(name)], s.work, "\n".join(script) + "\n")
        said = int(run(["sqlite3", s.path(name), "PRAGMA page_size;"], s.work))
        s.keep(name, f"sqlite3 table of {n} {domain} rows, PRAGMA page_size={page}", "table",
               lambda data, said=said: formats.sqlite(data, said))


def inflates_to(text):
    def truth(data):
        wbits = 31 if data[:2] == b"\x1f\x8b" else 15 if data[0] & 0x0F == 8 and \
            int.from_bytes(data[:2], "big") % 31 == 0 else -15
        try:
            media.need(zlib.decompress(data, wbits) == text, "inflates to another text")
        except zlib.error as error:
            raise media.Mismatch(f"does not inflate: {error}") from None
        return "-", "-"
    return truth


def brotli_of(text, work):
    def truth(data):
        done = subprocess.run(["node", "-e", "process.stdout.write(require('zlib').brotliDecompressSync("
                               "require('fs').readFileSync(0)))"], input=data, capture_output=True, cwd=work)
        media.need(done.returncode == 0 and done.stdout == text and len(data) < len(text), "no brotli of the text")
        return "-", "-"
    return truth


def without_records(s, rng):
    docs = sorted(p for p in glob.glob("/usr/share/doc/nodejs/*.md") + glob.glob("/usr/share/doc/dpkg/*/*.txt")
                  if os.path.getsize(p) > 3000)
    for i, doc in enumerate(rng.sample(docs, 4)):
        name = f"doc_text_{i:02d}.txt"
        with open(doc, "rb") as src, open(s.path(name), "wb") as dst:
            dst.write(src.read(60000))
        s.keep(name, f"plain text with lines of varying length ({doc})", "none", media.varying_lines)
    sources = {"small": os.path.join(s.work, "small.txt"), "large": os.path.join(s.work, "large.txt")}
    with open(sources["large"], "wb") as dst:
        for doc in rng.sample(docs, len(docs)):
            with open(doc, "rb") as src:
                dst.write(src.read())
            if dst.tell() > 500_000:
                break
    with open(sources["small"], "wb") as dst, open(docs[0], "rb") as src:
        dst.write(src.read(rng.randrange(1500, 4000)))
    for size, source in sources.items():
        with open(source, "rb") as src:
            text = src.read()
        for how in ("gzip", "deflate", "raw", "brotli"):
            name = f"node_{how}_{size}.bin"
            level = rng.randrange(1, 10)
            s.node("zlib", how, level, source, s.path(name))
            s.keep(name, f"node zlib {how} (level {level}) of {size} text", "none",
                   brotli_of(text, s.work) if how == "brotli" else inflates_to(text))
    for size in (700, rng.randrange(5000, 40000)):
        name = f"nearzero_{size}.bin"
        s.node("nearzero", size, rng.randrange(10**6), s.path(name))
        s.keep(name, "zeros with a few marks (node Buffer.alloc)", "none", media.nearly_zero)
    for size in (1500, rng.randrange(8000, 30000), 70000):
        name = f"random_{size}.bin"
        s.node("random", size, s.path(name))
        s.keep(name, "node crypto.randomBytes", "none", media.no_structure)
    for value, size in ((rng.randrange(1, 256), rng.randrange(300, 3000)), (rng.randrange(1, 256), 66000)):
        name = f"onevalue_{value:02x}_{size}.bin"
        s.node("repeat", value, size, s.path(name))
        s.keep(name, f"one byte value 0x{value:02x} repeated (node Buffer.alloc)", "none", media.one_value)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("fields_set")
    parser.add_argument("--seed", type=int, default=2713)
    args = parser.parse_args()
    os.environ.setdefault("NODE_PATH", "/work/tools/node/node_modules")
    write_length_set(args.out, args.fields_set, args.seed, (sounds, pictures, databases, without_records), Set)


if __name__ == "__main__":
    main()
