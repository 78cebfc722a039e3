#!/usr/bin/env python3
"""A held-out set for the record-length ranking, round four: the native
record files of make_native_records.py, Java ImageIO pictures and Java
Sound audio, GnuCOBOL LINE SEQUENTIAL and gfortran formatted fixed-width
reports, and files without records (Java's GZIPOutputStream and Deflater,
Tcl's zlib, texts from /usr/share/doc, nearly-zero files, seeded random
bytes from Java, one byte repeated). Every length and offset is read back
from the file itself (native/media.py) before the file is kept.

    make_length_r4.py OUT_DIR FIELDS_SET [--seed S]
"""
import argparse
import glob
import os
import random
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "native"))
from command import run  # noqa: E402
import media  # noqa: E402
import plan  # noqa: E402
import reports  # noqa: E402

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "native")



class Set:
    def __init__(self, out, work):
        self.files, self.work, self.lines = os.path.join(out, "files"), work, []

    def java(self, *args):
        run(["java", "-Djava.awt.headless=true", "-cp", self.work, "MediaWriter", *map(str, args)], self.work)

    def tcl(self, *args):
        run(["tclsh", os.path.join(HERE, "squeeze.tcl"), *map(str, args)], self.work)

    def keep(self, name, made_by, kind, truth):
        """truth(data) gives (lengths, offset) read from the file, or raises
        media.Mismatch."""
        path = os.path.join(self.files, name)
        try:
            with open(path, "rb") as made:
                lengths, offset = truth(made.read())
        except media.Mismatch as error:
            print(f"{name}: dropped: {error}", file=sys.stderr)
            os.remove(path)
            return
        self.lines.append(f"{name}\t{lengths}\t{offset}\t{kind}\t{made_by}\t")


def copy_fields_set(out, fields_set):
    lines = []
    with open(os.path.join(fields_set, "manifest.tsv")) as manifest:
        for line in manifest:
            if line.startswith("#"):
                continue
            name, length, offset, _, made_by, _ = line.rstrip("\n").split("\t")
            shutil.copy(os.path.join(fields_set, "files", name), os.path.join(out, "files"))
            lines.append(f"{name}\t{length}\t{offset}\ttable\t{made_by}\t")
    return lines


def write_length_set(out, fields_set, seed, sections, new_set):
    """The length set in `out`: the fields set's files, then what each of
    `sections` makes, with new_set(out, work) to keep them, drawn from
    `seed`; and its manifest."""
    os.makedirs(os.path.join(out, "files"), exist_ok=True)
    rng = random.Random(seed)
    lines = ["#file\tlengths\toffset\tkind\tmade_by\tnotes"] + copy_fields_set(out, fields_set)
    with tempfile.TemporaryDirectory() as work:
        s = new_set(out, work)
        for section in sections:
            section(s, rng)
    with open(os.path.join(out, "manifest.tsv"), "w") as manifest:
        manifest.write("\n".join(lines + s.lines) + "\n")


def pictures(s, rng):
    for i in range(8):
        kind = ["bgr", "gray", "565"][i % 3]
        width, height = rng.randrange(9, 300), rng.randrange(6, 120)
        if rng.random() < 0.2:
            height = rng.randrange(150, 260)
        name = f"imageio_{i:02d}_{kind}_w{width}.bmp"
        s.java("bmp", width, height, kind, rng.randrange(10**6), os.path.join(s.files, name))
        s.keep(name, f"javax.imageio BMP of a {kind} picture {width}x{height}", "image", media.bmp)
    for i in range(3):
        width, height = rng.randrange(9, 200), rng.randrange(6, 90)
        name = f"imageio_raw_{i:02d}_w{width}.raw"
        s.java("raw", width, height, rng.randrange(10**6), os.path.join(s.files, name))
        s.keep(name, f"java BufferedImage 3-byte BGR raster {width}x{height}", "image",
               lambda data, w=width, h=height: media.raw(data, w, h, 3))


