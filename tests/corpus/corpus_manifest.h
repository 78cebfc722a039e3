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

// Where an entry's file is: in the corpus's `files/` folder when it has
// one, else beside the manifest.
std::filesystem::path corpus_file(const std::filesystem::path& corpus, const corpus_entry& entry);

// Throws std::runtime_error, naming the line, on a malformed manifest.
std::vector<corpus_entry> read_corpus_manifest(const std::filesystem::path& manifest);

// A list of file names, one a line, `#` starting a comment line: the part
// of the corpus kept apart from development.
std::vector<std::string> read_name_list(const std::filesystem::path& list);

}  // namespace recpeek
