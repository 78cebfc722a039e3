/*
 * Writes a report and reports failure as text.
 */
#include "companion/report_output.h"

#include <cerrno>
#include <cstring>

namespace recpeek {

std::string write_report(const report_output& output, std::string_view text) {
  if (output.closed_at_start) return "standard output is closed";
  std::fwrite(text.data(), 1, text.size(), output.stream);
  // Buffered bytes may fail only at the flush; ferror also catches an earlier failed write.
  if (std::fflush(output.stream) != 0 || std::ferror(output.stream)) return std::strerror(errno);
  return "";
}

}  // namespace recpeek
