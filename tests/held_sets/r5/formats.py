"""The record length and offset of the fifth length set's audio, image and
database files, read from each format's own header; media.Mismatch when a
file is not as made. WAV, AU, AIFF and BMP are read by native/media.py."""
import re
import struct

from media import need


def lengths(frame, sample):
    return f"{frame},{sample}" if frame != sample else str(frame)


def rows(width, pixel):
    """A row first, then its pixel when that is wider than a byte."""
    return lengths(width * pixel, pixel) if pixel > 1 else str(width)


def caf(data, channels, bits):
    need(data[:4] == b"caff", "no caff magic")
    at, found = 8, {}
    while at + 12 <= len(data):
        kind, size = data[at:at + 4], struct.unpack_from(">q", data, at + 4)[0]
        found[kind] = (at + 12, size)
        if size < 0:
            break
        at += 12 + size
    desc = found[b"desc"][0]
    _, fmt, _, per_packet, _, got_channels, got_bits = struct.unpack_from(">d4sIIIII", data, desc)
    need(fmt == b"lpcm" and (got_channels, got_bits) == (channels, bits), f"{fmt} {got_channels}x{got_bits}")
    start, size = found[b"data"]
    offset = start + 4
    need(per_packet == channels * bits // 8 and (len(data) - offset) % per_packet == 0,
         f"{len(data) - offset} bytes of sound in packets of {per_packet}")
    return lengths(per_packet, bits // 8), offset


def w64(data, channels, bits):
    need(data[:4] == b"riff" and data[24:28] == b"wave", "no riff/wave GUIDs")
    at, found = 40, {}
    while at + 24 <= len(data):
        size = struct.unpack_from("<Q", data, at + 16)[0]
        found[data[at:at + 4]] = (at + 24, size - 24)
        at += size + -size % 8
    got_channels, _, _, block, got_bits = struct.unpack_from("<HIIHH", data, found[b"fmt "][0] + 2)
    need((got_channels, got_bits) == (channels, bits), f"{got_channels} channels of {got_bits} bits")
    offset, size = found[b"data"]
    need(block == channels * bits // 8 and size % block == 0 and offset + size <= len(data) <= offset + size + 7,
         f"{size} bytes of sound at {offset} in {len(data)}")
    return lengths(block, bits // 8), offset


def voc(data, channels, bits):
    need(data[:20] == b"Creative Voice File\x1a", "no VOC magic")
    at = struct.unpack_from("<H", data, 20)[0]
    need(data[at] == 9, f"first block of type {data[at]}")
    size = int.from_bytes(data[at + 1:at + 4], "little")
    _, got_bits, got_channels = struct.unpack_from("<IBB", data, at + 4)
    need((got_channels, got_bits) == (channels, bits), f"{got_channels} channels of {got_bits} bits")
    offset = at + 16
    frame = channels * bits // 8
    need((size - 12) % frame == 0 and len(data) == offset + size - 12 + 1 and data[-1] == 0,
         f"{size - 12} bytes of sound at {offset} in {len(data)}")
    return lengths(frame, bits // 8), offset


def ircam(data, channels, bits):
    need(data[:2] == b"\x64\xa3", "no IRCAM magic")
    # The third byte says the byte order: 1 and 3 little-endian, 2 and 4 big.
    order = "<" if data[2] in (1, 3) else ">"
    rate, got_channels, encoding = struct.unpack_from(order + "fII", data, 4)
    need(got_channels == channels and 4000 <= rate <= 200000 and encoding & 0xFF == bits // 8,
         f"{got_channels} channels at {rate}, encoding {encoding:#x}")
    frame = channels * bits // 8
    need((len(data) - 1024) % frame == 0, f"{len(data) - 1024} bytes of sound")
    return lengths(frame, bits // 8), 1024


def nist(data, channels, bits):
    need(data[:8] == b"NIST_1A\n", "no NIST_1A")
    head = data[:1024].decode("latin1")
    offset = int(head.split("\n")[1])
    item = {m.group(1): int(m.group(2)) for m in re.finditer(r"(\w+) -i (\d+)", head)}
    need((item["channel_count"], item["sample_n_bytes"] * 8) == (channels, bits), f"{item}")
    frame = channels * bits // 8
    need(len(data) == offset + item["sample_count"] * frame, f"{len(data)} bytes, {item['sample_count']} frames")
    return lengths(frame, bits // 8), offset


def tga(data, width, height, pixel):
    id_length, map_type, kind = data[0], data[1], data[2]
    map_length, map_bits = struct.unpack_from("<H", data, 5)[0], data[7]
    w, h, depth = *struct.unpack_from("<HH", data, 12), data[16]
    need(kind in (2, 3) and map_type == 0 and (w, h, depth) == (width, height, 8 * pixel), f"{kind} {w}x{h}x{depth}")
    offset = 18 + id_length + map_length * map_bits // 8
    footer = 26 if data[-18:] == b"TRUEVISION-XFILE.\0" else 0
    need(len(data) == offset + width * height * pixel + footer, f"{len(data)} bytes")
    return rows(width, pixel), offset


def pnm(data, width, height, pixel):
    match = re.match(rb"P([56])\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    need(match and (int(match.group(2)), int(match.group(3))) == (width, height), "no PNM header of that size")
    offset = match.end()
    need(len(data) == offset + width * height * pixel, f"{len(data)} bytes")
    return rows(width, pixel), offset


def sgi(data, width, height, channels):
    magic, storage, bpc, _, x, y, z = struct.unpack_from(">hBBHHHH", data)
    need((magic, storage, bpc, x, y, z) == (474, 0, 1, width, height, channels), f"SGI {x}x{y}x{z} storage {storage}")
    need(len(data) == 512 + x * y * z, f"{len(data)} bytes")
    return str(x), 512


def im(data, width, height, channels):
    need(data[511] == 0x1A and f"Image size (x*y): {width}*{height}".encode() in data[:512], "no IM header")
    need(len(data) == 512 + width * height * channels, f"{len(data)} bytes")
    return str(width * channels), 512


def sqlite(data, said_page_size):
    need(data[:16] == b"SQLite format 3\0", "no SQLite header")
    page = struct.unpack_from(">H", data, 16)[0]
    page = 65536 if page == 1 else page
    need(page == said_page_size and len(data) % page == 0 and len(data) // page >= 2,
         f"page {page}, PRAGMA {said_page_size}, {len(data)} bytes")
    return str(page), 0
