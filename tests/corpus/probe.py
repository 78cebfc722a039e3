#!/usr/bin/env python3
"""Reads the layout of a generated corpus file from its own format.

make_corpus.sh calls this to learn where the records of a file begin and how
long they are, so that the manifest is derived from the file rather than
guessed.  Each subcommand prints "LENGTH OFFSET" (or the fields named in its
help) on one line.  Format knowledge belongs here and nowhere in the finder.
"""
import struct
import sys


def read(path):
    with open(path, "rb") as f:
        return f.read()


def riff(path):
    """WAV: the first sample of the data chunk, and the block alignment."""
    d = read(path)
    assert d[:4] == b"RIFF" and d[8:12] == b"WAVE", path
    pos, align, data_at = 12, None, None
    while pos + 8 <= len(d):
        cid, size = d[pos : pos + 4], struct.unpack_from("<I", d, pos + 4)[0]
        if cid == b"fmt ":
            align = struct.unpack_from("<H", d, pos + 8 + 12)[0]
        if cid == b"data":
            data_at = pos + 8
            break
        pos += 8 + size + (size & 1)
    assert align and data_at is not None, path
    return align, data_at


def aiff(path):
    """AIFF: the first sample of SSND (after its offset and block size words)."""
    d = read(path)
    assert d[:4] == b"FORM" and d[8:12] in (b"AIFF", b"AIFC"), path
    pos, align, data_at = 12, None, None
    while pos + 8 <= len(d):
        cid, size = d[pos : pos + 4], struct.unpack_from(">I", d, pos + 4)[0]
        if cid == b"COMM":
            channels, _, bits = struct.unpack_from(">HIH", d, pos + 8)
            align = channels * ((bits + 7) // 8)
        if cid == b"SSND":
            skip = struct.unpack_from(">I", d, pos + 8)[0]
            data_at = pos + 16 + skip
            break
        pos += 8 + size + (size & 1)
    assert align and data_at is not None, path
    return align, data_at


def au(path):
    """Sun AU: header length in word 1, encoding in word 3, channels in word 5."""
    d = read(path)
    assert d[:4] == b".snd", path
    data_at, _, enc, _, channels = struct.unpack_from(">IIIII", d, 4)
    width = {1: 1, 2: 1, 3: 2, 4: 3, 5: 4, 6: 4, 7: 8}[enc]
    return channels * width, data_at


def bmp(path):
    """BMP: padded row length, pixel length and bfOffBits."""
    d = read(path)
    assert d[:2] == b"BM", path
    off = struct.unpack_from("<I", d, 10)[0]
    width, _, _, bpp = struct.unpack_from("<iiHH", d, 18)
    row = ((width * bpp + 31) // 32) * 4
    return row, max(bpp // 8, 1), off


def pnm(path):
    """PGM/PPM (binary): row length, pixel length and header length."""
    d = read(path)
    assert d[:1] == b"P" and d[1:2] in b"56", path
    pos, fields = 2, []
    while len(fields) < 3:
        while d[pos : pos + 1].isspace():
            pos += 1
        if d[pos : pos + 1] == b"#":
            while d[pos : pos + 1] != b"\n":
                pos += 1
            continue
        start = pos
        while not d[pos : pos + 1].isspace():
            pos += 1
        fields.append(int(d[start:pos]))
    pos += 1  # the single whitespace byte before the raster
    width, _, maxval = fields
    pixel = (3 if d[1:2] == b"6" else 1) * (2 if maxval > 255 else 1)
    return width * pixel, pixel, pos


def pam(path):
    """PAM: row length, pixel length and header length (through ENDHDR)."""
    d = read(path)
    end = d.index(b"ENDHDR\n") + len(b"ENDHDR\n")
    head = dict(
        line.split(None, 1) for line in d[:end].decode().splitlines()[1:] if " " in line
    )
    width, depth, maxval = int(head["WIDTH"]), int(head["DEPTH"]), int(head["MAXVAL"])
    pixel = depth * (2 if maxval > 255 else 1)
    return width * pixel, pixel, end


def tga(path):
    """Uncompressed TGA: row length, pixel length and the start of the pixels."""
    d = read(path)
    idlen, cmtype, itype = d[0], d[1], d[2]
    assert itype in (1, 2, 3), "compressed TGA: " + path
    cmlen, cmbits = struct.unpack_from("<H", d, 5)[0], d[7]
    width, _, bpp = struct.unpack_from("<HHB", d, 12)
    palette = cmlen * ((cmbits + 7) // 8) if cmtype else 0
    pixel = (bpp + 7) // 8
    return width * pixel, pixel, 18 + idlen + palette


def dbf(path):
    """dBase: record length and header length from the file header."""
    d = read(path)
    header, record = struct.unpack_from("<HH", d, 8)
    return record, header


def psf(path):
    """PC screen font, version 1 or 2: glyph length and header length."""
    d = read(path)
    if d[:2] == b"\x36\x04":
        return d[3], 4
    assert d[:4] == b"\x72\xb5\x4a\x86", path
    header, _, _, charsize = struct.unpack_from("<IIII", d, 8)
    return charsize, header


def pcap(path):
    """Classic pcap with equal captured lengths: per-packet length and 24."""
    d = read(path)
    assert d[:4] == b"\xd4\xc3\xb2\xa1", path
    pos, lens = 24, set()
    while pos + 16 <= len(d):
        caplen = struct.unpack_from("<I", d, pos + 8)[0]
        lens.add(caplen)
        pos += 16 + caplen
    assert len(lens) == 1 and pos == len(d), "packets differ in length: " + path
    return 16 + lens.pop(), 24


def lines(path):
    """Text whose every line has the same length: that length, newline included."""
    d = read(path)
    rows = d.split(b"\n")
    assert rows[-1] == b"", "no final newline: " + path
    widths = {len(r) + 1 for r in rows[:-1]}
    assert len(widths) == 1, "lines differ in length: %s %s" % (path, sorted(widths))
    return widths.pop(), 0


def fat(path):
    """FAT boot sector: where the first FAT and the root directory lie, in
    bytes: FAT_OFFSET FAT_BYTES ROOT_OFFSET ROOT_BYTES."""
    d = read(path)
    sector, per_cluster, reserved, nfats, root_entries = struct.unpack_from("<HBHBH", d, 11)
    fat_sectors = struct.unpack_from("<H", d, 22)[0] or struct.unpack_from("<I", d, 36)[0]
    fat_at = reserved * sector
    root_at = fat_at + nfats * fat_sectors * sector
    return fat_at, fat_sectors * sector, root_at, root_entries * 32


def fat_used(path):
    """Bytes of the first FAT up to its last entry in use, rounded up to a
    sector; the entry width (2 or 4) is the next argument."""
    d = read(path)
    fat_at, fat_bytes, _, _ = fat(path)
    width = int(sys.argv[3])
    table = d[fat_at : fat_at + fat_bytes]
    last = max(i for i in range(0, len(table), width) if any(table[i : i + width]))
    return (last + width + 511) // 512 * 512, width


def gs7bg(path):
    """Golden Software 7 binary grid: row length (doubles) and the data's start."""
    d = read(path)
    assert d[:4] == b"DSRB", path
    pos, row = 0, None
    while pos + 8 <= len(d):
        tag, size = d[pos : pos + 4], struct.unpack_from("<I", d, pos + 4)[0]
        if tag == b"GRID":
            _, ncol = struct.unpack_from("<ii", d, pos + 8)
            row = ncol * 8
        if tag == b"DATA":
            return row, pos + 8
        pos += 8 + size
    raise SystemExit("no DATA section: " + path)


def tail_raster(path):
    """A raster that fills the end of the file: its start, given its size
    as the next arguments (records, record length)."""
    d = read(path)
    records, length = int(sys.argv[3]), int(sys.argv[4])
    return length, len(d) - records * length


def sun(path):
    """Sun raster, uncompressed: row length (padded to 16 bits), pixel length
    and the start of the pixels (after the header and any colour map)."""
    d = read(path)
    magic, width, _, depth, _, kind, _, maplen = struct.unpack_from(">8I", d, 0)
    assert magic == 0x59A66A95 and kind in (0, 1, 3), "compressed Sun raster: " + path
    return ((width * depth + 15) // 16) * 2, max(depth // 8, 1), 32 + maplen


def sgi(path):
    """SGI image, uncompressed: channels are stored one after another, so
    a record is one row of one channel; the header is 512 bytes."""
    d = read(path)
    magic, storage, bpc, _, width = struct.unpack_from(">HBBHH", d, 0)
    assert magic == 474 and storage == 0, "compressed SGI image: " + path
    return width * bpc, 512


def fits(path):
    """FITS: row length from NAXIS1 and BITPIX; the header is whole
    2880-byte blocks, through the one holding the END card."""
    d = read(path)
    cards = [d[i : i + 80].decode("latin-1") for i in range(0, len(d), 80)]
    end = next(i for i, c in enumerate(cards) if c.rstrip() == "END")
    keys = {c[:8].strip(): c[10:].split("/")[0].strip() for c in cards[:end]}
    row = int(keys["NAXIS1"]) * abs(int(keys["BITPIX"])) // 8
    return row, -(-(end + 1) * 80 // 2880) * 2880


def main():
    cmd, path = sys.argv[1], sys.argv[2]
    print(*globals()[cmd.replace("-", "_")](path))


if __name__ == "__main__":
    main()
