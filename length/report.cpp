/*
 * Formats ranked candidates as text, with both reports sharing one way of writing a confidence.
 * The report for people is a table, a warning when the best confidence is low, and advice on
 * opening the viewer; the one for scripts is bare tab-separated lines.
 */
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
  // Clamping to 0..1 keeps the text at five characters, such as 0.873, well inside the buffer.
  char text[16];
  std::snprintf(text, sizeof text, "%.3f", std::clamp(confidence, 0.0, 1.0));
  return text;
}

std::string bar(double confidence) {
  // Rounded to the nearest whole mark: 0.5 gives 20 of 40, while 0.01 gives 0.4 and so no mark at
  // all.
  auto width = static_cast<std::size_t>(std::lround(std::clamp(confidence, 0.0, 1.0) * BAR_WIDTH));
  return std::string(width, '#');
}

std::string table_row(const length_candidate& candidate) {
  char row[64];
  std::snprintf(row, sizeof row, "%6d  %6d  %10s  ", candidate.length, candidate.offset,
                confidence_text(candidate.confidence).c_str());
  std::string text = row + bar(candidate.confidence);
  // A row without a bar would end in the two spaces of the format; this strips them.
  text.erase(text.find_last_not_of(' ') + 1);
  return text + "\n";
}

std::string how_to_view(const length_candidate& best, const std::optional<std::string>& file_name,
                        const command_style& style) {
  if (!viewer_can_show(best))
    return "The viewer cannot show records of " + std::to_string(best.length) +
           " bytes: its longest is " + std::to_string(MAX_RECORD_LENGTH) + ".\n";
  std::optional<std::string> command = view_command(file_name, best, style);
  // Length was ruled out above, so none here means that the name or a program's path cannot be
  // quoted for the shell.
  if (!command)
    return "No command line here can name the file as it is: view it aligned with the\n"
           "--view option.\n";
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
                         const std::optional<std::string>& file_name, const command_style& style) {
  std::string text = "length  offset  confidence\n";
  for (const length_candidate& c : candidates) text += table_row(c);
  text += "\n";
  // front() is why the list must not be empty; the order is best first, so this tests the
  // strongest candidate.
  if (candidates.front().confidence < weak_confidence)
    text += "The structure is weak: the best length is more likely wrong than right.\n";
  return text + how_to_view(candidates.front(), file_name, style);
}

}  // namespace recpeek
