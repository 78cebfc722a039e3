// Where the records of a given length begin: the end of any header.
#pragma once

#include <cstddef>
#include <span>

namespace recpeek {

// Two bytes agree when they are at most this far apart round the byte
// circle (0: equal).
struct record_agreement {
  unsigned tolerance = 0;
  // The data is a whole file, not its first part: its records, if they run
  // to the end, end there.
  bool whole = true;
};

// The position of the first byte of the first whole record of `length`
// bytes. A header agrees with nothing a record length later (nor with the
// trend of its column, where values move smoothly from record to record),
// so the records are the stretch where agreement holds; its start is then
// moved to the exact byte where bytes begin to agree with their own columns
// in the records after them, preferring, among starts that fit as well, one
// from which the records tile the data to its end, unless the bytes the
// best start leaves over at the end plainly fit no record (a trailer).
// Whole records just before the start that fit their columns about as well
// as the records after it are records too.
std::size_t find_record_start(std::span<const unsigned char> data, std::size_t length,
                              const record_agreement& agreement);

}  // namespace recpeek
