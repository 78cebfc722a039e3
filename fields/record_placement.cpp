/*
 * Settles where the records start and how long they are. Values given on the command line take
 * precedence, the ranking function fills in a missing length, and the result is then checked
 * against the data. Each refusal carries its reason as text.
 */
#include "fields/record_placement.h"

#include "companion/no_records.h"
#include "viewer/view_state.h"

namespace recpeek {

namespace {

std::string bytes(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

// The records are looked for in the first LOAD_LIMIT bytes only.
std::string data_read(std::span<const unsigned char> data) {
  if (data.size() == static_cast<std::size_t>(LOAD_LIMIT)) return "the first " + bytes(data.size());
  return "the input's " + bytes(data.size());
}

placement_answer no_whole_record(const record_placement& placement,
                                 std::span<const unsigned char> data) {
  return {std::nullopt, "no whole record of " + bytes(placement.length) + " from offset " +
                            std::to_string(placement.offset) + " within " + data_read(data)};
}

}  // namespace

placement_answer place_records(std::optional<std::size_t> length, std::optional<std::size_t> offset,
                               std::span<const unsigned char> data,
                               std::optional<std::size_t> file_size, length_ranking_function rank) {
  // Comes first, so that empty input is refused even when length and offset are both given.
  if (data.empty()) return {std::nullopt, no_records_reason(ranking_verdict::too_little, data)};
  record_placement placement{length.value_or(0), offset.value_or(0)};
  if (!length) {
    // An offset equal to the size is refused too, as no byte would be left to rank.
    if (placement.offset >= data.size())
      return {std::nullopt, "offset " + std::to_string(placement.offset) + " is beyond " +
                                data_read(data) + ": there are no records after it"};
    std::span<const unsigned char> records = data.subspan(placement.offset);
    ranking_options options;
    // The ranking sees only the data from the offset on, so the size must shrink with it: 1000
    // bytes and offset 100 give 900. The comparison keeps the unsigned subtraction from wrapping.
    if (file_size && *file_size > placement.offset)
      options.file_size = *file_size - placement.offset;
    length_ranking ranking = rank(records, 1, options);
    if (ranking.verdict != ranking_verdict::found || ranking.candidates.empty())
      return {std::nullopt, no_records_reason(ranking.verdict, records)};
    const length_candidate& best = ranking.candidates.front();
    placement.length = static_cast<std::size_t>(best.length);
    // An offset that was given stands, whatever offset the ranking answers.
    if (!offset) placement.offset = static_cast<std::size_t>(best.offset);
  }
  // Offset 10 and length 16 need 26 bytes, so 25 are refused and 26 will do.
  if (placement.length == 0 || placement.offset + placement.length > data.size())
    return no_whole_record(placement, data);
  return {placement, ""};
}

}  // namespace recpeek
