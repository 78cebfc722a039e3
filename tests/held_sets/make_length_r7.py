#!/usr/bin/env python3
"""A held-out set for the record-length ranking, round seven: the record
files of make_r7_records.py, sound rendered by TiMidity++ from a generated
MIDI tune (WAV, AIFF, AU and raw, 8-24 bits, mono or stereo) and decoded to
WAV by mpg123 (of lame's MP3), oggdec (of oggenc's Vorbis) and opusdec (of
opusenc's Opus); POV-Ray scenes as PPM (8 and 16 bits) and uncompressed
Targa (24 and 32 bits); gnuplot's pbm terminal (PBM, PGM, PPM); the section
headers of objects from tcc, nasm and yasm; and files without records (zip,
arj, lrzip and zpaq of small and large text, each restored; SBCL, GHC,
Racket and mono documentation texts; nearly-zero files; SBCL's random
bytes; one byte repeated by Haskell). Every length and offset is read back
from the file's own header (r7/readers.py and the earlier rounds' readers)
before the file is kept.

    make_length_r7.py OUT_DIR FIELDS_SET [--seed S]

Run it with the Python that has PIL (/usr/bin/python3 on Debian): the
fifth round's set keeper is shared.
"""
import argparse
import glob
import gzip
import hashlib
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, p) for p in ("r7", "r6", "r5", "native")]
import headers  # noqa: E402
import media  # noqa: E402
import midi  # noqa: E402
import readers  # noqa: E402
import scenes  # noqa: E402
from command import run  # noqa: E402
from make_length_r4 import write_length_set  # noqa: E402
from make_length_r5 import Set  # noqa: E402
from make_length_r6 import nearly_zero_items  # noqa: E402
from make_r7_records import build_writers, write_items  # noqa: E402

R7 = os.path.join(HERE, "r7")
SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2"
TIMIDITY_BITS = {8: "8", 16: "1", 24: "2"}
CONTAINERS = {"wav": ("w", lambda ch, bits: lambda d: media.audio(d, "WAVE", ch, bits)),
              "aiff": ("a", lambda ch, bits: lambda d: media.audio(d, "AIFF", ch, bits)),
              "au": ("u", lambda ch, bits: lambda d: media.audio(d, "AU", ch, bits)),
              "raw": ("r", lambda ch, bits: lambda d: readers.raw_sound(d, ch, bits))}


def tune(s, rng, writers, notes):
    """A MIDI file in the work directory, written by the Haskell writer."""
    lines, programs = midi.tune(rng, notes)
    write_items(writers["ghc"], lines, s.work, os.path.join(s.work, "tune.mid"))
    with open(os.path.join(s.work, "timidity.cfg"), "w") as cfg:
        cfg.write(f"soundfont {SOUNDFONT}\n")
    return programs


def timidity(s, rng, writers, out, container, channels, bits, rate):
    programs = tune(s, rng, writers, rng.randint(1, 6))
    mode = CONTAINERS[container][0] + ("M" if channels == 1 else "S") + TIMIDITY_BITS[bits] + "sl"
    if bits == 8 and container == "wav":
        mode = mode[:-2] + "ul"
    # An AU file names its output in the header: a bare name keeps the bytes.
    run(["timidity", "-c", "timidity.cfg", f"-O{mode}", "-s", str(rate), "-o", os.path.basename(out), "tune.mid"],
        s.work)
    if os.path.dirname(out):
        shutil.move(os.path.join(s.work, os.path.basename(out)), out)
    return f"timidity -O{mode} -s {rate} of a MIDI tune (programs {programs[0]}, {programs[1]})"


def rendered(s, rng, writers):
    for i in range(16):
        container = ["wav", "aiff", "au", "raw"][i % 4]
        channels, bits = rng.choice([1, 2]), rng.choice([8, 16, 16, 24])
        rate = rng.choice([8000, 8000, 11025, 11025, 16000, 22050, 32000])
        name = f"timidity_{i:02d}_{channels}ch_{bits}bit.{container}"
        what = timidity(s, rng, writers, s.path(name), container, channels, bits, rate)
        s.keep(name, what, "audio", CONTAINERS[container][1](channels, bits))


