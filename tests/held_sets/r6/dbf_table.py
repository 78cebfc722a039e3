"""dBase tables written by R's foreign::write.dbf from columns drawn for a
domain: text as C, integers and floats as N, flags as L, days as D. The
column sizes and decimals are the ones the file's header gives; every
column is text in the manifest and the deletion flag const."""
import datetime
import os
import struct

from command import run
import domains

R6 = os.path.dirname(os.path.abspath(__file__))


def columns(rng):
    domain, fields, n = domains.draw(rng)
    n = min(n, rng.randint(5, 600))
    out = []
    for f in fields:
        name = f.kind[:10].upper()
        if f.type == "text":
            out.append((name, "character", [v.replace("\0", "") or "x" for v in f.values[:n]]))
        elif f.type in ("zeros", "bytes"):
            continue
        elif f.role == "time":
            day = datetime.date(1970, 1, 1)
            out.append((name, "Date", [str(day + datetime.timedelta(int(v) // 86400 % 40000)) for v in f.values[:n]]))
        elif f.role == "flags":
            out.append((name, "logical", ["TRUE" if v & 1 else "FALSE" for v in f.values[:n]]))
        elif f.type.startswith("f"):
            out.append((name, "numeric", [repr(float(v)) for v in f.values[:n]]))
        elif abs(max(f.values[:n], key=abs)) < 2 ** 31:
            out.append((name, "integer", [str(v) for v in f.values[:n]]))
    return domain, [c for k, c in enumerate(out) if c[0] not in [o[0] for o in out[:k]]], n


def shown(kind, value, size, decimals):
    """The bytes write.dbf gives a value in a column of that size."""
    if kind == "character":
        return value.ljust(size).encode()
    if kind == "Date":
        return value.replace("-", "").encode()
    if kind == "logical":
        return value[0].encode()
    if kind == "integer":
        return value.rjust(size).encode()
    return f"{float(value):.{decimals}f}".rjust(size).encode()


def make(rng, work, path):
    domain, table, n = columns(rng)
    if not table:
        raise RuntimeError("no column for a dBase table")
    with open(os.path.join(work, "table.tsv"), "w") as tsv:
        tsv.write("\t".join(c[0] for c in table) + "\n" + "\t".join(c[1] for c in table) + "\n")
        for r in range(n):
            tsv.write("\t".join(c[2][r] for c in table) + "\n")
    run(["Rscript", os.path.join(R6, "dbf.R"), "table.tsv", path], work)
    with open(path, "rb") as made:
        data = made.read()
    offset, length = struct.unpack_from("<HH", data, 8)
    sizes = [(data[at + 16], data[at + 17]) for at in range(32, 32 + 32 * len(table), 32)]
    if data[32 + 32 * len(table)] != 0x0D or 1 + sum(s for s, _ in sizes) != length:
        raise RuntimeError(f"the dBase header does not describe {len(table)} columns of {length} bytes")
    truth, at, expected = [(0, 1, "const", "-")], 1, [[] for _ in range(n)]
    for (name, kind, values), (size, decimals) in zip(table, sizes):
        truth.append((at, size, "text", "-"))
        for r in range(n):
            expected[r].append((at, shown(kind, values[r], size, decimals)))
        at += size
    kinds = "".join(sorted({chr(data[a + 11]) for a in range(32, 32 + 32 * len(table), 32)}))
    return length, offset, truth, expected, f"R foreign::write.dbf dBase table of {domain} ({kinds} fields)"
