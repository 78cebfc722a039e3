"""The true fields of a generated file, read back from the file's own header
or from the documented struct its records follow; never typed in.

Each reader returns (length, offset, fields) with fields a list of
(start, size, type, role) tuples using the porcelain type names.
"""
import ast
import struct

INT_NAMES = {1: "8", 2: "16", 4: "32", 8: "64"}


def int_type(size, signed, big):
    name = ("i" if signed else "u") + INT_NAMES[size]
    return name if size == 1 else name + ("be" if big else "le")


def float_type(size, big):
    return "f%d%s" % (size * 8, "be" if big else "le")


def tile(fields, length):
    """Fills the gaps between fields with const (padding) and checks the
    fields tile the record."""
    out, at = [], 0
    for start, size, typ, role in sorted(fields):
        if start > at:
            out.append((at, start - at, "const", "-"))
        if start < at:
            raise ValueError("fields overlap at %d" % start)
        out.append((start, size, typ, role))
        at = start + size
    if at < length:
        out.append((at, length - at, "const", "-"))
    return out


def field_list(fields):
    return ",".join("%d:%d:%s:%s" % f for f in fields)


# ------------------------------------------------------------------ numpy
def npy(path, roles):
    """A .npy file of a structured array: the dtype from its header.
    `roles` maps a field name to its role."""
    with open(path, "rb") as f:
        data = f.read(12)
        major = data[6]
        if major == 1:
            hlen = struct.unpack("<H", data[8:10])[0]
            start = 10
        else:
            hlen = struct.unpack("<I", data[8:12])[0]
            start = 12
        f.seek(start)
        header = ast.literal_eval(f.read(hlen).decode("latin1"))
    offset = start + hlen
    fields, at = [], 0
    for name, descr, *shape in header["descr"]:
        count = 1
        for dim in (shape[0] if shape else ()):
            count *= dim
        order, kind, size = descr[0], descr[1], int(descr[2:])
        big = order == ">"
        for k in range(count):
            if name == "" or kind == "V":
                fields.append((at, size, "const", "-"))
            elif kind == "S":
                fields.append((at, size, "text", "-"))
            elif kind in "iu":
                fields.append((at, size, int_type(size, kind == "i", big), roles.get(name, "-")))
            elif kind == "b":
                fields.append((at, size, "u8", roles.get(name, "-")))
            elif kind == "f":
                fields.append((at, size, float_type(size, big), roles.get(name, "-")))
            else:
                raise ValueError("dtype kind %r" % kind)
            at += size
    return at, offset, tile(fields, at)


# ------------------------------------------------------------------ dBase
def dbf(path):
    """A dBase table: the deletion flag, then every field as text, from the
    field descriptors."""
    with open(path, "rb") as f:
        head = f.read(32)
        header_len, record_len = struct.unpack("<HH", head[8:12])
        descriptors = f.read(header_len - 32)
    fields, at = [(0, 1, "text", "-")], 1
    for i in range(0, len(descriptors), 32):
        d = descriptors[i:i + 32]
        if d[0] == 0x0D or len(d) < 32:
            break
        size = d[16]
        if chr(d[11]) not in "CNDLF":
            raise ValueError("dbf field type %r" % chr(d[11]))
        fields.append((at, size, "text", "-"))
        at += size
    assert at == record_len, (at, record_len)
    return record_len, header_len, fields


# ------------------------------------------------------------------ FITS
FITS_TYPES = {"B": (1, "u8"), "I": (2, "i16be"), "J": (4, "i32be"), "K": (8, "i64be"),
              "E": (4, "f32be"), "D": (8, "f64be"), "L": (1, "text"), "A": (1, "text"),
              "C": (8, None), "M": (16, None)}


def fits_cards(data, at):
    cards = {}
    while True:
        block = data[at:at + 2880]
        at += 2880
        for i in range(0, 2880, 80):
            card = block[i:i + 80].decode("ascii")
            key = card[:8].strip()
            if key == "END":
                return cards, at
            if card[8:10] == "= ":
                value = card[10:].split("/")[0].strip().strip("'").strip()
                cards[key] = value