def decoded(s, rng, writers):
    """WAVs decoded by mpg123, oggdec and opusdec from their encoders'
    files of a TiMidity render."""
    plans = [("mpg123", ["-m"], 1, 16), ("mpg123", [], 2, 16), ("mpg123", ["--8bit", "-m"], 1, 8),
             ("mpg123", ["-e", "s32"], 2, 32), ("oggdec", ["-b", "16"], 2, 16), ("oggdec", ["-b", "8"], 1, 8),
             ("oggdec", ["-b", "16"], 1, 16), ("opusdec", ["--rate", "24000"], 2, 16),
             ("opusdec", ["--rate", "16000", "--float"], 1, 32), ("opusdec", ["--rate", "48000"], 1, 16)]
    for i, (decoder, options, channels, bits) in enumerate(plans):
        rate = rng.choice([8000, 11025, 16000, 22050])
        source = timidity(s, rng, writers, "tune.wav", "wav", channels, 16, rate)
        name = f"{decoder}_{i:02d}_{channels}ch_{bits}bit.wav"
        if decoder == "mpg123":
            run(["lame", "--quiet", "-b", str(rng.choice([32, 64, 96, 128])), "tune.wav", "tune.mp3"], s.work)
            run(["mpg123", "-q", *options, "-w", s.path(name), "tune.mp3"], s.work)
            how = "lame, then mpg123 -w"
        elif decoder == "oggdec":
            run(["oggenc", "-Q", "--serial", str(rng.randint(1, 10 ** 6)), "-q", str(rng.randint(0, 8)),
                 "-o", "tune.ogg", "tune.wav"], s.work)
            run(["oggdec", "-Q", *options, "-o", s.path(name), "tune.ogg"], s.work)
            how = "oggenc, then oggdec"
        else:
            run(["opusenc", "--quiet", "--serial", str(rng.randint(1, 10 ** 6)), "--bitrate",
                 str(rng.randint(12, 96)), "tune.wav", "tune.opus"], s.work)
            run(["opusdec", "--quiet", *options, "tune.opus", s.path(name)], s.work)
            how = "opusenc, then opusdec"
        # An odd count of 8-bit samples is written without the pad byte.
        s.keep(name, f"{' '.join([how] + options)} of {source}", "audio",
               lambda d, c=channels, b=bits: media.audio(d, "WAVE", c, b))


def povray(s, rng):
    plans = [("+FP", "ppm", 3), ("+FP16", "ppm", 6), ("+FT", "tga", 3), ("+FT +UA", "tga", 4)] * 2 + \
        rng.sample([("+FP", "ppm", 3), ("+FT", "tga", 3), ("+FP16", "ppm", 6)], 2)
    for i, (option, ext, pixel) in enumerate(plans):
        width, height = rng.randint(7, 260), rng.randint(5, 90)
        with open(os.path.join(s.work, "scene.pov"), "w") as pov:
            pov.write(scenes.scene(rng))
        name = f"povray_{i:02d}_{pixel * 8}bit_w{width}.{ext}"
        run(["povray", "-D", "-GA", "+Iscene.pov", f"+O{s.path(name)}", *option.split(), f"+W{width}",
             f"+H{height}"], s.work)
        truth = (lambda d, w=width, h=height, p=pixel: readers.tga(d, w, h, p)) if ext == "tga" else \
            (lambda d, w=width, h=height: headers.pnm(d, w, h, 3))
        s.keep(name, f"povray {option} +W{width} +H{height} of a random scene", "image", truth)


def gnuplot(s, rng):
    for i, (terminal, ext, bands) in enumerate([("gray", "pgm", 1), ("color", "ppm", 3), ("monochrome", "pbm", 1)]
                                               * 3):
        width, height = rng.randint(40, 420), rng.randint(30, 160)
        name = f"gnuplot_{i:02d}_{terminal}_w{width}.{ext}"
        script = scenes.plot(rng, terminal, width, height, s.path(name))
        subprocess.run(["gnuplot"], input=script, text=True, capture_output=True, cwd=s.work, check=True)
        s.keep(name, f"gnuplot set terminal pbm {terminal} size {width},{height}", "image",
               lambda d, b=bands: readers.pnm_as_said(d, b))


