"""D programs for the sixth record set: a struct of the file's fields,
natural or align(1), filled from a list of values and written by
File.rawWrite after a header. The program prints each field's .offsetof and
the struct's .sizeof, and those are the layout the manifest gives."""
import os

from command import run
import layouts
import domains

D_TYPE = {"u8": "ubyte", "i8": "byte", "u16": "ushort", "i16": "short", "u32": "uint", "i32": "int",
          "u64": "ulong", "i64": "long", "f32": "float", "f64": "double"}


def declaration(k, f):
    if f.type == "text":
        return f"char[{f.size}] f{k};"
    if f.type in ("bytes", "zeros"):
        return f"ubyte[{f.size}] f{k};"
    return f"{D_TYPE[f.type]} f{k};"


def assignment(k, f):
    if f.type == "text":
        return f"r.f{k}[] = cast(char[]) unhex(next());"
    if f.type == "bytes":
        return f"r.f{k}[] = unhex(next());"
    if f.type == "zeros":
        return f"r.f{k}[] = 0;"
    return f"r.f{k} = to!{D_TYPE[f.type]}(next());"


def program(fields, packed):
    members = "\n    ".join(declaration(k, f) for k, f in enumerate(fields))
    offsets = ", ".join(f'Rec.f{k}.offsetof, " "' for k in range(len(fields)))
    fills = "\n        ".join(assignment(k, f) for k, f in enumerate(fields))
    return f"""import std.conv, std.stdio, std.string;

struct Rec
{{
    {"align(1):" if packed else ""}
    {members}
}}

ubyte[] unhex(string s)
{{
    ubyte[] b;
    for (size_t i = 0; i + 1 < s.length; i += 2)
        b ~= to!ubyte(s[i .. i + 2], 16);
    return b;
}}

void main(string[] args)
{{
    string[] lines = File(args[1]).byLineCopy().array_of();
    size_t at = 0;
    string next() {{ return lines[at++]; }}
    auto output = File(args[2], "wb");
    output.rawWrite(unhex(next()));
    auto records = new Rec[to!size_t(next())];
    foreach (ref r; records)
    {{
        {fills}
    }}
    output.rawWrite(records);
    writeln({offsets});
    writeln(Rec.sizeof);
}}

string[] array_of(R)(R range)
{{
    string[] out_;
    foreach (line; range)
        out_ ~= line;
    return out_;
}}
"""


def value_line(f, value):
    if f.type == "text":
        return value.encode().ljust(f.size, f.pad.encode()).hex()
    if f.type == "bytes":
        return value.hex()
    return f"{float(value):.17e}" if f.type.startswith("f") else str(value)


def make(rng, work, path):
    packed = rng.random() < 0.45
    with_header = rng.random() < 0.65
    domain, fields, n = domains.draw(rng, 300 if with_header else 0)
    items, offset = domains.header(rng, n) if with_header else ([], 0)
    with open(os.path.join(work, "records.d"), "w") as src:
        src.write(program(fields, packed))
    run(["gdc", "-O1", "-o", "records", "records.d"], work)
    lines = [layouts.header_bytes(items, False).hex(), str(n)]
    for i in range(n):
        lines += [value_line(f, f.values[i]) for f in fields if f.type != "zeros"]
    with open(os.path.join(work, "values.txt"), "w") as listing:
        listing.write("\n".join(lines) + "\n")
    printed = run([os.path.join(work, "records"), "values.txt", path], work).split("\n")
    starts, length = [int(s) for s in printed[0].split()], int(printed[1])
    if (starts, length) != layouts.layout(fields, 1 if packed else 8):
        raise RuntimeError(f"gdc laid the struct out as {starts} in {length}, not as C would")
    what = f"gdc struct{' align(1)' if packed else ''} by File.rawWrite, {domain}, " \
           f"{'packed' if packed else 'aligned (at most 8)'}"
    return False, items, offset, fields, n, starts, length, what
