"""Makes a set of record files with real tools and writes its manifest:
file, length, offset, kind, made_by and the true fields, read back from
each file's own header or documented struct (fields_probe.py).

  make_fields_corpus.py SET OUT_DIR [COUNT]

SET is `committed` (a few small files of every kind, for the repository),
`dev` (numpy, dBase by ogr2ogr, C structs by gcc, ELF objects by gcc, WAV
by sox, random bytes) or `held` (FITS by astropy, netCDF by ncgen, C structs
and ELF objects by clang, GPT by sgdisk, login records by utmpdump, random
bytes), the held-out set using tools, seeds and words the others never
use."""
import hashlib
import os
import random
import struct
import subprocess
import sys
import tempfile

import fields_content as content
import fields_probe as probe

LICENSES = "/usr/share/common-licenses/"
MAX_FILE = 64000


def run(*args, **kw):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, **kw)


class Maker:
    def __init__(self, out, work, words):
        self.out, self.work, self.words = out, work, words

    def path(self, name):
        return os.path.join(self.out, name)

    def tmp(self, name):
        return os.path.join(self.work, name)

    # -------------------------------------------------------------- numpy
    def npy(self, rng, name):
        import numpy as np
        order = rng.choice("<>")
        mixed = rng.random() < 0.3
        cols, roles = [], {}
        for k in range(rng.randint(2, 8)):
            o = rng.choice("<>") if mixed else order
            kind = rng.choice(["i", "i", "f", "S"])
            if kind == "i":
                size, signed, role = content.int_draw(rng, 0.5)
                cols.append(("c%d" % k, "%s%s%d" % (o, "i" if signed else "u", size)))
                roles["c%d" % k] = role
            elif kind == "f":
                cols.append(("c%d" % k, "%sf%d" % (o, rng.choice([4, 8]))))
            else:
                cols.append(("c%d" % k, "S%d" % rng.randint(4, 24)))
        dtype = np.dtype(cols, align=rng.random() < 0.5)
        n = max(8, min(rng.randint(40, 600), (MAX_FILE - 256) // dtype.itemsize))
        a = np.zeros(n, dtype)
        for col, t in cols:
            dt = np.dtype(t)
            if dt.kind in "iu":
                a[col] = content.int_column(rng, n, dt.itemsize, dt.kind == "i", roles[col])
            elif dt.kind == "f":
                a[col] = content.float_column(rng, n, dt.itemsize)
            else:
                a[col] = content.text_column(rng, n, dt.itemsize, self.words)
        np.save(self.path(name), a)
        return probe.npy(self.path(name), roles), "npy", "numpy %s np.save" % np.__version__

    # -------------------------------------------------------------- dBase
    def dbf(self, rng, name):
        cols = [("id", "Integer(%d)" % rng.randint(5, 9), "counter")]
        for k in range(rng.randint(1, 6)):
            kind = rng.choice(["String", "Integer", "Real", "Date"])
            if kind == "String":
                cols.append(("s%d" % k, "String(%d)" % rng.randint(6, 30), "-"))
            elif kind == "Integer":
                cols.append(("n%d" % k, "Integer(%d)" % rng.randint(3, 10), "-"))
            elif kind == "Real":
                cols.append(("r%d" % k, "Real(%d.2)" % rng.randint(8, 14), "-"))
            else:
                cols.append(("d%d" % k, "Date", "-"))
        n = rng.randint(30, 400)
        rows = [[] for _ in range(n)]
        for col, t, role in cols:
            if t.startswith("Integer"):
                width = int(t[8:-1])
                if role == "counter":
                    vals = content.int_column(rng, n, 4, False, "counter")
                else:
                    vals = [rng.randint(0, 10 ** rng.randint(1, width - 1)) for _ in range(n)]
            elif t.startswith("Real"):
                vals = ["%.2f" % v for v in content.float_column(rng, n, 8)]
                width = int(t[5:].split(".")[0])
                vals = [v if len(v) < width else "0.00" for v in vals]
            elif t.startswith("String"):
                vals = [v.decode() for v in content.text_column(rng, n, int(t[7:-1]), self.words)]
            else:
                vals = ["%04d-%02d-%02d" % (rng.randint(1990, 2025), rng.randint(1, 12),
                                            rng.randint(1, 28)) for _ in range(n)]
            for row, v in zip(rows, vals):
                row.append(str(v))
        return self.ogr_dbf(name, cols, rows), "dbf", "ogr2ogr (GDAL) CSV -> ESRI Shapefile .dbf"

    def ogr_dbf(self, name, cols, rows):
        """Has ogr2ogr make a dBase table of the rows (lists of CSV cells)
        under cols ((name, OGR type, ...) each); returns its layout."""
        base = self.tmp(name[:-4])
        with open(base + ".csv", "w") as f:
            f.write(",".join(c[0] for c in cols) + "\n")
            for row in rows:
                f.write(",".join(row) + "\n")
        with open(base + ".csvt", "w") as f:
            f.write(",".join(c[1] for c in cols) + "\n")
        outdir = self.tmp("dbf_out")
        run("ogr2ogr", "-f", "ESRI Shapefile", "-overwrite", outdir, base + ".csv")
        data = bytearray(open(os.path.join(outdir, os.path.basename(base) + ".dbf"), "rb").read())
        # The header's date of last update, set to the build date so that a
        # rerun gives the same bytes.
        data[1:4] = bytes([123, 11, 14])
        open(self.path(name), "wb").write(data)
        return probe.dbf(self.path(name))

    # -------------------------------------------------------------- FITS
    def fits(self, rng, name):
        import numpy as np
        from astropy.io import fits
        from astropy.table import Table
        cols, roles = {}, {}
        n = rng.randint(30, 500)
        for k in range(rng.randint(2, 7)):
            kind = rng.choice(["i2", "i4", "i8", "u1", "f4", "f8", "S", "vec"])
            col = "c%d" % k
            if kind == "S":
                cols[col] = np.array(content.text_column(rng, n, rng.randint(4, 20), self.words))
            elif kind == "vec":
                cols[col] = np.array([content.float_column(rng, 3, 4) for _ in range(n)], ">f4")
            elif kind[0] == "f":
                cols[col] = np.array(content.float_column(rng, n, int(kind[1])), ">" + kind)
            else:
                size = int(kind[1])
                role = rng.choice(content.int_roles(size))
                signed = kind[0] == "i"
                vals = content.int_column(rng, n, size, signed, role)
                if signed and role in ("counter", "time", "flags", "enum"):
                    lo, hi = content.int_range(size, True)
                    vals = [min(v, hi) for v in vals]
                cols[col] = np.array(vals, ">" + kind)
                roles[col] = role
        t = Table(cols)
        rowsize = t.as_array().dtype.itemsize
        if 5760 + n * rowsize > MAX_FILE:
            t = t[: max(8, (MAX_FILE - 8640) // rowsize)]
        hdu = fits.BinTableHDU(t)
        fits.HDUList([fits.PrimaryHDU(), hdu]).writeto(self.path(name), overwrite=True)
        import astropy
        return probe.fits_table(self.path(name), roles), "fits", "astropy %s BinTableHDU" % astropy.__version__

    # -------------------------------------------------------------- netCDF
    def netcdf(self, rng, name):
        n = rng.randint(30, 400)
        decls, data, roles = [], [], {}
        dims = {"time": "UNLIMITED"}
        nc_types = {"byte": (1, True), "short": (2, True), "int": (4, True)}
        for k in range(rng.randint(1, 6)):
            var = "v%d" % k
            kind = rng.choice(["byte", "short", "int", "int", "float", "double", "char"])
            if kind == "char":
                size = rng.randint(4, 16)
                dims["s%d" % k] = size
                decls.append("char %s(time, s%d) ;" % (var, k))
                vals = ['"%s"' % v.decode() for v in content.text_column(rng, n, size, self.words)]
            elif kind in ("float", "double"):
                count = rng.choice([1, 1, 2, 3])
                shape = "time" if count == 1 else "time, n%d" % k
                if count > 1:
                    dims["n%d" % k] = count
                decls.append("%s %s(%s) ;" % (kind, var, shape))
                vals = ["%.9g" % v for v in content.float_column(rng, n * count, 8)]
            else:
                size, signed = nc_types[kind]
                role = rng.choice(content.int_roles(size))
                roles[var] = role
                decls.append("%s %s(time) ;" % (kind, var))
                vals = [str(v) for v in content.int_column(rng, n, size, signed, role)]
            data.append("%s = %s ;" % (var, ", ".join(vals)))
        cdl = "netcdf %s {\ndimensions:\n%s\nvariables:\n%s\ndata:\n%s\n}\n" % (
            name[:-3], "\n".join("  %s = %s ;" % d for d in dims.items()),
            "\n".join("  " + d for d in decls), "\n".join("  " + d for d in data))
        cdl_path = self.tmp(name + ".cdl")
        open(cdl_path, "w").write(cdl)
        kind = rng.choice(["classic", "64-bit offset"])
        run("ncgen", "-b", "-k", kind, "-o", self.path(name), cdl_path)
        return probe.netcdf(self.path(name), roles), "netcdf", "ncgen -k '%s' from CDL" % kind

    # -------------------------------------------------------------- ELF
    def elf_object(self, rng, compiler, target):
        lines = []
        for k in range(rng.randint(30, 400)):
            w = rng.choice(self.words)
            kind = rng.choice(["var", "static", "func", "sfunc", "extern", "arr"])
            if kind == "var":
                lines.append("int %s_%d = %d;" % (w, k, rng.randint(0, 99)))
            elif kind == "static":
                lines.append("static long %s_%d; long *p_%s_%d(void) { return &%s_%d; }" % ((w, k) * 3))
            elif kind == "func":
                lines.append("int %s_%d(int x) { return x * %d; }" % (w, k, rng.randint(2, 9)))
            elif kind == "sfunc":
                lines.append("static int %s_%d(int x) { return x + %d; } int c_%s_%d(void) { return %s_%d(1); }" % ((w, k, rng.randint(1, 9)) + (w, k) * 2))
            elif kind == "extern":
                lines.append("extern int %s_%d(void); int u_%d(void) { return %s_%d(); }" % (w, k, k, w, k))
            else:
                lines.append("const char %s_%d[] = \"%s\";" % (w, k, rng.choice(self.words)))
        src = self.tmp("obj.c")
        open(src, "w").write("\n".join(lines) + "\n")
        obj = self.tmp("obj.o")
        cmd = [compiler, "-c", "-O%d" % rng.randint(0, 2), "-ffreestanding", "-o", obj, src]
        if target:
            cmd[1:1] = target.split()
        run(*cmd)
        return obj, "%s %s-c" % (compiler, target + " " if target else "")

    def elf_symtab(self, rng, name, compiler, targets):
        obj, how = self.elf_object(rng, compiler, rng.choice(targets))
        data = open(obj, "rb").read()
        is64, big, shoff, shentsize, shnum = probe.elf_header(data)
        e = (">" if big else "<") + ("IIQQQQIIQQ" if is64 else "IIIIIIIIII")
        for i in range(shnum):
            sh = struct.unpack(e, data[shoff + i * shentsize: shoff + (i + 1) * shentsize])
            if sh[1] == 2:  # SHT_SYMTAB
                open(self.path(name), "wb").write(data[sh[4]: sh[4] + sh[5]])
        length, offset, fields = probe.elf_symbols(obj)
        return (length, offset, fields), "elf-symtab", how + ", its .symtab section"

    def elf_shdrs(self, rng, name, compiler, targets):
        obj, how = self.elf_object(rng, compiler, rng.choice(targets))
        data = open(obj, "rb").read()
        _, _, shoff, shentsize, shnum = probe.elf_header(data)
        assert shoff + shentsize * shnum == len(data)
        if len(data) > MAX_FILE:  # keep the headers: drop what precedes them
            raise RuntimeError("object too large")
        open(self.path(name), "wb").write(data)
        return probe.elf_sections(self.path(name)), "elf-shdr", how + ", its section header table"

    # -------------------------------------------------------------- C structs
    def cstruct(self, rng, name, compiler):
        big = rng.random() < 0.4
        native_big = big and compiler == "gcc"  # scalar_storage_order
        members, body, decls, layout = [], [], [], []
        for k in range(rng.randint(2, 10)):
            m = "m%d" % k
            kind = rng.choice(["int", "int", "int", "float", "text", "reserved"])
            if kind == "int":
                size, signed, role = content.int_draw(rng, 0.4)
                ctype = "%sint%d_t" % ("" if signed else "u", size * 8)
                value = self.c_int_value(rng, k, size, signed, role, decls)
                layout.append((m, probe.int_type(size, signed, big), role))
                if big and not native_big and size > 1:
                    members.append("uint8_t %s[%d];" % (m, size))
                    body.append("put_be(r.%s, %d, (uint64_t)(%s)(%s));" % (m, size, ctype, value))
                else:
                    members.append("%s %s;" % (ctype, m))
                    body.append("r.%s = (%s)(%s);" % (m, ctype, value))
            elif kind == "float":
                size = rng.choice([4, 8])
                ctype = "float" if size == 4 else "double"
                value = rng.choice(["(double)(rnd() %% %d) / 100.0" % 10 ** rng.randint(3, 7),
                                    "%f + %f * ((double)(rnd() %% 20001) - 10000.0) / 10000.0" %
                                    (rng.uniform(-50, 500), rng.uniform(0.5, 80))])
                layout.append((m, probe.float_type(size, big), "-"))
                if big and not native_big:
                    members.append("uint8_t %s[%d];" % (m, size))
                    body.append("{ %s v = (%s)(%s); uint%d_t u; memcpy(&u, &v, %d); put_be(r.%s, %d, u); }"
                                % (ctype, ctype, value, size * 8, size, m, size))
                else:
                    members.append("%s %s;" % (ctype, m))
                    body.append("r.%s = (%s)(%s);" % (m, ctype, value))
            elif kind == "text":
                size = rng.randint(4, 24)
                pad = rng.choice(["0", "' '"])
                members.append("char %s[%d];" % (m, size))
                body.append("put_word(r.%s, %d, %s);" % (m, size, pad))
                layout.append((m, "text", "-"))
            else:
                size = rng.choice([1, 2, 3, 4, 8])
                members.append("uint8_t %s[%d];" % (m, size))
                if rng.random() < 0.3:
                    body.append("memcpy(r.%s, \"%s\", %d);" % (m, "".join(
                        "\\x%02x" % rng.randrange(256) for _ in range(size)), size))
                layout.append((m, "const", "-"))
        n = rng.randint(30, 600)
        header = rng.choice([0, 0, 16, 32, 100, 512])
        attrs = []
        if native_big:
            attrs.append('scalar_storage_order("big-endian")')
        if rng.random() < 0.25:
            attrs.append("packed")
        attr = " __attribute__((%s))" % ", ".join(attrs) if attrs else ""
        words = ", ".join('"%s"' % w for w in rng.sample(self.words, 60))
        c = C_TEMPLATE % {
            "attr": attr, "members": "\n  ".join(members), "decls": "\n".join(decls),
            "fill": "\n    ".join(body), "index": "int64_t", "n": n, "seed": rng.randrange(1, 1 << 62),
            "words": words, "header": header,
            "layout": layout_printfs(layout)}
        length, fields = self.written_struct(c, "gen", [compiler, "-O1"], name, layout)
        how = "%s struct%s%s" % (compiler, ", big-endian" if big else "", ", packed" if "packed" in attrs else "")
        return (length, header, probe.tile(fields, length)), "c-struct", how

    @staticmethod
    def c_int_value(rng, k, size, signed, role, decls):
        lo, hi = content.int_range(size, signed)
        if role == "counter":
            step = rng.choice([1, 1, 2, 4, 10, 16, 100])
            return "%d + i * %d" % (rng.randint(0, min(1000, max(0, hi // 2 - 1000 * step))), step)
        if role == "time":
            unit = 1 if size == 4 else rng.choice([1, 1000, 1000000, 1000000000])
            decls.append("static int64_t t%d = %d;" % (k, rng.randint(1_200_000_000, 1_700_000_000)))
            gap = rng.choice([2, 60, 3600, 86400])
            return "(t%d += rnd() %% %d) * %dLL + (int64_t)(rnd() %% %d)" % (k, gap, unit, unit)
        if role == "enum":
            vals = rng.sample(range(0, min(hi, 300)), rng.randint(2, 6))
            decls.append("static const int64_t e%d[] = {%s};" % (k, ", ".join(map(str, vals))))
            return "e%d[rnd() %% %d]" % (k, len(vals))
        if role == "flags":
            mask = sum(1 << b for b in rng.sample(range(size * 8 - (1 if signed else 0)), rng.randint(2, 6)))
            return "rnd() & rnd() & %dULL" % mask
        bottom, top = content.quantity_bounds(rng, size, signed, 2, 0.6)
        return "%dLL + (int64_t)(rnd() %% %dULL)" % (bottom, top - bottom + 1)

    # -------------------------------------------------------------- varied
    def varied_columns(self, rng, n):
        """Members of a record drawn widely: runs of narrow integers side by
        side, signed readings, mostly-zero and mostly-constant columns,
        short codes, floats and words; (name, kind, size, signed, values,
        role) each, kind one of int, float, text."""
        cols = []
        for k in range(rng.randint(3, 12)):
            pick = rng.choice(["int", "int", "int", "run", "float", "text", "code"])
            if pick in ("int", "run"):
                for j in range(1 if pick == "int" else rng.randint(2, 4)):
                    kind, sizes = rng.choice(content.VARIED_KINDS)
                    size = rng.choice((1, 2) if pick == "run" else sizes)
                    if size not in sizes:
                        kind = "quantity"
                    signed = kind == "reading" or (kind != "counter" and rng.random() < 0.4)
                    vals = content.varied_int_column(rng, n, size, signed, kind)
                    cols.append(("m%d_%d" % (k, j), "int", size, signed, vals,
                                 content.VARIED_ROLES.get(kind, "-")))
            elif pick == "float":
                size = rng.choice([4, 8])
                cols.append(("m%d" % k, "float", size, True, content.float_column(rng, n, size), "-"))
            else:
                size = rng.randint(2, 6) if pick == "code" else rng.randint(4, 24)
                vals = (content.code_column(rng, n, size) if pick == "code"
                        else content.text_column(rng, n, size, self.words))
                cols.append(("m%d" % k, "text", size, False, vals, "-"))
        return cols

    def varied_struct(self, rng, name):
        """A C struct of varied members compiled by gcc, packed to a random
        boundary or aligned, in either byte order: its fields may be
        unaligned and big-endian at once."""
        n = rng.randint(30, 500)
        cols = self.varied_columns(rng, n)
        big = rng.random() < 0.4
        pack = rng.choice([0, 0, 1, 2, 4])
        members, data, layout = [], [], []
        for m, kind, size, signed, vals, role in cols:
            if kind == "int":
                ctype = "%sint%d_t" % ("" if signed else "u", size * 8)
                suffix = "LL" if signed else "ULL"
                lits = ["(%s)%s" % (ctype, ("%d%s" % (v, suffix)) if v != -(1 << 63) else "INT64_MIN")
                        for v in vals]
                layout.append((m, probe.int_type(size, signed, big), role))
            elif kind == "float":
                ctype = "float" if size == 4 else "double"
                lits = ["%r" % v for v in vals]
                layout.append((m, probe.float_type(size, big), "-"))
            else:
                ctype = "char"
                lits = ['"%s"' % v.decode() for v in vals]
                layout.append((m, "text", "-"))
            members.append("%s %s%s;" % (ctype, m, "[%d]" % size if kind == "text" else ""))
            data.append("static const %s %s_v[]%s = {%s};" % (
                "char *" if kind == "text" else ctype, m, "", ", ".join(lits)))
        fill = []
        pad = rng.choice(["0", "' '"])
        for m, kind, size, _, _, _ in cols:
            if kind == "text":
                fill.append("memset(r.%s, %s, %d); memcpy(r.%s, %s_v[i], strnlen(%s_v[i], %d));"
                            % (m, pad, size, m, m, m, size))
            else:
                fill.append("r.%s = %s_v[i];" % (m, m))
        attrs = ['scalar_storage_order("big-endian")'] if big else []
        attr = " __attribute__((%s))" % ", ".join(attrs) if attrs else ""
        header = rng.choice([0, 0, 16, 64, 128])
        c = VARIED_TEMPLATE % {
            "pack_on": "#pragma pack(push, %d)" % pack if pack else "",
            "pack_off": "#pragma pack(pop)" if pack else "",
            "attr": attr, "members": "\n  ".join(members), "data": "\n".join(data),
            "fill": "\n    ".join(fill), "index": "int", "n": n, "header": header,
            "layout": layout_printfs(layout)}
        length, fields = self.written_struct(c, "varied", ["gcc", "-O0"], name, layout)
        how = "gcc varied struct%s%s" % (", big-endian" if big else "", ", pack(%d)" % pack if pack else "")
        return (length, header, probe.tile(fields, length)), "varied-struct", how

    def varied_npy(self, rng, name):
        """A numpy structured array of varied columns, aligned or packed,
        each column of either byte order."""
        import numpy as np
        n = rng.randint(30, 500)
        cols = self.varied_columns(rng, n)
        order = rng.choice("<>")
        mixed = rng.random() < 0.3
        dtypes, roles = [], {}
        for m, kind, size, signed, vals, role in cols:
            o = rng.choice("<>") if mixed else order
            if kind == "text":
                dtypes.append((m, "S%d" % size))
            else:
                dtypes.append((m, "%s%s%d" % (o, "f" if kind == "float" else "i" if signed else "u", size)))
                roles[m] = role
        dtype = np.dtype(dtypes, align=rng.random() < 0.5)
        n = min(n, (MAX_FILE - 256) // dtype.itemsize)
        if n < 8:
            raise RuntimeError("too large")
        a = np.zeros(n, dtype)
        for m, kind, size, signed, vals, role in cols:
            a[m] = vals[:n]
        np.save(self.path(name), a)
        return probe.npy(self.path(name), roles), "varied-npy", "numpy %s np.save, varied" % np.__version__

    def varied_dbf(self, rng, name):
        """A dBase table by ogr2ogr of columns in any order and width:
        numbers first or not, wide or filling their width."""
        n = rng.randint(30, 400)
        cols = []
        for k in range(rng.randint(2, 7)):
            kind = rng.choice(["String", "Integer", "Integer", "Real", "Date", "Code"])
            if kind in ("String", "Code"):
                width = rng.randint(2, 5) if kind == "Code" else rng.randint(3, 30)
                vals = (content.code_column(rng, n, width) if kind == "Code"
                        else content.text_column(rng, n, width, self.words))
                cols.append(("s%d" % k, "String(%d)" % width, [v.decode() for v in vals]))
            elif kind == "Integer":
                width = rng.randint(2, 10)
                vkind = rng.choice(["reading", "zeros", "rare", "counter", "quantity", "enum"])
                vals = content.varied_int_column(rng, n, 4, rng.random() < 0.4, vkind)
                vals = [v if len(str(v)) <= width else int(str(abs(v))[:width - 1]) for v in vals]
                cols.append(("n%d" % k, "Integer(%d)" % width, [str(v) for v in vals]))
            elif kind == "Real":
                width = rng.randint(6, 14)
                vals = ["%.2f" % v for v in content.float_column(rng, n, 8)]
                cols.append(("r%d" % k, "Real(%d.2)" % width, [v if len(v) < width else "0.00" for v in vals]))
            else:
                cols.append(("d%d" % k, "Date", ["%04d-%02d-%02d" % (rng.randint(1950, 2030), rng.randint(1, 12),
                                                                       rng.randint(1, 28)) for _ in range(n)]))
        rows = [['"%s"' % c[2][i] for c in cols] for i in range(n)]
        return self.ogr_dbf(name, cols, rows), "varied-dbf", "ogr2ogr (GDAL) CSV -> .dbf, varied"

    # -------------------------------------------------------------- WAV
    def wav(self, rng, name):
        channels = rng.choice([1, 2, 2, 3, 4, 6])
        bits, enc = rng.choice([(8, "unsigned-integer"), (16, "signed-integer"),
                                (32, "signed-integer"), (32, "floating-point")])
        rate = rng.choice([8000, 11025, 16000, 22050])
        frames = min(rng.randint(500, 8000), (MAX_FILE - 100) // (channels * bits // 8))
        wave = rng.choice(["sine", "square", "triangle", "pinknoise", "brownnoise"])
        run("sox", "-R", "-n", "-r", str(rate), "-c", str(channels), "-b", str(bits), "-e", enc,
            self.path(name), "synth", "%ds" % frames, wave, str(rng.randint(100, 2000)),
            "vol", "%.2f" % rng.uniform(0.2, 0.9))
        return probe.wav(self.path(name)), "wav", "sox synth %s, %d ch %d-bit %s" % (wave, channels, bits, enc)

    # -------------------------------------------------------------- GPT
    def gpt(self, rng, name):
        img = self.tmp("disk.img")
        if os.path.exists(img):
            os.remove(img)
        run("truncate", "-s", "1G", img)
        count = rng.randint(8, 100)
        guid = lambda: "%08X-%04X-%04X-%04X-%012X" % (rng.getrandbits(32), rng.getrandbits(16),
                                                   rng.getrandbits(16), rng.getrandbits(16),
                                                   rng.getrandbits(48))
        types = rng.sample(["8300", "8200", "ef00", "0700", "fd00", "8e00", "a504"], rng.randint(1, 4))
        args = ["sgdisk", "-o", "-U", guid()]
        start = 2048
        for p in range(1, count + 1):
            size = 2048 * rng.choice([1, 1, 2, 4, rng.randint(1, 8)])
            args += ["-n", "%d:%d:%d" % (p, start, start + size - 1), "-t", "%d:%s" % (p, rng.choice(types)),
                     "-c", "%d:%s" % (p, rng.choice(self.words)), "-u", "%d:%s" % (p, guid())]
            if rng.random() < 0.3:
                args += ["-A", "%d:set:%d" % (p, rng.choice([0, 2, 60, 63]))]
            start += size
        run(*args, img)
        length, offset, fields = probe.gpt(img)
        with open(img, "rb") as f:
            open(self.path(name), "wb").write(f.read(offset + count * length))
        return (length, offset, fields), "gpt", "sgdisk, %d partitions" % count

    def written_struct(self, c, stem, compile_with, name, layout):
        """Compiles and runs the writer `c`: the record's length, and each
        member's start, size, type and role as the compiler laid it out."""
        src, exe = self.tmp(stem + ".c"), self.tmp(stem)
        open(src, "w").write(c)
        run(*compile_with, "-w", "-o", exe, src)
        out = subprocess.run([exe, self.path(name)], check=True, capture_output=True, text=True).stdout.split("\n")
        types = {m: (t, role) for m, t, role in layout}
        fields = []
        for line in out[1:]:
            if line:
                m, start, size = line.split()
                t, role = types[m]
                fields.append((int(start), int(size), t, role))
        if os.path.getsize(self.path(name)) > MAX_FILE:
            raise RuntimeError("too large")
        return int(out[0]), fields

    # -------------------------------------------------------------- utmp
    def utmp(self, rng, name):
        lines = []
        t = rng.randint(1_300_000_000, 1_700_000_000)
        for i in range(rng.randint(20, 150)):
            t += rng.randint(1, 7200)
            typ = rng.choice([7, 7, 7, 8, 6, 1, 2])
            user = rng.choice(self.words) if typ in (6, 7) else ("reboot" if typ == 2 else "")
            addr = rng.choice(["%d.%d.%d.%d" % tuple(rng.randint(1, 254) for _ in range(4)),
                               "2001:db8::%x:%x" % (rng.getrandbits(16), rng.getrandbits(16)), "0.0.0.0"])
            host = rng.choice(self.words) + rng.choice([".example.org", ".lan", ""])
            stamp = subprocess.run(["date", "-u", "-d", "@%d" % t, "+%Y-%m-%dT%H:%M:%S"],
                                   capture_output=True, text=True, check=True).stdout.strip()
            lines.append("[%d] [%05d] [ts/%d] [%-8s] [pts/%-8d] [%-20s] [%-15s] [%s,%06d+00:00]" % (
                typ, rng.randint(300, 40000), i % 10, user, rng.randint(0, 40), host, addr, stamp,
                rng.randrange(1000000)))
        text = self.tmp("utmp.txt")
        open(text, "w").write("\n".join(lines) + "\n")
        run("utmpdump", "-r", "-o", self.path(name), text)
        return utmp_layout(self.tmp("utmp_layout")), "utmp", "utmpdump -r, struct utmp"

    # -------------------------------------------------------------- random
    def random_bytes(self, rng, name):
        length = rng.randint(3, 80)
        n = rng.randint(20, min(800, MAX_FILE // length))
        open(self.path(name), "wb").write(rng.randbytes(length * n))
        return (length, 0, [(0, length, "bytes", "-")]), "random", "Python random.randbytes"


def layout_printfs(layout):
    """C statements printing each member's name, offset and size."""
    return "\n  ".join('printf("%%s %%zu %%zu\\n", "%s", offsetof(struct rec, %s), sizeof(((struct rec *)0)->%s));'
                        % (m, m, m) for m, _, _ in layout)


WRITER_INCLUDES = r"""
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
"""

# The writer's main: the header, then each record filled and written; then
# the record's size and each member's offset and size, for the truth.
WRITER_MAIN = r"""
int main(int argc, char **argv) {
  FILE *f = fopen(argv[1], "wb");
  static unsigned char header[%(header)d + 1] = "RECORDS";
  struct rec r;
  if (!f) return 1;
  fwrite(header, 1, %(header)d, f);
  for (%(index)s i = 0; i < %(n)d; ++i) {
    memset(&r, 0, sizeof r);
    %(fill)s
    fwrite(&r, sizeof r, 1, f);
  }
  printf("%%zu\n", sizeof(struct rec));
  %(layout)s
  return fclose(f) != 0;
}
"""

C_TEMPLATE = WRITER_INCLUDES + r"""
struct%(attr)s rec {
  %(members)s
};

static uint64_t state = %(seed)dULL;
static uint64_t rnd(void) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}
static const char *words[] = {%(words)s};
static void put_word(char *to, size_t size, char pad) {
  const char *w = words[rnd() %% (sizeof words / sizeof *words)];
  size_t n = strlen(w) < size ? strlen(w) : size;
  memset(to, pad, size);
  memcpy(to, w, n);
}
static void put_be(uint8_t *to, size_t size, uint64_t v) {
  for (size_t i = 0; i < size; ++i) to[size - 1 - i] = (uint8_t)(v >> (8 * i));
}
%(decls)s
""" + WRITER_MAIN

VARIED_TEMPLATE = WRITER_INCLUDES + r"""
%(pack_on)s
struct%(attr)s rec {
  %(members)s
};
%(pack_off)s
%(data)s
""" + WRITER_MAIN

UTMP_MEMBERS = [("ut_type", "i16le", "enum"), ("ut_pid", "i32le", "-"), ("ut_line", "text", "-"),
                ("ut_id", "text", "-"), ("ut_user", "text", "-"), ("ut_host", "text", "-"),
                ("ut_exit.e_termination", "i16le", "-"), ("ut_exit.e_exit", "i16le", "-"),
                ("ut_session", "i32le", "-"), ("ut_tv.tv_sec", "i32le", "time"),
                ("ut_tv.tv_usec", "i32le", "-"), ("ut_addr_v6", "bytes", "-")]


def utmp_layout(exe):
    """struct utmp from <utmp.h>, placed by the compiler."""
    prints = "\n".join('printf("%%zu %%zu\\n", offsetof(struct utmp, %s), sizeof(u.%s));' % (m, m)
                       for m, _, _ in UTMP_MEMBERS)
    src = exe + ".c"
    open(src, "w").write("#include <stddef.h>\n#include <stdio.h>\n#include <utmp.h>\n"
                         "int main(void) { struct utmp u; printf(\"%%zu\\n\", sizeof u);\n%s\nreturn 0; }\n" % prints)
    run("cc", "-o", exe, src)
    out = subprocess.run([exe], capture_output=True, text=True, check=True).stdout.split()
    length = int(out[0])
    fields = [(int(out[1 + 2 * i]), int(out[2 + 2 * i]), t, role)
              for i, (_, t, role) in enumerate(UTMP_MEMBERS)]
    return length, 0, probe.tile(fields, length)


# Which makers each set uses, with their weights in a random draw.
def plan(maker, which):
    gcc_elf = ["", "-m32"]
    clang_elf = ["-target powerpc64-linux-gnu", "-target mips-linux-gnu",
                 "-target aarch64-linux-gnu", "-target i386-linux-gnu", "-target s390x-linux-gnu"]
    dev = [("npy", "npy", maker.npy, 4), ("dbf", "dbf", maker.dbf, 2),
           ("gcc_struct", "bin", lambda r, n: maker.cstruct(r, n, "gcc"), 5),
           ("gcc_sym", "bin", lambda r, n: maker.elf_symtab(r, n, "gcc", gcc_elf), 1),
           ("gcc_shdr", "o", lambda r, n: maker.elf_shdrs(r, n, "gcc", gcc_elf), 1),
           ("wav", "wav", maker.wav, 1), ("random", "bin", maker.random_bytes, 1)]
    held = [("fits", "fits", maker.fits, 3), ("nc", "nc", maker.netcdf, 3),
            ("clang_struct", "bin", lambda r, n: maker.cstruct(r, n, "clang"), 5),
            ("clang_sym", "bin", lambda r, n: maker.elf_symtab(r, n, "clang", clang_elf), 1),
            ("clang_shdr", "o", lambda r, n: maker.elf_shdrs(r, n, "clang", clang_elf), 1),
            ("gpt", "img", maker.gpt, 1), ("utmp", "utmp", maker.utmp, 1),
            ("random", "bin", maker.random_bytes, 1)]
    extra = [("varied_struct", "bin", maker.varied_struct, 5), ("varied_npy", "npy", maker.varied_npy, 3),
             ("varied_dbf", "dbf", maker.varied_dbf, 2)]
    return {"dev": dev, "held": held, "committed": dev + held, "extra": extra, "extra2": extra}[which]


SEEDS = {"committed": 17_000, "dev": 1_000_000, "held": 9_000_000, "extra": 5_000_000, "extra2": 6_000_000}


def main():
    which, out = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    os.makedirs(out, exist_ok=True)
    if which == "held":
        words = content.word_list([LICENSES + "Apache-2.0", LICENSES + "Artistic", LICENSES + "MPL-2.0"],
                                  exclude=content.word_list([LICENSES + "GPL-3"]))
    else:
        words = content.word_list([LICENSES + "GPL-3"])
    rows = []
    with tempfile.TemporaryDirectory() as work:
        maker = Maker(out, work, words)
        kinds = plan(maker, which)
        if which == "committed":
            draws = [k for k in kinds for _ in range(6 if "struct" in k[0] else 3)]
        else:
            draws = random.Random(SEEDS[which]).choices(kinds, [k[3] for k in kinds], k=count)
        for i, (stem, ext, make, _) in enumerate(draws):
            name = "%s_%03d.%s" % (stem, i, ext)
            # Retried with the next seed where a draw gives a file too large.
            for attempt in range(20):
                rng = random.Random(SEEDS[which] + 1000 * i + attempt)
                try:
                    (length, offset, fields), kind, how = make(rng, name)
                    break
                except RuntimeError:
                    continue
            rows.append((name, length, offset, kind, how, probe.field_list(fields)))
    with open(os.path.join(out, "manifest.tsv"), "w") as f:
        f.write("#file\tlength\toffset\tkind\tmade_by\tfields\n")
        for row in rows:
            f.write("%s\t%d\t%d\t%s\t%s\t%s\n" % row)
    with open(os.path.join(out, "sha256.tsv"), "w") as f:
        f.write("#file\tsha256\tkind\n")
        for row in rows:
            digest = hashlib.sha256(open(os.path.join(out, row[0]), "rb").read()).hexdigest()
            f.write("%s\t%s\t%s\n" % (row[0], digest, row[3]))


if __name__ == "__main__":
    main()
