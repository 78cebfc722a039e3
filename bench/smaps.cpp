/*
 * Reads a process's memory figures from /proc, either as totals or as private dirty kB per
 * mapping. Both readers go line by line and share one parser for the "Name: number" lines.
 */
#include "bench/smaps.h"

#include <fstream>
#include <sstream>

namespace recpeek::bench {

namespace {

std::string proc_file(pid_t pid, const char* name) {
  return "/proc/" + std::to_string(pid) + "/" + name;
}

// "Rss:    1234 kB" -> ("Rss", 1234); a mapping's header line gives nothing.
bool field(const std::string& line, std::string& name, long& kb) {
  std::istringstream in(line);
  std::string first;
  if (!(in >> first) || first.empty() || first.back() != ':') return false;
  name = first.substr(0, first.size() - 1);
  return static_cast<bool>(in >> kb);
}

std::string mapping_name(const std::string& header) {
  std::istringstream in(header);
  std::string range, permissions, offset, device, inode, path;
  in >> range >> permissions >> offset >> device >> inode >> path;
  // An anonymous mapping's header ends after the inode, which leaves path empty.
  if (path.empty()) return "[anon] " + permissions;
  if (path.front() == '[') return path;
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is kept.
  return path.substr(path.rfind('/') + 1) + " " + permissions;
}

}  // namespace

std::optional<memory_figures> read_smaps_rollup(pid_t pid) {
  std::ifstream in(proc_file(pid, "smaps_rollup"));
  if (!in) return std::nullopt;
  memory_figures figures;
  bool any = false;
  std::string line, name;
  long kb = 0;
  while (std::getline(in, line)) {
    if (!field(line, name, kb)) continue;
    any = true;
    if (name == "Rss") figures.rss_kb = kb;
    if (name == "Pss") figures.pss_kb = kb;
    if (name == "Private_Dirty") figures.private_dirty_kb = kb;
    if (name == "Private_Clean") figures.private_clean_kb = kb;
    if (name == "Shared_Clean") figures.shared_clean_kb = kb;
  }
  // A file that opened but held no figure gives none, not a set of zeros that would look measured.
  if (!any) return std::nullopt;
  return figures;
}

std::map<std::string, long> private_dirty_by_mapping(pid_t pid) {
  std::map<std::string, long> by_mapping;
  std::ifstream in(proc_file(pid, "smaps"));
  std::string line, name, current;
  long kb = 0;
  while (std::getline(in, line)) {
    std::string first = line.substr(0, line.find(' '));
    // A header starts with an address range, a figure line with a word ending in a colon. The
    // header's name stays in current for the figures below it, and mappings that share a name are
    // added up.
    if (!first.empty() && first.back() != ':') {
      current = mapping_name(line);
    } else if (field(line, name, kb) && name == "Private_Dirty" && kb > 0) {
      by_mapping[current] += kb;
    }
  }
  return by_mapping;
}

}  // namespace recpeek::bench
