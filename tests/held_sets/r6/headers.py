"""The record length and offset of the sixth length set's sound, picture
and database files, read from each format's own header; media.Mismatch
when a file is not as made. AIFF and BMP are read by native/media.py."""
import re
import struct

from formats import lengths, rows
from media import chunks, need

VIPS_SIZES = {0: 1, 1: 1, 2: 2, 3: 2, 4: 4, 5: 4, 6: 4, 7: 8, 8: 8, 9: 16}


def wav(data, channels, bits):
    """WAV with chunks after the sound too (GStreamer's LIST at the end)."""
    need(data[:4] == b"RIFF" and data[8:12] == b"WAVE", "no RIFF WAVE")
    found, end = {}, 12
    for cid, at, size in chunks(data, 12, "<"):
        found[cid], end = (at, size), at + size + (size & 1)
    need(end == len(data), f"chunks end at {end} of {len(data)}")
    got_channels, _, _, block, got_bits = struct.unpack_from("<HIIHH", data, found[b"fmt "][0] + 2)
    need((got_channels, got_bits, block) == (channels, bits, channels * bits // 8),
         f"{got_channels} channels of {got_bits} bits in blocks of {block}")
    offset, size = found[b"data"]
    need(size % block == 0 and size > 0, f"{size} bytes of sound")
    return lengths(block, bits // 8), offset


def pnm(data, width, height, bands):
    """Binary PBM, PGM, PPM and PFM, comments allowed in the header."""
    token = rb"(?:\s|#[^\n]*\n)+"
    match = re.match(rb"P([456fF])" + token + rb"(\d+)" + token + rb"(\d+)" + rb"(?:" + token +
                     rb"(-?[\d.]+))?\s", data)
    need(match and (int(match.group(2)), int(match.group(3))) == (width, height), "no PNM header of that size")
    kind, offset = match.group(1), match.end()
    if kind == b"4":
        row, pixel = (width + 7) // 8, 1
    else:
        sample = 4 if kind in b"fF" else 2 if int(match.group(4)) > 255 else 1
        pixel = bands * sample
        row = width * pixel
    need(len(data) == offset + row * height, f"{len(data)} bytes, not {offset} + {row} x {height}")
    return rows(width, pixel) if kind != b"4" else str(row), offset


def vips(data, width, height, bands, band_format):
    """The .v file: a 64-byte header, the pixels, then its XML metadata."""
    order = "<" if data[:4] == b"\xb6\xa6\xf2\x08" else ">"
    need(order == "<" or data[:4] == b"\x08\xf2\xa6\xb6", "no vips magic")
    w, h, b, _, fmt, coding = struct.unpack_from(order + "iiiiii", data, 4)
    need((w, h, b, fmt, coding) == (width, height, bands, band_format, 0), f"vips {w}x{h}x{b} format {fmt}")
    pixel = bands * VIPS_SIZES[fmt]
    end = 64 + width * height * pixel
    need(len(data) == end or data[end:end + 5] == b"<?xml", f"no metadata after {end} bytes of pixels")
    return rows(width, pixel), 64


def berkeley_db(data, said_page_size):
    """A Berkeley DB btree or hash file: its meta page gives the page size,
    in the byte order its magic is written in."""
    magics = {0x053162: "btree", 0x061561: "hash"}
    order = "<" if struct.unpack_from("<I", data, 12)[0] in magics else ">"
    magic, _, page = struct.unpack_from(order + "III", data, 12)
    need(magic in magics and page == said_page_size and len(data) % page == 0 and len(data) // page >= 2,
         f"magic {magic:#x}, page {page}, db_stat {said_page_size}, {len(data)} bytes")
    return str(page), 0


def lmdb(data, said_page_size):
    magic, = struct.unpack_from("<I", data, 16)
    need(magic == 0xBEEFC0DE and len(data) % said_page_size == 0 and len(data) // said_page_size >= 3,
         f"magic {magic:#x}, {len(data)} bytes in pages of {said_page_size}")
    return str(said_page_size), 0
