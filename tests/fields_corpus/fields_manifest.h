// The fields corpus's manifest: one file a line, tab-separated: file,
// record length, offset of the first record, kind, how it was made, and
// the true fields as a comma list of START:SIZE:TYPE:ROLE with the
// porcelain names (`0:4:u32le:counter,4:12:text:-`), tiling the record.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/field_layout.h"

namespace recpeek {

struct fields_corpus_entry {
  std::string file;
  field_layout truth;
  std::string kind;
  std::string made_by;
};

// Throws std::invalid_argument, saying which item, on a malformed list or
// one that does not tile a record of `length` bytes.
std::vector<field> parse_field_list(std::string_view text, std::size_t length);
std::string format_field_list(const std::vector<field>& fields);

// Throws std::runtime_error, naming the line, on a malformed manifest.
std::vector<fields_corpus_entry> read_fields_manifest(const std::filesystem::path& manifest);

// Where an entry's file is: in the `files/` folder beside the manifest when
// there is one, else beside the manifest.
std::filesystem::path fields_corpus_file(const std::filesystem::path& manifest,
                                         const fields_corpus_entry& entry);

// The bytes the inference is given from a file: its first 64000, as the
// programs read them. Throws std::runtime_error when it cannot be read.
std::vector<unsigned char> read_inference_input(const std::filesystem::path& file);

}  // namespace recpeek
