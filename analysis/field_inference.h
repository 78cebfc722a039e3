// Inferring the fields of fixed-length records from the bytes alone:
// a pure function from the data, the record length and the start offset
// to a field layout, with no I/O.
//
// The method is statistics over the columns of many records, with no rule
// keyed to a format, a magic number or a file name:
// - Each byte position of the record is a column (field_columns): how many
//   values it takes, its entropy against random bytes', how often and how
//   far it moves from one record to the next, its character classes.
// - Text is a run of columns of characters and NUL or space padding
//   (field_text), cut where strings restart after padding in many records,
//   where padding starts before a right-justified number (spaces before a
//   character that never changes are that number's own shape), where the
//   characters change from letters to digits or from a code of capitals
//   to a word of small letters, and where a date of eight
//   digits (year, month, day) starts and ends; never after spaces alone,
//   which are the padding of a right-justified number, but for the spaces
//   before a date. It keeps its own padding, but fewer than eight NULs at
//   its end are the padding before the next field; constant characters
//   right after a number's varying low bytes are that number's top, and a
//   byte of NULs and bytes above 0x7F at either end the sign of a small
//   number beside it.
// - Between texts, each position reads as the widest number that fits
//   (field_boundaries, field_numbers): a counter (a constant step, wrapping
//   at its width; one held in its last byte alone is read where it is
//   aligned; one stepping through dates is a time), a Unix time (seconds
//   1990-2040, or ms, us or ns in 64 bits; moving in more than one byte,
//   in its lowest or, for finer units scaled up from whole seconds, the
//   one above; out of line, one integer, or a clock whose top byte moves
//   slowest), a float whose values are of plausible size, whose high
//   mantissa varies (no byte of it staying between two that vary), whose
//   digits are not those of two narrower fields read as one (a double
//   widened from a narrower number, its low mantissa bytes zero, is one)
//   and, for a double, whose exponents keep to a few
//   binary orders of magnitude, an integer whose bytes grow less varied
//   towards its most significant end (the byte order is the direction of
//   that slope; bytes that only copy the sign count as its own), or an
//   aligned quantity whose top bytes are zero; else a run of constant
//   bytes; else one byte. The bytes below the top one of an integer span
//   nearly their whole range, unless they are codes of few values. A first
//   reading gives the byte order most numbers of the record have; in the
//   second, integers keep to it (counters and times aside), and a float of
//   the other order that overlaps one of that order at its exponent byte
//   loses. A float's exponent that reads as characters beside a text goes
//   back to the float.
// - Integers but times are as wide as the bytes that vary need: high bytes
//   constant in this file are answered as a constant beside a narrower
//   integer, in either byte order (field_widths; a time keeps four bytes
//   at least).
// - Flag words are joined whole where the bits of their bytes are set and
//   cleared independently (field_bits), and two bytes whose values pair up
//   in few ways are one number; four or more small bytes in a row, most
//   of them pairing up so with the one before (not samples of signals,
//   which take many values in small steps, nor small numbers that each
//   vary on their own), or bytes that take any value and jump about, are
//   one run of bytes; so are fields side by side, wider together than any
//   number, whose bytes change in lockstep (an identifier of few values).
// - An integer is signed where its values read signed lie round zero
//   (field_types); its role is counter, flags, enum or none (field_roles).
// Only the records are read: where other bytes follow a table (its
// strings, an index) the records end before the data does
// (analysis/record_extent.h). Records of zero bytes that end the data are
// left out, and only the first records are read when there are very many;
// where zero records were left out, a constant that is not zero is the top
// of the integer beside it (field_fill).
#pragma once

#include <cstddef>
#include <span>

#include "analysis/field_layout.h"

namespace recpeek {

// The fields of the records of `length` bytes that start at `offset` in
// `data`. The answer always tiles the record exactly (see field_layout);
// with fewer than one whole record it is one `bytes` field. The same bytes
// always give the same answer.
field_layout infer_fields(std::span<const unsigned char> data, std::size_t length,
                          std::size_t offset);

}  // namespace recpeek