def c_source(rng):
    lines = []
    for k in range(rng.randint(6, 120)):
        kind = rng.choice(["func", "func", "data", "const"])
        if kind == "func":
            lines.append(f'__attribute__((section(".text.f{k}"))) int f{k}(int a) '
                         f'{{ return a * {rng.randint(2, 99)} + {rng.randint(0, 9)}; }}')
        elif kind == "data":
            lines.append(f'__attribute__((section(".data.d{k}"))) int d{k}[{rng.randint(1, 9)}] = {{ {k} }};')
        else:
            lines.append(f'const char *s{k} = "{rng.choice(["gate", "hive", "lane", "feeder"])}{k}";')
    return "\n".join(lines) + "\n"


def asm_source(rng):
    lines = []
    for k in range(rng.randint(4, 150)):
        kind = rng.choice(["text", "data", "bss"])
        if kind == "text":
            lines += [f"section .text.f{k} progbits alloc exec", f"global f{k}", f"f{k}: mov eax, {k}", "ret"]
        elif kind == "data":
            lines += [f"section .data.d{k} progbits alloc write", f"d{k}: dd {rng.randint(0, 10 ** 6)}"]
        else:
            lines += [f"section .bss.b{k} nobits alloc write", f"b{k}: resb {rng.randint(1, 4096)}"]
    return "\n".join(lines) + "\n"


def objects(s, rng):
    """Section header tables: nasm writes them just after the ELF header, so
    the file is cut after them; tcc and yasm write them last, so they are
    cut out of the object."""
    plans = [("tcc", "elf64")] * 3 + [("nasm", "elf64"), ("nasm", "elf32")] * 2 + [("yasm", "elf64"),
                                                                                  ("yasm", "elf32")] * 2
    for i, (tool, form) in enumerate(plans):
        obj = os.path.join(s.work, "made.o")
        if tool == "tcc":
            with open(os.path.join(s.work, "made.c"), "w") as src:
                src.write(c_source(rng))
            run(["tcc", "-c", "made.c", "-o", obj], s.work)
        else:
            with open(os.path.join(s.work, "made.asm"), "w") as src:
                src.write(asm_source(rng))
            run([tool, "-f", form, "made.asm", "-o", obj], s.work)
        with open(obj, "rb") as made:
            whole = made.read()
        try:
            shoff, size, count = readers.section_table(whole)
        except media.Mismatch as error:
            print(f"{tool}_{i:02d}: dropped: {error}", file=sys.stderr)
            continue
        name = f"{tool}_{i:02d}_{form}_shdrs.bin"
        if tool == "nasm":
            with open(s.path(name), "wb") as out:
                subprocess.run(["head", "-c", str(shoff + size * count), obj], stdout=out, check=True)
            s.keep(name, f"nasm -f {form}, {count} sections; head -c of the ELF and section headers", "object",
                   readers.elf_head)
            continue
        with open(s.path(name), "wb") as out:
            subprocess.run(["tail", "-c", f"+{shoff + 1}", obj], stdout=out, check=True)
        s.keep(name, f"{tool} {'-c' if tool == 'tcc' else '-f ' + form}, {count} sections; tail -c of the "
               "section headers", "object", readers.elf_carved(whole))


ARCHIVERS = {"zip": (["zip", "-X", "-q", "-{level}", "{archive}", "text.txt"], ["unzip", "-q", "{archive}"],
                     range(0, 10)),
             "arj": (["arj", "a", "-y", "-i", "-m{level}", "{archive}", "text.txt"], ["arj", "e", "-y", "-i",
                                                                                       "{archive}"], range(1, 5)),
             "lrzip": (["lrzip", "-q", "-L", "{level}", "-o", "{archive}", "text.txt"], ["lrzip", "-q", "-d", "-o",
                                                                                          "text.txt", "{archive}"],
                       range(1, 10)),
             "zpaq": (["zpaq", "a", "{archive}", "text.txt", "-m{level}"], ["zpaq", "x", "{archive}"], range(1, 6))}


def restores(tool, text, work):
    def truth(data):
        unpacked = os.path.join(work, "unpacked")
        shutil.rmtree(unpacked, ignore_errors=True)
        os.makedirs(unpacked)
        archive = os.path.join(unpacked, "packed." + tool)
        with open(archive, "wb") as out:
            out.write(data)
        done = subprocess.run([a.format(archive=archive) for a in ARCHIVERS[tool][1]], capture_output=True,
                              cwd=unpacked)
        path = os.path.join(unpacked, "text.txt")
        media.need(done.returncode == 0 and os.path.exists(path), f"{tool} does not unpack it")
        with open(path, "rb") as got:
            media.need(got.read() == text, "does not restore the text")
        return "-", "-"
    return truth


