// A directory of its own for one test, removed with everything in it when
// the test ends, however it ends.
#pragma once

#include <string>

namespace recpeek::e2e {

class temp_dir {
 public:
  temp_dir();
  ~temp_dir();
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;

  const std::string& path() const { return path_; }
  // The path of `name` inside the directory.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Writes `bytes` to `name` and returns its path.
  std::string write_file(const std::string& name, const std::string& bytes) const;
  // The whole of `name`; empty when it does not exist.
  std::string read_file(const std::string& name) const;
  std::string make_dir(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace recpeek::e2e