def fits_table(path, roles):
    """The first binary table extension: NAXIS1 bytes a row from TFORMn,
    big-endian; `roles` maps a column name (TTYPEn) to its role."""
    data = open(path, "rb").read()
    cards, at = fits_cards(data, 0)
    size = abs(int(cards.get("BITPIX", 8))) // 8
    for n in range(int(cards.get("NAXIS", 0))):
        size *= int(cards["NAXIS%d" % (n + 1)])
    at += (size + 2879) // 2880 * 2880 if int(cards.get("NAXIS", 0)) else 0
    cards, at = fits_cards(data, at)
    assert cards["XTENSION"] == "BINTABLE"
    fields, pos = [], 0
    for n in range(int(cards["TFIELDS"])):
        form = cards["TFORM%d" % (n + 1)]
        digits = "".join(c for c in form if c.isdigit())
        repeat, code = int(digits or 1), form[len(digits)]
        width, typ = FITS_TYPES[code]
        role = roles.get(cards.get("TTYPE%d" % (n + 1), ""), "-")
        if code == "A":
            fields.append((pos, repeat, "text", "-"))
            pos += repeat
            continue
        for _ in range(repeat):
            if typ is None:  # complex: two floats
                half = width // 2
                fields += [(pos, half, float_type(half, True), "-"),
                           (pos + half, half, float_type(half, True), "-")]
            else:
                fields.append((pos, width, typ, role if typ != "text" else "-"))
            pos += width
    length = int(cards["NAXIS1"])
    assert pos == length, (pos, length)
    return length, at, fields


# ------------------------------------------------------------------ netCDF
NC_TYPES = {1: (1, "i8"), 2: (1, "text"), 3: (2, "i16be"), 4: (4, "i32be"),
            5: (4, "f32be"), 6: (8, "f64be")}


class _Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def u32(self):
        v = struct.unpack(">I", self.data[self.at:self.at + 4])[0]
        self.at += 4
        return v

    def u64(self):
        v = struct.unpack(">Q", self.data[self.at:self.at + 8])[0]
        self.at += 8
        return v

    def name(self):
        n = self.u32()
        s = self.data[self.at:self.at + n].decode()
        self.at += (n + 3) // 4 * 4
        return s

    def attributes(self):
        tag, count = self.u32(), self.u32()
        for _ in range(count if tag else 0):
            self.name()
            typ, n = self.u32(), self.u32()
            self.at += (n * NC_TYPES[typ][0] + 3) // 4 * 4


def netcdf(path, roles):
    """The record variables of a classic or 64-bit-offset netCDF file, one
    record of each after the other, every slab padded to 4 bytes."""
    data = open(path, "rb").read()
    r = _Reader(data)
    assert data[:3] == b"CDF"
    version = data[3]
    r.at = 4
    r.u32()  # numrecs
    dims = []
    tag, count = r.u32(), r.u32()
    for _ in range(count if tag else 0):
        dims.append((r.name(), r.u32()))
    r.attributes()
    tag, count = r.u32(), r.u32()
    record_vars = []
    for _ in range(count if tag else 0):
        name = r.name()
        ids = [r.u32() for _ in range(r.u32())]
        r.attributes()
        typ, vsize = r.u32(), r.u32()
        begin = r.u64() if version == 2 else r.u32()
        if ids and dims[ids[0]][1] == 0:
            n = 1
            for i in ids[1:]:
                n *= dims[i][1]
            record_vars.append((begin, name, typ, n, vsize))
    record_vars.sort()
    first = record_vars[0][0]
    length = sum(v[4] for v in record_vars)
    if len(record_vars) == 1:  # a lone record variable is not padded
        length = record_vars[0][3] * NC_TYPES[record_vars[0][2]][0]
    fields = []
    for begin, name, typ, n, vsize in record_vars:
        width, t = NC_TYPES[typ]
        at = begin - first
        if t == "text":
            fields.append((at, n, "text", "-"))
        else:
            fields += [(at + k * width, width, t, roles.get(name, "-")) for k in range(n)]
    return length, first, tile(fields, length)


