// The standard streams of a companion program under test: temporary files
// for its input, output and errors, read back as text.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace recpeek {

class program_streams : public ::testing::Test {
 protected:
  void SetUp() override {
    output_ = std::tmpfile();
    errors_ = std::tmpfile();
  }
  void TearDown() override {
    std::fclose(output_);
    std::fclose(errors_);
    if (input_) std::fclose(input_);
  }

  // A fresh standard input holding `bytes`, read from its start.
  std::FILE* input_of(const std::string& bytes) {
    if (input_) std::fclose(input_);
    input_ = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), input_);
    std::rewind(input_);
    return input_;
  }

  static std::string text_of(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int ch; (ch = std::fgetc(file)) != EOF;) text += static_cast<char>(ch);
    return text;
  }
  std::string output() { return text_of(output_); }
  std::string errors() { return text_of(errors_); }

  std::FILE* input_ = nullptr;
  std::FILE* output_ = nullptr;
  std::FILE* errors_ = nullptr;
};

}  // namespace recpeek