def archived(s, rng, texts):
    for size, text in texts.items():
        for tool, (make, _, levels) in ARCHIVERS.items():
            level = rng.choice(list(levels))
            name = f"{tool}_{size}.bin"
            folder = os.path.join(s.work, "packing")
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            source = os.path.join(folder, "text.txt")
            with open(source, "wb") as out:
                out.write(text)
            # The archivers keep the file's time; a fixed one keeps their bytes.
            os.utime(source, (1_700_000_000, 1_700_000_000))
            archive = os.path.join(folder, "packed." + tool)
            run([a.format(level=level, archive=archive) for a in make], folder)
            shutil.move(archive, s.path(name))
            s.keep(name, f"{' '.join(make[:2]).format(level=level)} -{level} of {size} text", "none",
                   restores(tool, text, s.work))


def doc_texts():
    """The SBCL, GHC, Racket and mono packages' documentation, each text once."""
    paths = sorted(p for pattern in ("sbcl", "ghc", "racket*", "mono-*", "libmono-*")
                   for p in glob.glob(f"/usr/share/doc/{pattern}/**/*", recursive=True) if os.path.isfile(p))
    texts, seen = [], set()
    for path in paths:
        with (gzip.open if path.endswith(".gz") else open)(path, "rb") as src:
            text = src.read()
        digest = hashlib.sha256(text).hexdigest()
        if len(text) > 3000 and digest not in seen and text.isascii() and len(set(map(len, text.split(b"\n")))) >= 8:
            seen.add(digest)
            texts.append((path, text))
    return texts


def without_records(s, rng, writers):
    texts = doc_texts()
    for i, (path, text) in enumerate(rng.sample(texts, min(6, len(texts)))):
        name = f"doc_text_{i:02d}.txt"
        with open(s.path(name), "wb") as dst:
            dst.write(text[:60000])
        s.keep(name, f"plain text with lines of varying length ({path}, unpacked)", "none", media.varying_lines)
    large = b""
    for _, text in rng.sample(texts, len(texts)):
        large += text
        if len(large) > 400_000:
            break
    archived(s, rng, {"small": texts[0][1][:rng.randint(1500, 4000)], "large": large})
    for size in (700, rng.randint(5000, 40000)):
        name = f"nearzero_{size}.bin"
        write_items(writers["sbcl"], nearly_zero_items(rng, size), s.work, s.path(name))
        s.keep(name, "zeros with a few marks (sbcl write-sequence)", "none", media.nearly_zero)
    for size in (1800, rng.randint(8000, 30000), 70000):
        seed = rng.randint(1, 10 ** 6)
        name = f"random_sbcl_{size}.bin"
        run(["sbcl", "--script", os.path.join(R7, "noise.lisp"), str(seed), str(size), s.path(name)], s.work)
        s.keep(name, f"SBCL (random 256) bytes, seed-random-state {seed}", "none", media.no_structure)
    for value, size in ((rng.randint(1, 255), rng.randint(300, 3000)), (rng.randint(1, 255), 66000)):
        name = f"onevalue_{value:02x}_{size}.bin"
        write_items(writers["ghc"], [f"fill {value} {size}"], s.work, s.path(name))
        s.keep(name, f"one byte value 0x{value:02x} repeated (Haskell BS.replicate)", "none", media.one_value)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("fields_set")
    parser.add_argument("--seed", type=int, default=2915)
    args = parser.parse_args()
    tools = os.path.join(args.out, ".tools")
    os.makedirs(tools, exist_ok=True)
    try:
        writers = build_writers(tools)
        sections = [lambda s, rng: rendered(s, rng, writers), lambda s, rng: decoded(s, rng, writers), povray, gnuplot,
                    objects, lambda s, rng: without_records(s, rng, writers)]
        write_length_set(args.out, args.fields_set, args.seed, sections, Set)
    finally:
        shutil.rmtree(tools)


if __name__ == "__main__":
    main()