# ------------------------------------------------------------------ ELF
def elf_header(data):
    is64, big = data[4] == 2, data[5] == 2
    e = ">" if big else "<"
    if is64:
        shoff, = struct.unpack(e + "Q", data[40:48])
        shentsize, shnum = struct.unpack(e + "HH", data[58:62])
    else:
        shoff, = struct.unpack(e + "I", data[32:36])
        shentsize, shnum = struct.unpack(e + "HH", data[46:50])
    return is64, big, shoff, shentsize, shnum


def _struct_fields(members, big):
    fields, at = [], 0
    for size, role in members:
        typ = int_type(size, False, big) if size else None
        fields.append((at, size, typ, role))
        at += size
    return fields


def elf_symbols(elf_path):
    """The symbol table section as Elf32_Sym or Elf64_Sym, by the object's
    class and byte order."""
    is64, big, *_ = elf_header(open(elf_path, "rb").read())
    if is64:  # st_name, st_info, st_other, st_shndx, st_value, st_size
        members = [(4, "-"), (1, "enum"), (1, "enum"), (2, "enum"), (8, "-"), (8, "-")]
    else:  # st_name, st_value, st_size, st_info, st_other, st_shndx
        members = [(4, "-"), (4, "-"), (4, "-"), (1, "enum"), (1, "enum"), (2, "enum")]
    fields = _struct_fields(members, big)
    return fields[-1][0] + fields[-1][1], 0, fields


def elf_sections(path):
    """The section header table, Elf32_Shdr or Elf64_Shdr, at e_shoff."""
    is64, big, shoff, shentsize, _ = elf_header(open(path, "rb").read())
    w = 8 if is64 else 4
    # sh_name, sh_type, sh_flags, sh_addr, sh_offset, sh_size, sh_link,
    # sh_info, sh_addralign, sh_entsize
    members = [(4, "-"), (4, "enum"), (w, "flags"), (w, "-"), (w, "-"), (w, "-"), (4, "-"),
               (4, "-"), (w, "-"), (w, "-")]
    fields = _struct_fields(members, big)
    assert fields[-1][0] + fields[-1][1] == shentsize
    return shentsize, shoff, fields


# ------------------------------------------------------------------ WAV
def wav(path):
    """One frame of a RIFF WAVE file: a sample per channel, from the fmt
    chunk; the records start at the data chunk."""
    data = open(path, "rb").read()
    at, fmt = 12, None
    while at < len(data):
        cid, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        if cid == b"fmt ":
            tag, channels, _, _, align, bits = struct.unpack("<HHIIHH", data[at + 8:at + 24])
            if tag == 0xFFFE:
                tag = struct.unpack("<H", data[at + 32:at + 34])[0]
            fmt = (tag, channels, align, bits)
        if cid == b"data":
            tag, channels, align, bits = fmt
            width = align // channels
            if tag == 3:
                typ = float_type(width, False)
            else:
                typ = "u8" if width == 1 else int_type(width, True, False)
            return align, at + 8, [(c * width, width, typ, "-") for c in range(channels)]
        at += 8 + size + (size & 1)
    raise ValueError("no data chunk")


# ------------------------------------------------------------------ GPT
def gpt(path):
    """The partition entries after the protective MBR and the GPT header:
    the documented entry (type and unique GUIDs, first and last LBA,
    attribute bits, the name in UTF-16LE) of the size the header gives."""
    data = open(path, "rb").read()
    header = data[512:1024]
    assert header[:8] == b"EFI PART"
    entries_lba, = struct.unpack("<Q", header[72:80])
    entry_size, = struct.unpack("<I", header[84:88])
    fields = [(0, 16, "bytes", "-"), (16, 16, "bytes", "-"), (32, 8, "u64le", "-"),
              (40, 8, "u64le", "-"), (48, 8, "u64le", "flags"), (56, entry_size - 56, "text", "-")]
    return entry_size, entries_lba * 512, fields
