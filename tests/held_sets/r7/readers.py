"""The record length and offset of the seventh length set's sound, picture
and object files, read from each file's own header; media.Mismatch when a
file is not as made. WAV, AIFF, AU and PNM are read by the earlier rounds'
readers."""
import re
import struct

from formats import lengths, rows
from headers import pnm
from media import need


def raw_sound(data, channels, bits):
    frame = channels * bits // 8
    need(len(data) > 0 and len(data) % frame == 0, f"{len(data)} bytes in frames of {frame}")
    return lengths(frame, bits // 8), 0


def tga(data, width, height, pixel):
    """An uncompressed Targa, perhaps with a version-2 extension area and
    footer after the pixels (POV-Ray writes both)."""
    id_length, map_type, kind = data[0], data[1], data[2]
    w, h, depth = *struct.unpack_from("<HH", data, 12), data[16]
    need(kind in (2, 3) and map_type == 0 and (w, h, depth) == (width, height, 8 * pixel),
         f"Targa type {kind} {w}x{h}x{depth}")
    offset = 18 + id_length
    end = offset + width * height * pixel
    if data[-18:] == b"TRUEVISION-XFILE.\0":
        extension, = struct.unpack_from("<I", data, len(data) - 26)
        need(extension in (0, end) and (extension == 0 or struct.unpack_from("<H", data, end)[0] == 495),
             f"extension area at {extension}, pixels end at {end}")
    else:
        need(len(data) == end, f"{len(data)} bytes, pixels end at {end}")
    return rows(width, pixel), offset


def pnm_as_said(data, bands):
    """A binary PNM whose size is the one its header says (gnuplot rounds
    the size asked for)."""
    match = re.match(rb"P[456]\s+(\d+)\s+(\d+)\s", data)
    need(match, "no PNM header")
    return pnm(data, int(match.group(1)), int(match.group(2)), bands)


def section_table(data):
    """(offset, entry size, count) of an ELF file's section headers."""
    need(data[:4] == b"\x7fELF" and data[4] in (1, 2) and data[5] == 1, "not a little-endian ELF file")
    if data[4] == 2:
        shoff, = struct.unpack_from("<Q", data, 0x28)
        size, count = struct.unpack_from("<HH", data, 0x3A)
    else:
        shoff, = struct.unpack_from("<I", data, 0x20)
        size, count = struct.unpack_from("<HH", data, 0x2E)
    need(size == (64 if data[4] == 2 else 40) and count > 1, f"{count} section headers of {size} bytes")
    return shoff, size, count


def sane_table(table, size, count, file_size):
    """The null section first, then sections that lie within the object."""
    need(table[:size] == bytes(size), "the first section header is not null")
    for k in range(1, count):
        entry = table[k * size:(k + 1) * size]
        if size == 64:
            _, kind, _, _, offset, length = struct.unpack_from("<IIQQQQ", entry)
        else:
            _, kind, _, _, offset, length = struct.unpack_from("<IIIIII", entry)
        need(kind == 8 or offset + length <= file_size, f"section {k} ends past the object")


def elf_head(data):
    """An ELF header followed straight by its section headers, the file cut
    after them."""
    shoff, size, count = section_table(data)
    header = 64 if size == 64 else 52
    need(shoff >= header and data[header:shoff] == bytes(shoff - header) and len(data) == shoff + size * count,
         f"section headers at {shoff}, {len(data)} bytes")
    sane_table(data[shoff:], size, count, 1 << 62)
    return str(size), shoff


def elf_carved(whole):
    """The section headers cut out of `whole`, the object they came from."""
    shoff, size, count = section_table(whole)
    sane_table(whole[shoff:shoff + size * count], size, count, len(whole))

    def truth(data):
        need(data == whole[shoff:shoff + size * count], "not the object's section headers")
        return str(size), 0
    return truth
