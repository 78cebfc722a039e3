"""C programs, run by tcc, that declare a record as a struct (natural
alignment, or #pragma pack(1) or pack(4)), print its sizeof and each
field's offsetof, and append every record to the file with fwrite, each
record cleared first so that the padding is zero. The layout is the one
the program prints."""
import os

import cs_struct
from command import run

C_TYPES = {"u8": "uint8_t", "i8": "int8_t", "u16": "uint16_t", "i16": "int16_t", "u32": "uint32_t",
           "i32": "int32_t", "u64": "uint64_t", "i64": "int64_t", "f32": "float", "f64": "double"}
PARSE = {"u": "strtoull(token, 0, 10)", "i": "strtoll(token, 0, 10)", "f": "strtod(token, 0)"}


def member(k, f):
    if f.type in C_TYPES:
        return f"    {C_TYPES[f.type]} f{k};"
    return f"    unsigned char f{k}[{f.size}];"


def filling(k, f):
    read = "        if (fscanf(in, \"%199s\", token) != 1) break;"
    if f.type in C_TYPES:
        return f"{read}\n        r.f{k} = ({C_TYPES[f.type]}){PARSE[f.type[0]]};"
    return f"{read}\n        from_hex(token, r.f{k}, {f.size});"


def program(fields, pack):
    return "\n".join([
        "#include <stddef.h>", "#include <stdint.h>", "#include <stdio.h>", "#include <stdlib.h>",
        "#include <string.h>", "", *([f"#pragma pack(push, {pack})"] if pack else []), "struct record {",
        *[member(k, f) for k, f in enumerate(fields)], "};", *(["#pragma pack(pop)"] if pack else []), "",
        "static void from_hex(const char *text, unsigned char *out, size_t n)", "{",
        "    for (size_t k = 0; k < n; k++)", "        sscanf(text + 2 * k, \"%2hhx\", &out[k]);", "}", "",
        "int main(int argc, char **argv)", "{", "    char token[200];", "    struct record r;",
        "    FILE *in = fopen(argv[1], \"r\"), *out = fopen(argv[2], \"ab\");",
        "    if (argc != 3 || !in || !out)", "        return 1;", "    printf(\"%zu\\n\", sizeof r);",
        *[f"    printf(\"%zu\\n\", offsetof(struct record, f{k}));" for k in range(len(fields))],
        "    for (;;) {", "        memset(&r, 0, sizeof r);", *[filling(k, f) for k, f in enumerate(fields)],
        "        fwrite(&r, sizeof r, 1, out);", "    }", "    return fclose(out);", "}", ""])


def make(rng, work, path, fields, n):
    """(starts, length, packing) of the records appended to `path`."""
    pack = rng.choice([None, None, 1, 4])
    with open(os.path.join(work, "records.c"), "w") as src:
        src.write(program(fields, pack))
    printed = cs_struct.printed_layout(["tcc", "-run", "records.c", "values.txt", path], work, fields, n)
    return (*printed, "natural alignment" if pack is None else f"#pragma pack({pack})")
