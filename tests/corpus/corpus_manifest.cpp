/*
 * Reads the tab-separated manifest of a test corpus into entries, finds the file an entry names,
 * and reads plain lists of names. Both readers skip empty lines and lines that start with #, and
 * throw when the file cannot be opened.
 */
#include "tests/corpus/corpus_manifest.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace recpeek {

namespace {

std::vector<std::string> split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  // Empty fields between separators are kept, so later columns hold their places, but an empty
  // last one is dropped: a line ending in a tab has no field after it.
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  return fields;
}

std::vector<int> parse_lengths(const std::string& text) {
  std::vector<int> lengths;
  if (text == "-") return lengths;
  std::string token;
  // The added comma ends the last number too: "80,132" gives 80 and 132. Any character that is not
  // a digit separates.
  for (char c : text + ",") {
    if (c >= '0' && c <= '9') {
      token += c;
    } else if (!token.empty()) {
      lengths.push_back(std::stoi(token));
      token.clear();
    }
  }
  return lengths;
}

}  // namespace

std::vector<corpus_entry> read_corpus_manifest(const std::filesystem::path& manifest) {
  std::ifstream in(manifest);
  if (!in) throw std::runtime_error("cannot read " + manifest.string());
  std::vector<corpus_entry> entries;
  std::string line;
  // Skipped lines are counted as well, so the number in the error matches the line in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const auto fields = split(line, '\t');
    if (fields.size() < 3) {
      throw std::runtime_error(manifest.string() + ":" + std::to_string(number) +
                               ": expected file, lengths and offset separated by tabs");
    }
    // Tested after the field count, so a heading needs three columns too.
    if (fields[0] == "file") continue;  // a heading line
    corpus_entry entry;
    entry.file = fields[0];
    entry.lengths = parse_lengths(fields[1]);
    // A dash stands for offset 0; other text that does not start with a number makes stoi throw.
    entry.offset = fields[2] == "-" ? 0 : std::stoi(fields[2]);
    if (fields.size() > 3) entry.kind = fields[3];
    if (fields.size() > 4) entry.made_by = fields[4];
    entries.push_back(entry);
  }
  return entries;
}

std::filesystem::path corpus_file(const std::filesystem::path& corpus, const corpus_entry& entry) {
  const auto folder = corpus / "files";
  // The files folder is used whenever it exists, without falling back to the corpus root for a
  // file it lacks.
  return std::filesystem::is_directory(folder) ? folder / entry.file : corpus / entry.file;
}

std::vector<std::string> read_name_list(const std::filesystem::path& list) {
  std::ifstream in(list);
  if (!in) throw std::runtime_error("cannot read " + list.string());
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != '#') names.push_back(line);
  }
  return names;
}

}  // namespace recpeek
