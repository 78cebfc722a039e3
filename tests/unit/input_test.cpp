/*
 * Checks how input is opened and read: names that cannot be opened, a file longer than LOAD_LIMIT,
 * and streams that open but fail on reading. A refused name gives a null handle and a failed read
 * gives std::nullopt, with the reason left in errno, so both error tests clear errno before each
 * call.
 */
#include "driver/input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

namespace recpeek {
namespace {

std::string temp_path(const std::string& name) {
  // The process id keeps test processes that run at the same time from sharing a file.
  return ::testing::TempDir() + "recpeek_input_" + std::to_string(getpid()) + "_" + name;
}

TEST(Input, UnopenableNamesSayWhyInErrno) {
  struct unopenable_case {
    std::string name;
    int error;
  };
  const unopenable_case cases[] = {
      {::testing::TempDir(), EISDIR},
      {temp_path("missing"), ENOENT},
      {"", ENOENT},
  };
  for (const unopenable_case& c : cases) {
    errno = 0;
    EXPECT_EQ(open_data_file(c.name.c_str()), nullptr) << c.name;
    EXPECT_EQ(errno, c.error) << c.name;
  }
}

TEST(Input, ReadsTheFirstLoadLimitBytesUntranslated) {
  std::string bytes(LOAD_LIMIT + 100, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  // CR LF and 0x1A are bytes a text-mode read could change, so they sit at the front.
  bytes.replace(0, 6, "\x41\x0d\x0a\x42\x1a\x43", 6);
  std::string path = temp_path("big.bin");
  // The temporary stream dies at the end of this statement, which flushes and closes the file
  // before it is read.
  std::ofstream(path, std::ios::binary) << bytes;

  file_handle file = open_data_file(path.c_str());
  ASSERT_NE(file, nullptr);
  std::vector<unsigned char> buffer(LOAD_LIMIT);
  ASSERT_EQ(read_input(file.get(), std::span<unsigned char, LOAD_LIMIT>(buffer.data(), LOAD_LIMIT)),
            std::size_t{LOAD_LIMIT});
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), bytes.substr(0, LOAD_LIMIT));
  unlink(path.c_str());
}

// Streams that open but cannot be read, as standard input can be handed
// over: nothing is taken as data.
TEST(Input, ReadErrorsGiveNothingAndSayWhyInErrno) {
  std::string written = temp_path("written.bin");
  struct unreadable_case {
    const char* what;
    std::string path;
    const char* mode;
    int error;
  };
  // Mode "wb" creates the file unlinked at the end. Reading /proc/self/mem starts at address 0,
  // which is not mapped, hence EIO.
  const unreadable_case cases[] = {
      {"directory", ::testing::TempDir(), "rb", EISDIR},
      {"write-only", written, "wb", EBADF},
      {"I/O error", "/proc/self/mem", "rb", EIO},
  };
  std::vector<unsigned char> buffer(LOAD_LIMIT);
  for (const unreadable_case& c : cases) {
    file_handle stream(std::fopen(c.path.c_str(), c.mode));
    ASSERT_NE(stream, nullptr) << c.what;
    errno = 0;
    EXPECT_EQ(
        read_input(stream.get(), std::span<unsigned char, LOAD_LIMIT>(buffer.data(), LOAD_LIMIT)),
        std::nullopt)
        << c.what;
    EXPECT_EQ(errno, c.error) << c.what;
  }
  unlink(written.c_str());
}

}  // namespace
}  // namespace recpeek
