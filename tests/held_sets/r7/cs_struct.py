"""C# programs that declare a record as a [StructLayout(Sequential,
Pack=N)] struct, print Marshal.SizeOf and each field's Marshal.OffsetOf,
and write the header items (r7/Writer.cs) then every record through
Marshal.StructureToPtr, each record's memory cleared first so that the
padding is zero. The layout is the one the program prints."""
import os

from command import run

R7 = os.path.dirname(os.path.abspath(__file__))
CS_TYPES = {"u8": "byte", "i8": "sbyte", "u16": "ushort", "i16": "short", "u32": "uint", "i32": "int",
            "u64": "ulong", "i64": "long", "f32": "float", "f64": "double"}


def declaration(k, f):
    if f.type in CS_TYPES:
        return f"    public {CS_TYPES[f.type]} f{k};"
    return f"    [MarshalAs(UnmanagedType.ByValArray, SizeConst = {f.size})] public byte[] f{k};"


def assignment(k, f):
    if f.type in ("f32", "f64"):
        return f"            r.f{k} = ({CS_TYPES[f.type]})double.Parse(v[{k}], c);"
    if f.type in CS_TYPES:
        return f"            r.f{k} = {CS_TYPES[f.type]}.Parse(v[{k}], c);"
    return f"            r.f{k} = Writer.Hex(v[{k}]);"


def program(fields, pack):
    names = ", ".join(f'"f{k}"' for k in range(len(fields)))
    return "\n".join([
        "using System;", "using System.Globalization;", "using System.IO;", "using System.Runtime.InteropServices;",
        "", f"[StructLayout(LayoutKind.Sequential, Pack = {pack})]", "struct Record", "{",
        *[declaration(k, f) for k, f in enumerate(fields)], "}", "", "static class Records", "{",
        "    static int Main(string[] args)", "    {", "        var c = CultureInfo.InvariantCulture;",
        "        var size = Marshal.SizeOf(typeof(Record));", "        Console.WriteLine(size);",
        f"        foreach (var name in new[] {{ {names} }})",
        "            Console.WriteLine(Marshal.OffsetOf(typeof(Record), name));",
        "        var memory = Marshal.AllocHGlobal(size);", "        var bytes = new byte[size];",
        "        using (var w = new BinaryWriter(File.Create(args[2])))", "        {",
        "            foreach (var line in File.ReadLines(args[0]))", "                Writer.Put(w, line);",
        "            foreach (var line in File.ReadLines(args[1]))", "            {",
        "                var v = line.Split(' ');", "                var r = new Record();",
        *["    " + assignment(k, f) for k, f in enumerate(fields)],
        "                Marshal.Copy(new byte[size], 0, memory, size);",
        "                Marshal.StructureToPtr(r, memory, false);",
        "                Marshal.Copy(memory, bytes, 0, size);",
        "                w.Write(bytes);", "            }", "        }", "        Marshal.FreeHGlobal(memory);",
        "        return 0;", "    }", "}", ""])


def shown(f, value):
    if f.type == "text":
        return value.encode().ljust(f.size, f.pad.encode()).hex()
    if f.type == "zeros":
        return "00" * f.size
    if f.type == "bytes":
        return value.hex()
    return f"{value:.17e}" if f.type.startswith("f") else str(value)


def make(rng, work, path, fields, n, header_lines):
    """(starts, length, packing) of the records written to `path`."""
    pack = rng.choice([1, 8, 8, 4])
    with open(os.path.join(work, "Records.cs"), "w") as src:
        src.write(program(fields, pack))
    with open(os.path.join(work, "header.txt"), "w") as out:
        out.write("".join(line + "\n" for line in header_lines))
    run(["mcs", "-main:Records", "-out:records.exe", "Records.cs", os.path.join(R7, "Writer.cs")], work)
    starts, length = printed_layout(["mono", "records.exe", "header.txt", "values.txt", path], work, fields, n)
    return starts, length, f"Pack={pack}"


def printed_layout(command, work, fields, n):
    """(starts, length) that the record program printed (the size, then
    each field's offset) when run on values.txt, the records' values."""
    with open(os.path.join(work, "values.txt"), "w") as out:
        out.write("".join(" ".join(shown(f, f.values[i]) for f in fields) + "\n" for i in range(n)))
    printed = [int(line) for line in run(command, work).split()]
    length, starts = printed[0], printed[1:]
    if starts != sorted(starts) or len(starts) != len(fields):
        raise RuntimeError(f"the program printed offsets {starts}")
    return starts, length
