#!/usr/bin/env python3
"""Writes inventory.dat: 200 fixed-length records of 24 bytes each.

Layout of a record (little-endian):
  0  u32  part number
  4  12s  name, padded with NUL bytes
  16 u16  quantity on hand
  18 u16  unit price in cents
  20 u8   bin row ('A'..'Z')
  21 u8   bin shelf (1..9)
  22 u16  record check: the sum of bytes 0..21, modulo 65536
"""
import struct
import sys

NAMES = [b"bolt", b"nut", b"washer", b"spring", b"gear", b"shaft", b"bearing",
         b"pulley", b"bracket", b"hinge", b"rivet", b"gasket"]


def record(i):
    body = struct.pack("<I12sHHBB", 10000 + 7 * i, NAMES[i % len(NAMES)] + b"-%03d" % i,
                       (i * 37) % 1000, 25 + (i * 113) % 5000, ord("A") + i % 26, 1 + i % 9)
    return body + struct.pack("<H", sum(body) % 65536)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "inventory.dat"
    with open(out, "wb") as f:
        for i in range(200):
            f.write(record(i))


if __name__ == "__main__":
    main()
