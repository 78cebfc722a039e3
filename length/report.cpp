#include "length/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "length/view_command.h"
#include "viewer/view_state.h"

namespace recpeek {

namespace {

// Wide enough that a clear winner stands out from a close second.
constexpr int BAR_WIDTH = 40;

std::string confidence_text(double confidence) {
  char text[16];
  std::snprintf(text, sizeof text, "%.3f", std::clamp(confidence, 0.0, 1.0));
  return text;
}

std::string bar(double confidence) {
  auto width = static_cast<std::size_t>(std::lround(std::clamp(confidence, 0.0, 1.0) * BAR_WIDTH));
  return std::string(width, '#');
}

std::string table_row(const length_candidate& candidate) {
  char row[64];
  std::snprintf(row, sizeof row, "%6d  %6d  %10s  ", candidate.length, candidate.offset,
                confidence_text(candidate.confidence).c_str());
  std::string text = row + bar(candidate.confidence);
  text.erase(text.find_last_not_of(' ') + 1);
  return text + "\n";
}

std::string how_to_view(const length_candidate& best, const std::optional<std::string>& file_name) {
  std::optional<std::string> command = view_command(file_name, best);
  if (!command)
    return "The viewer cannot show records of " + std::to_string(best.length) +
           " bytes: its longest is " + std::to_string(MAX_RECORD_LENGTH) + ".\n";
  if (file_name) return "View it aligned with:\n  " + *command + "\n";
  return "View it aligned by piping the same data into:\n  " + *command + "\n";
}

}  // namespace

std::string porcelain_report(std::span<const length_candidate> candidates) {
  std::string text;
  for (const length_candidate& c : candidates)
    text += std::to_string(c.length) + "\t" + std::to_string(c.offset) + "\t" +
            confidence_text(c.confidence) + "\n";
  return text;
}

std::string human_report(std::span<const length_candidate> candidates,
                         const std::optional<std::string>& file_name) {
  std::string text = "length  offset  confidence\n";
  for (const length_candidate& c : candidates) text += table_row(c);
  text += "\n";
  if (candidates.front().confidence < weak_confidence)
    text += "The structure is weak: the best length is more likely wrong than right.\n";
  return text + how_to_view(candidates.front(), file_name);
}

std::string no_records_reason(ranking_verdict verdict, std::span<const unsigned char> data) {
  std::string size = std::to_string(data.size());
  switch (verdict) {
    case ranking_verdict::too_little:
      if (data.empty()) return "the input is empty: there are no records to find";
      return "too little data to find records in: " + size +
             (data.size() == 1 ? " byte" : " bytes");
    case ranking_verdict::one_value: {
      char value[32];
      unsigned byte = data.empty() ? 0 : data.front();
      if (byte >= 0x20 && byte < 0x7F)
        std::snprintf(value, sizeof value, "0x%02X ('%c')", byte, static_cast<char>(byte));
      else
        std::snprintf(value, sizeof value, "0x%02X", byte);
      return "every one of the " + size + " bytes is " + value + ": there is no record structure";
    }
    case ranking_verdict::varying_lines:
      return "no fixed-length records: the data is text whose lines vary in length";
    case ranking_verdict::mostly_zeros: {
      const auto zeros = std::count(data.begin(), data.end(), 0);
      return "no record structure found: " + std::to_string(zeros) + " of the " + size +
             " bytes are 0x00";
    }
    case ranking_verdict::irregular:
      return "no record structure found: nothing in the bytes repeats at a fixed length";
    case ranking_verdict::no_structure:
    case ranking_verdict::found:
      break;
  }
  return "no record structure found: the bytes look random or compressed";
}

}  // namespace recpeek
