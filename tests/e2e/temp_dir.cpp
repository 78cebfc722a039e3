/*
 * Makes a uniquely named directory under /tmp, builds paths inside it for small fixture files, and
 * deletes the whole tree on destruction.
 */
#include "tests/e2e/temp_dir.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace recpeek::e2e {

temp_dir::temp_dir() {
  // Under /tmp rather than a deep build tree: a tmux socket's path must
  // fit in a sockaddr_un.
  std::string pattern = "/tmp/recpeek-e2e-XXXXXX";
  // mkdtemp overwrites the X's in place, so it needs a writable, NUL-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = name.data();
}

temp_dir::~temp_dir() {
  // With an error_code, a failed removal is not thrown out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string temp_dir::write_file(const std::string& name, const std::string& bytes) const {
  std::string path = *this / name;
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  // A failed open also leaves the stream failed, so this one check covers both.
  if (!file) throw std::runtime_error("cannot write " + path);
  return path;
}

std::string temp_dir::read_file(const std::string& name) const {
  std::ifstream file(*this / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string temp_dir::make_dir(const std::string& name) const {
  std::string path = *this / name;
  // An existing name fails too, so a duplicate throws.
  if (mkdir(path.c_str(), 0700) != 0) throw std::runtime_error("cannot make " + path);
  return path;
}

}  // namespace recpeek::e2e
