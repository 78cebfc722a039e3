// The exact byte where records of a known length begin, near a first guess.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace recpeek {

// Among the starts up to a little past `guess` (every earlier one
// included, and every one in the first few kilobytes), the one under which
// the data codes shortest: the bytes before it byte by byte, learning their
// own shares, at a fitted price a byte (a header); each byte from it on in
// its column, by the records after it (a few hundred, fewer for long
// records), as those records code best: by the data's shares, by its value
// among the column's, or by its change from the record after it; in a
// whole file the bytes after the last whole record byte by byte again (a
// trailer); and the header's length, named more cheaply where it is a
// multiple of 2, 4 or 8, as much as headers of the development set are
// (analysis/header_alignment.inc); and, where the size of the file is
// known, whether the records run to its end: the bytes a start leaves over
// there are named, none for free, any other count as one of `length`; and
// a header that ends with a newline names it as the last byte of a record
// where its column codes it shorter, as a line's newline is its own. A
// byte that fits the records after it costs little as a record, one that
// does not costs more than in a header: the start is the earliest byte from
// which the bytes fit the records that follow. Since each record is learnt
// from those after it, sound or pictures that change along the data are
// judged against their neighbours, not against the far end of the data.
// Gives `guess` back where too few records follow it to learn the columns.
// `file_size` is the size of the file whose first bytes `data` holds, where
// it is known: data.size() when the data is the whole file.
std::size_t refine_record_start(std::span<const unsigned char> data, std::size_t length,
                                std::size_t guess, std::optional<std::size_t> file_size);

}  // namespace recpeek