def sounds(s, rng):
    for i in range(9):
        container = ["WAVE", "AU", "AIFF"][i % 3]
        channels, bits = rng.choice([1, 1, 2, 2, 3, 4, 6]), rng.choice([8, 16, 16, 24, 32])
        rate = rng.choice([8000, 11025, 16000, 22050, 32000, 44100, 48000])
        frames = rng.randrange(200, max(201, 60000 // (channels * bits // 8)))
        ext = {"WAVE": "wav", "AU": "au", "AIFF": "aiff"}[container]
        name = f"javasound_{i:02d}_{channels}ch_{bits}bit_{rate}.{ext}"
        s.java("sound", container, channels, bits, rate, frames, rng.randrange(10**6), os.path.join(s.files, name))
        s.keep(name, f"javax.sound AudioSystem.write {container} {channels}ch {bits}-bit {rate}Hz", "audio",
               lambda data, c=container, ch=channels, b=bits: media.audio(data, c, ch, b))


def cobol_reports(s, rng):
    for i in range(3):
        columns = [("ITEM-ID", f"PIC 9({rng.randrange(4, 9)})"), ("GAP-1", "PIC X(2)"),
                   ("ITEM-NAME", f"PIC X({rng.randrange(8, 25)})"),
                   ("AMOUNT", rng.choice(["PIC ZZZ,ZZ9.99", "PIC -(6)9.99", "PIC 9(5).99"])),
                   ("GAP-2", "PIC X(1)"), ("ON-HAND", f"PIC 9({rng.randrange(3, 8)})")]
        title = rng.choice([0, rng.randrange(20, 60)])
        n = rng.randrange(30, 900)
        with open(os.path.join(s.work, "report.cob"), "w") as src:
            src.write(reports.cobol_report(columns, title))
        run(["cobc", "-x", "-free", "-o", "report", "report.cob"], s.work)
        words = rng.sample(plan.WORDS, 10)
        lines = [str(n)] + ([f"STOCK REPORT {rng.choice(words).upper()} PAGE 1"[:title]] if title else [])
        for k in range(n):
            lines += [str(1000 + 7 * k), "", f"{rng.choice(words)} {rng.choice(words)}",
                      f"{rng.uniform(0, 9000):.2f}", "", str(rng.randrange(0, 999))]
        name = f"cobol_report_{i:02d}.txt"
        run([os.path.join(s.work, "report"), os.path.join(s.files, name)], s.work, "\n".join(lines) + "\n")
        s.keep(name, "GnuCOBOL LINE SEQUENTIAL report" + (", a title line" if title else ""), "text",
               lambda data, t=title, n=n: media.fixed_lines(data, 1 if t else 0, n))


def fortran_reports(s, rng):
    for i in range(3):
        items = [("I7", "i"), (f"F{rng.randrange(9, 14)}.3", "1000 * sin(real(i) / 9.0)"),
                 ("A8", f"words(mod(i * 7, {8}) + 1)"),
                 (f"ES{rng.randrange(12, 16)}.5", "exp(real(mod(i, 40)) / 3.0)"),
                 (f"I{rng.randrange(4, 9)}", "mod(i * 37, 997)")]
        head = items[:4]
        rng.shuffle(head)
        items = head + items[4:]
        n = rng.randrange(40, 1500)
        with open(os.path.join(s.work, "report.f90"), "w") as src:
            src.write(reports.fortran_report(items, n, rng.sample(plan.WORDS, 8)))
        run(["gfortran", "-ffree-line-length-none", "-o", "freport", "report.f90"], s.work)
        name = f"gfortran_report_{i:02d}.txt"
        run([os.path.join(s.work, "freport"), os.path.join(s.files, name)], s.work)
        s.keep(name, f"gfortran formatted write ({',1X,'.join(d for d, _ in items)})", "text",
               lambda data, n=n: media.fixed_lines(data, 0, n))


def without_records(s, rng):
    docs = sorted(p for p in glob.glob("/usr/share/doc/*/copyright") if os.path.getsize(p) > 4000)
    texts = rng.sample(docs, 3)
    for i, doc in enumerate(texts):
        name = f"doc_text_{i:02d}.txt"
        with open(doc, "rb") as src, open(os.path.join(s.files, name), "wb") as dst:
            dst.write(src.read(60000))
        s.keep(name, f"plain text with lines of varying length ({doc})", "none", media.varying_lines)
    big = os.path.join(s.work, "big.txt")
    with open(big, "wb") as dst:
        for doc in rng.sample(docs, min(len(docs), 120)):
            with open(doc, "rb") as src:
                dst.write(src.read())
            if dst.tell() > 600_000:
                break
    small = os.path.join(s.work, "small.txt")
    with open(small, "wb") as dst, open(texts[0], "rb") as src:
        dst.write(src.read(rng.randrange(1500, 4000)))
    for size, source in (("small", small), ("large", big)):
        for how in ("gzip", "deflate"):
            name = f"java_{how}_{size}.bin"
            if how == "gzip":
                s.java("gzip", source, os.path.join(s.files, name))
            else:
                s.java("deflate", rng.randrange(1, 10), source, os.path.join(s.files, name))
            s.keep(name, f"java {'GZIPOutputStream' if how == 'gzip' else 'Deflater'} of {size} text", "none",
                   media.compressed)
        for how in ("gzip", "compress", "deflate"):
            if size == "large" and how == "deflate":
                continue
            name = f"tcl_zlib_{how}_{size}.bin"
            s.tcl(how, source, os.path.join(s.files, name))
            s.keep(name, f"tcl zlib {how} of {size} text", "none", media.compressed)
    for size in (900, rng.randrange(5000, 40000)):
        name = f"nearzero_{size}.bin"
        s.tcl("nearzero", size, rng.randrange(10**6), os.path.join(s.files, name))
        s.keep(name, "zeros with a few marks (tcl)", "none", media.nearly_zero)
        name = f"random_{size}.bin"
        s.java("random", size, rng.randrange(10**9), os.path.join(s.files, name))
        s.keep(name, "java SplittableRandom bytes", "none", media.no_structure)
    for value, size in ((rng.randrange(1, 256), rng.randrange(300, 3000)), (rng.randrange(1, 256), 70000)):
        name = f"onevalue_{value:02x}_{size}.bin"
        s.tcl("repeat", value - 256 if value > 127 else value, size, os.path.join(s.files, name))
        s.keep(name, f"one byte value 0x{value:02x} repeated (tcl)", "none", media.one_value)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("fields_set")
    parser.add_argument("--seed", type=int, default=2612)
    args = parser.parse_args()

    def new_set(out, work):
        run(["javac", "-d", work, os.path.join(HERE, "MediaWriter.java")], work)
        return Set(out, work)

    write_length_set(args.out, args.fields_set, args.seed,
                     (pictures, sounds, cobol_reports, fortran_reports, without_records), new_set)


if __name__ == "__main__":
    main()
