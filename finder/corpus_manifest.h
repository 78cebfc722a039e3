// The corpus of real files the ranking is judged on: its manifest, one
// file a line (tab-separated: file, accepted lengths with the preferred
// first, start offset, kind, how it was made; `-` where a file has no
// record structure). Read by the table test and the benchmark.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace recpeek {

struct corpus_entry {
  std::string file;
  std::vector<int> lengths;  // empty: no structure to find
  int offset = 0;
  std::string kind;
  std::string made_by;
};

// Throws std::runtime_error, naming the line, on a malformed manifest.
std::vector<corpus_entry> read_corpus_manifest(const std::filesystem::path& manifest);

// The part of the corpus kept apart from development: every third entry in
// the manifest's order, a rule fixed before looking at any result.
bool is_held_out(std::size_t manifest_index);

}  // namespace recpeek
