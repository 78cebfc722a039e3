"""The record length and offset of the length set's files, read from each
file's own header or lines; Mismatch when the file is not as made."""
import struct
import zlib


class Mismatch(Exception):
    pass


def need(condition, reason):
    if not condition:
        raise Mismatch(reason)


def bmp(data):
    need(data[:2] == b"BM", "no BMP signature")
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    need(compression in (0, 3), f"compression {compression}")
    row = (width * bits + 31) // 32 * 4
    need(len(data) == offset + row * abs(height), f"{len(data)} bytes, not {offset} + {row} x {abs(height)}")
    return (f"{row},{bits // 8}" if bits >= 16 else str(row)), offset


def raw(data, width, height, pixel):
    need(len(data) == width * height * pixel, f"{len(data)} bytes, not {width}x{height}x{pixel}")
    return f"{width * pixel},{pixel}", 0


def chunks(data, start, order):
    at = start
    while at + 8 <= len(data):
        cid, size = data[at:at + 4], struct.unpack_from(order + "I", data, at + 4)[0]
        yield cid, at + 8, size
        at += 8 + size + (size & 1)


def audio(data, container, channels, bits):
    if container == "WAVE":
        need(data[:4] == b"RIFF" and data[8:12] == b"WAVE", "no RIFF WAVE")
        found = {cid: (at, size) for cid, at, size in chunks(data, 12, "<")}
        fmt = found[b"fmt "][0]
        got_channels, _, _, _, got_bits = struct.unpack_from("<HIIHH", data, fmt + 2)
        offset, size = found[b"data"]
    elif container == "AU":
        need(data[:4] == b".snd", "no AU magic")
        offset, size, encoding, _, got_channels = struct.unpack_from(">IIIII", data, 4)
        got_bits = {2: 8, 3: 16, 4: 24, 5: 32}[encoding]
    else:
        need(data[:4] == b"FORM" and data[8:12] == b"AIFF", "no AIFF FORM")
        found = {cid: (at, size) for cid, at, size in chunks(data, 12, ">")}
        got_channels, frames, got_bits = struct.unpack_from(">hIh", data, found[b"COMM"][0])
        at, size = found[b"SSND"]
        offset = at + 8 + struct.unpack_from(">I", data, at)[0]
        size -= 8
    need((got_channels, got_bits) == (channels, bits), f"{got_channels} channels of {got_bits} bits")
    frame, sample = channels * bits // 8, bits // 8
    need(size % frame == 0 and offset + size <= len(data) <= offset + size + 1,
         f"{size} bytes of sound at {offset} in {len(data)}")
    return (f"{frame},{sample}" if frame != sample else str(frame)), offset


def fixed_lines(data, skip, rows):
    lines = data.split(b"\n")
    need(lines[-1] == b"", "no newline at the end")
    lines = lines[:-1]
    offset = sum(len(line) + 1 for line in lines[:skip])
    body = lines[skip:]
    need(len(body) == rows, f"{len(body)} lines, not {rows}")
    widths = {len(line) for line in body}
    need(len(widths) == 1, f"lines of {sorted(widths)[:6]} bytes")
    return str(widths.pop() + 1), offset


def varying_lines(data):
    need(len({len(line) for line in data.split(b"\n")}) >= 8, "too few line lengths")
    return "-", "-"


def compressed(data):
    """A gzip, zlib or raw deflate stream that inflates to text."""
    wbits = 31 if data[:2] == b"\x1f\x8b" else 15 if data[0] & 0x0F == 8 and int.from_bytes(data[:2], "big") % 31 == 0 else -15
    try:
        text = zlib.decompress(data, wbits)
    except zlib.error as error:
        raise Mismatch(f"does not inflate: {error}") from None
    need(len(text) > len(data), "inflates to less than itself")
    return "-", "-"


def nearly_zero(data):
    need(0 < sum(b != 0 for b in data) <= 64, "not nearly all zero")
    return "-", "-"


def no_structure(data):
    need(len(set(data)) > 200 or len(data) < 2000 and len(set(data)) > 100, "too few byte values")
    return "-", "-"


def one_value(data):
    need(len(set(data)) == 1, "more than one byte value")
    return "-", "-"
