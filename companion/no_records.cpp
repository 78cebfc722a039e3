/*
 * Turns a ranking's verdict into one sentence for the user, with the counts and the byte value
 * taken from the data itself.
 */
#include "companion/no_records.h"

#include <algorithm>
#include <cstdio>

namespace recpeek {

std::string no_records_reason(ranking_verdict verdict, std::span<const unsigned char> data) {
  std::string size = std::to_string(data.size());
  switch (verdict) {
    case ranking_verdict::too_little:
      if (data.empty()) return "the input is empty: there are no records to find";
      return "too little data to find records in: " + size +
             (data.size() == 1 ? " byte" : " bytes");
    case ranking_verdict::one_value: {
      char value[32];
      // front() on an empty span is undefined, so empty data reads as 0 here.
      unsigned byte = data.empty() ? 0 : data.front();
      // Only printable ASCII is also shown as a character: 0x41 gives "0x41 ('A')", while 0x0A
      // gives "0x0A" alone and cannot break the line.
      if (byte >= 0x20 && byte < 0x7F)
        std::snprintf(value, sizeof value, "0x%02X ('%c')", byte, static_cast<char>(byte));
      else
        std::snprintf(value, sizeof value, "0x%02X", byte);
      return "every one of the " + size + " bytes is " + value + ": there is no record structure";
    }
    case ranking_verdict::varying_lines:
      return "no fixed-length records: the data is text whose lines vary in length";
    case ranking_verdict::mostly_zeros: {
      // The verdict carries no count, so the zeros are counted again over the whole of `data`.
      const auto zeros = std::count(data.begin(), data.end(), 0);
      return "no record structure found: " + std::to_string(zeros) + " of the " + size +
             " bytes are 0x00";
    }
    case ranking_verdict::irregular:
      return "no record structure found: nothing in the bytes repeats at a fixed length";
    // These leave the switch for the last return, which also serves any value not listed.
    case ranking_verdict::no_structure:
    case ranking_verdict::found:
      break;
  }
  return "no record structure found: the bytes look random or compressed";
}

}  // namespace recpeek
