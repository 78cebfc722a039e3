"""C sources with many symbols and calls, and the fixed-size tables of the
ELF files a compiler makes from them, cut at the places readelf gives."""
from setgen import Unfit, check, read, run, write

# Tables whose entry size readelf reports, when they hold enough entries.
SECTIONS = (".symtab", ".dynsym", ".rela.text", ".rel.text", ".rela.eh_frame", ".rel.eh_frame",
            ".rela.dyn", ".rel.dyn", ".rela.plt", ".rel.plt", ".dynamic")


def c_source(rng, words):
    """A C file of random functions and globals; and whether it has main."""
    n_fun, n_var = rng.randrange(3, 250), rng.randrange(0, 250)
    lines = ["#include <stdio.h>", "#include <string.h>"]
    for i in range(n_var):
        kind = rng.choice(["int", "long", "double", "char*", "static int", "const char"])
        if kind == "char*":
            lines.append(f'char *v_{i} = "{rng.choice(words(rng, 1))}{i}";')
        elif kind == "const char":
            lines.append(f'const char v_{i}[] = "{" ".join(words(rng, 3))}";')
        else:
            lines.append(f"{kind} v_{i} = {rng.randrange(1000)};")
    for i in range(n_fun):
        body = []
        for _ in range(rng.randrange(1, 5)):
            op = rng.choice(["printf", "call", "var", "memcpy"])
            if op == "printf":
                body.append(f'printf("%d {i}\\n", x);')
            elif op == "call" and i:
                body.append(f"x += f_{rng.randrange(i)}(x - 1);")
            elif op == "var" and n_var:
                j = rng.randrange(n_var)
                body.append(f"x += (int)sizeof(v_{j});" if rng.random() < 0.3 else f"x ^= {j};")
            else:
                body.append("{ char b[16]; memcpy(b, &x, sizeof x); x += b[1]; }")
        static = "static " if rng.random() < 0.2 else ""
        lines.append(f"{static}int f_{i}(int x) {{ {' '.join(body)} return x; }}")
    has_main = rng.random() < 0.5
    if has_main:
        lines.append("int main(void) { return f_0(1) > 0; }")
    return "\n".join(lines) + "\n", has_main


def build(rng, work, compiler, words):
    """Compiles a random source with random options into an object, a shared
    library or an executable: (path, which of those, the options)."""
    source, has_main = c_source(rng, words)
    write(f"{work}/s.c", source.encode())
    opt = rng.choice(["-O0", "-O1", "-O2", "-Os"])
    extra = ["-ffunction-sections", "-fdata-sections", "-fno-asynchronous-unwind-tables", "-g0"]
    flags = [opt] + rng.sample(extra, rng.randrange(0, 3))
    output = rng.choice(["object", "shared"] + (["exec"] if has_main else []))
    if output == "object":
        flags += ["-c"]
    elif output == "shared":
        flags += ["-shared", "-fPIC"]
    else:
        flags += [rng.choice(["-no-pie", "-pie"])]
    run([compiler, *flags, "s.c", "-o", "s.o"], cwd=work)
    return f"{work}/s.o", output, flags


def sections(path, readelf="readelf"):
    """readelf -S: {name: (offset, size, entry size)}."""
    table = {}
    for line in run([readelf, "-S", "-W", path]).decode().splitlines():
        if "]" not in line or line.strip().startswith("[Nr]"):
            continue
        fields = line.split("]", 1)[1].split()
        if len(fields) >= 6:
            try:
                table[fields[0]] = (int(fields[3], 16), int(fields[4], 16), int(fields[5], 16))
            except ValueError:
                continue
    return table


def header_field(path, label, readelf="readelf"):
    for line in run([readelf, "-h", "-W", path]).decode().splitlines():
        if line.strip().startswith(label):
            return int(line.split(":")[1].split()[0])
    raise Unfit("no " + label)


def tables(path, linked):
    """The tables of this file worth a set entry: sections of at least 8
    entries, the section headers, and (linked files) the program headers."""
    secs = sections(path)
    found = [s for s in SECTIONS if s in secs and secs[s][2] and secs[s][1] >= 8 * secs[s][2]]
    return found + ["shdrs"] + (["phdrs"] if linked else [])


def table(path, what, limit):
    """(bytes, entry length, offset of the first entry): a section alone, the
    section headers alone, or the ELF header followed by the program
    headers; a table at offset 0 is cut to whole entries within limit."""
    data = read(path)
    if what == "shdrs":
        off = header_field(path, "Start of section headers")
        num = header_field(path, "Number of section headers")
        length = header_field(path, "Size of section headers")
        check(num >= 8, "few sections")
        body, at = data[off : off + num * length], 0
    elif what == "phdrs":
        off = header_field(path, "Start of program headers")
        num = header_field(path, "Number of program headers")
        length = header_field(path, "Size of program headers")
        check(off == header_field(path, "Size of this header"), "program headers not after the ELF header")
        body, at = data[: off + num * length], off
    else:
        off, size, length = sections(path)[what]
        body, at = data[off : off + size], 0
    check(len(body) <= limit or at == 0, "table too long")
    if at == 0:
        body = body[: limit // length * length]
    return body, length, at
