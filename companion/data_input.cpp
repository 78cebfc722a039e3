#include "companion/data_input.h"

#include <cerrno>
#include <cstring>

#include "companion/shell_quote.h"

namespace recpeek {

std::string input_title(const std::optional<std::string>& file_name) {
  return file_name ? shell_word(*file_name) : "standard input";
}

opened_input open_input(const std::optional<std::string>& file_name, std::FILE* standard_input) {
  opened_input input;
  if (!file_name) {
    input.stream = standard_input;
    return input;
  }
  input.file = open_data_file(file_name->c_str());
  if (!input.file)
    input.error = "cannot open " + input_title(file_name) + ": " + std::strerror(errno);
  input.stream = input.file.get();
  return input;
}

first_block read_first_block(std::FILE* stream, const std::optional<std::string>& file_name) {
  first_block block;
  block.buffer.resize(LOAD_LIMIT);
  std::optional<std::size_t> size =
      read_input(stream, std::span<unsigned char, LOAD_LIMIT>(block.buffer.data(), LOAD_LIMIT));
  if (!size)
    block.error = "cannot read " + input_title(file_name) + ": " + std::strerror(errno);
  else
    block.size = *size;
  return block;
}

}  // namespace recpeek
