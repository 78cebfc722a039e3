#include "length/program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/unit/program_streams.h"

namespace recpeek {
namespace {

// Stand-ins for the ranking, so that what the program does with an answer
// is tested whatever the ranking finds.

// As many candidates as asked for, the best a 304-byte row after 54 bytes.
length_ranking rank_image_rows(std::span<const unsigned char> data, std::size_t count,
                               const ranking_options&) {
  length_ranking ranking{ranking_verdict::found, {}};
  const length_candidate known[] = {{304, 54, 0.9}, {152, 54, 0.5}, {608, 54, 0.4},
                                    {3, 54, 0.1},   {1, 0, 0.05},   {2, 0, 0.01}};
  // A candidate is given only if one record of it fits after its offset. With 2000 bytes the six
  // all fit, so the count decides: 5 leaves out the row of length 2.
  for (const length_candidate& c : known)
    if (ranking.candidates.size() < count && c.offset + c.length <= static_cast<int>(data.size()))
      ranking.candidates.push_back(c);
  return ranking;
}

// Shows what was loaded: one record as long as the data.
length_ranking rank_whole_input(std::span<const unsigned char> data, std::size_t,
                                const ranking_options&) {
  // The program words this verdict as an empty input and ends with status 1.
  if (data.empty()) return {ranking_verdict::too_little, {}};
  return {ranking_verdict::found, {{static_cast<int>(data.size()), 0, 1.0}}};
}

// Gives no byte value, so the program has to take the 0x51 and the 4 of its message from the data
// it loaded.
length_ranking rank_one_value(std::span<const unsigned char>, std::size_t, const ranking_options&) {
  return {ranking_verdict::one_value, {}};
}

// Ends a report with status 1; --help and --version run with it must still give 0, so they do not
// hang on the ranking.
length_ranking rank_nothing(std::span<const unsigned char>, std::size_t, const ranking_options&) {
  return {ranking_verdict::no_structure, {}};
}

// Ignores the count it is given, and is still held to it.
length_ranking rank_too_many(std::span<const unsigned char>, std::size_t, const ranking_options&) {
  // Called with a count of 1, this still gives three; only the first line, 8, may be printed.
  return {ranking_verdict::found, {{8, 0, 0.9}, {16, 0, 0.5}, {4, 0, 0.3}}};
}

length_ranking rank_beyond_the_viewer(std::span<const unsigned char>, std::size_t,
                                      const ranking_options&) {
  // The second candidate would fit the viewer's 32767, yet --view must refuse the best one and not
  // fall back to the next.
  return {ranking_verdict::found, {{40000, 0, 0.9}, {20000, 0, 0.5}}};
}

// Tells by its answer how long it was told the file is: the offset, or -1
// when it was not told.
length_ranking rank_told_file_size(std::span<const unsigned char>, std::size_t,
                                   const ranking_options& options) {
  // -1 cannot be a real size, so an untold size stays apart from a file of 0 bytes.
  const int size = options.file_size ? static_cast<int>(*options.file_size) : -1;
  return {ranking_verdict::found, {{1, size, 1.0}}};
}

// The read end of a pipe that holds ten bytes and is closed behind them:
// standard input that cannot seek and has no size.
std::FILE* pipe_of_ten_bytes() {
  int fds[2];
  if (pipe(fds) != 0) return nullptr;
  // Ten bytes fit in the pipe's buffer, so the write does not wait for a reader.
  const bool written = write(fds[1], "0123456789", 10) == 10;
  // The write end must be closed before anyone reads, or the reader would wait for more and never
  // see the end.
  close(fds[1]);
  if (!written) {
    close(fds[0]);
    return nullptr;
  }
  // The stream takes over the descriptor, so the caller's fclose closes the read end too.
  return fdopen(fds[0], "r");
}

// Gives each test a directory for input files and a record of the viewer's start, on top of the
// streams of program_streams.
class FinderProgram : public program_streams {
 protected:
  void SetUp() override {
    // Googletest calls only the overriding SetUp, so the base's must be called by hand.
    program_streams::SetUp();
    // The process id and the test's name keep tests that run side by side out of each other's
    // files.
    dir_ = ::testing::TempDir() + "recpeek_finder_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    mkdir(dir_.c_str(), 0700);
  }

  std::string write_file(const std::string& name, const std::string& bytes) {
    std::string path = dir_ + "/" + name;
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the path is handed out.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  int run(std::vector<const char*> arguments, ranking_function rank,
          const std::string& standard_input = "") {
    // 42 is a viewer status that the finder's own results, 0, 1 and 2, cannot be mistaken for: a
    // run that returns it has started the viewer and passed its status on.
    return run_finder(arguments, io_on(input_of(standard_input), rank, 42));
  }

  // Reads `in`, ranks with `rank`, and records the viewer it would start,
  // which ends with `viewer_status`.
  finder_io io_on(std::FILE* in, ranking_function rank, int viewer_status) {
    // Members not set here keep their defaults; tests set standard_output_closed and is_terminal
    // themselves afterwards.
    finder_io io;
    io.standard_input = in;
    io.standard_output = output_;
    io.standard_error = errors_;
    io.rank = rank;
    // The launcher holds a pointer to the fixture, so the finder_io must not outlive the test.
    io.launch_viewer = [this, viewer_status](const view_request& request) {
      launched_ = request;
      // The bytes are copied during the call, so that the test can compare them after run_finder
      // has returned.
      launched_data_.assign(request.data.begin(), request.data.end());
      return viewer_status;
    };
    return io;
  }

  std::string dir_;
  // Empty as long as no viewer was started. It lasts from run to run within a test, so a loop has
  // to reset it.
  std::optional<view_request> launched_;
  std::string launched_data_;
};

TEST_F(FinderProgram, PorcelainPrintsTheAskedNumberOfCandidates) {
  std::string path = write_file("image.bmp", std::string(2000, 'x'));
  EXPECT_EQ(run({"--porcelain", "-n", "2", path.c_str()}, rank_image_rows), 0);
  EXPECT_EQ(output(), "304\t54\t0.900\n152\t54\t0.500\n");
  EXPECT_EQ(errors(), "");
}

TEST_F(FinderProgram, DefaultsToFiveCandidatesForPeople) {
  std::string path = write_file("my image.bmp", std::string(2000, 'x'));
  EXPECT_EQ(run({path.c_str()}, rank_image_rows), 0);
  std::string text = output();
  // rfind with position 0 asks whether the text starts with this.
  EXPECT_EQ(text.rfind("length  offset  confidence\n   304      54       0.900  ####", 0), 0)
      << text;
  // The row of length 1 is the fifth candidate, and the blank line right after it shows that the
  // sixth was left out.
  EXPECT_NE(text.find("     1       0       0.050  ##\n\n"), std::string::npos) << "five rows";
  // tail counts bytes from 1, so offset 54 becomes +55. The space in the file's name is why the
  // path must come out quoted.
  EXPECT_NE(text.find("\n  tail -c +55 '" + path + "' | recpeek -304\n"), std::string::npos)
      << text;
}

TEST_F(FinderProgram, HoldsTheRankingToTheCount) {
  EXPECT_EQ(run({"--porcelain", "-n1"}, rank_too_many, "data"), 0);
  EXPECT_EQ(output(), "8\t0\t0.900\n");
}

TEST_F(FinderProgram, ReadsStandardInputWithoutANameOrWithDash) {
  for (std::vector<const char*> arguments :
       {std::vector<const char*>{"--porcelain"}, std::vector<const char*>{"--porcelain", "-"}}) {
    // A fresh stream for each run, or the second would be compared with both lines.
    std::fclose(output_);
    output_ = std::tmpfile();
    // The length 5 is given because the string holds a NUL, which would otherwise end it after
    // three bytes.
    EXPECT_EQ(run(arguments, rank_whole_input, std::string("\r\n\x1a\0z", 5)), 0);
    EXPECT_EQ(output(), "5\t0\t1.000\n") << "no byte is translated or ends the input";
  }
}

TEST_F(FinderProgram, RanksOnlyTheFirst64000Bytes) {
  std::string path = write_file("big.bin", std::string(70000, 'x'));
  EXPECT_EQ(run({"--porcelain", path.c_str()}, rank_whole_input), 0);
  EXPECT_EQ(output(), "64000\t0\t1.000\n");
}

// Past the first block a regular file's records may still run to its end,
// which the ranking is told of; a pipe's end is not known.
TEST_F(FinderProgram, TellsTheRankingTheSizeOfARegularFile) {
  std::string path = write_file("big.bin", std::string(70000, 'x'));
  EXPECT_EQ(run({"--porcelain", path.c_str()}, rank_told_file_size), 0);
  EXPECT_EQ(output(), "1\t70000\t1.000\n");
}

TEST_F(FinderProgram, TellsTheSizeFromWhereStandardInputStood) {
  std::FILE* file = std::tmpfile();
  std::fputs("skip-this|data", file);
  std::fflush(file);
  // Moves the descriptor itself, as a shell might leave it. The flush comes first so that the 14
  // bytes are in the file before the position changes. From position 10 there are 14 - 10 = 4
  // bytes left, the size expected below.
  ASSERT_EQ(lseek(fileno(file), 10, SEEK_SET), 10);
  EXPECT_EQ(
      run_finder(std::vector<const char*>{"--porcelain"}, io_on(file, rank_told_file_size, 0)), 0);
  std::fclose(file);
  EXPECT_EQ(output(), "1\t4\t1.000\n");
}

TEST_F(FinderProgram, TellsNoSizeOfAPipe) {
  std::FILE* pipe_in = pipe_of_ten_bytes();
  ASSERT_NE(pipe_in, nullptr);
  EXPECT_EQ(
      run_finder(std::vector<const char*>{"--porcelain"}, io_on(pipe_in, rank_told_file_size, 0)),
      0);
  std::fclose(pipe_in);
  EXPECT_EQ(output(), "1\t-1\t1.000\n");
}

struct failure_case {
  const char* name;
  std::vector<std::string> arguments;  // "DIR" stands for the test's directory
  ranking_function rank;
  std::string input;
  // 1 when the input was read but holds no records to report, 2 when the program could not do what
  // was asked.
  int status;
  std::string message;
};

TEST_F(FinderProgram, FailuresGiveAStatusAndOneLine) {
  std::string missing = dir_ + "/missing";
  const failure_case cases[] = {
      {"empty",
       {},
       rank_whole_input,
       "",
       1,
       "recpeek-length: the input is empty: there are no records to find\n"},
      {"one_value",
       {},
       rank_one_value,
       "QQQQ",
       1,
       "recpeek-length: every one of the 4 bytes is 0x51 ('Q'): there is no record structure\n"},
      {"no_structure",
       {},
       rank_nothing,
       "\x91\x22",
       1,
       "recpeek-length: no record structure found: the bytes look random or compressed\n"},
      {"missing_file",
       {"DIR/missing"},
       rank_whole_input,
       "",
       2,
       "recpeek-length: cannot open DIR/missing: No such file or directory\n"},
      {"directory",
       {"DIR"},
       rank_whole_input,
       "",
       2,
       "recpeek-length: cannot open DIR: Is a directory\n"},
      {"unreadable",
       {"/proc/self/mem"},
       rank_whole_input,
       "",
       2,
       "recpeek-length: cannot read /proc/self/mem: Input/output error\n"},
      {"bad_option",
       {"--bogus"},
       rank_whole_input,
       "",
       2,
       "recpeek-length: unknown option --bogus (see --help)\n"},
      {"view_too_long",
       {"--view"},
       rank_beyond_the_viewer,
       "data",
       2,
       "recpeek-length: the viewer cannot show records of 40000 bytes: its longest is 32767\n"},
  };
  for (const failure_case& c : cases) {
    // Only the error stream is renewed for each case. output_ is kept, so the check after the loop
    // covers the runs together.
    std::fclose(errors_);
    errors_ = std::tmpfile();
    std::vector<std::string> arguments;
    std::string expected = c.message;
    for (std::string argument : c.arguments) {
      if (argument.rfind("DIR", 0) == 0) argument.replace(0, 3, dir_);
      arguments.push_back(argument);
    }
    // The message may name the directory anywhere, so each DIR is replaced, while an argument is
    // changed only at its start.
    for (std::size_t at; (at = expected.find("DIR")) != std::string::npos;)
      expected.replace(at, 3, dir_);
    std::vector<const char*> pointers;
    // Pointers are taken only once arguments is complete: a vector that grows moves its strings,
    // and earlier pointers would dangle.
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    launched_.reset();
    EXPECT_EQ(run(pointers, c.rank, c.input), c.status) << c.name;
    EXPECT_EQ(errors(), expected) << c.name;
    EXPECT_FALSE(launched_) << c.name;
  }
  EXPECT_EQ(output(), "") << "nothing on standard output";
}

TEST_F(FinderProgram, HelpAndVersionGoToStandardOutput) {
  EXPECT_EQ(run({"--help", "--bogus"}, rank_nothing), 0);
  EXPECT_EQ(output().rfind("Usage: recpeek-length [-n COUNT]", 0), 0);
  std::fclose(output_);
  output_ = std::tmpfile();
  EXPECT_EQ(run({"--version"}, rank_nothing), 0);
  EXPECT_EQ(output(), std::string("recpeek-length ") + RECPEEK_VERSION + "\n");
  EXPECT_EQ(errors(), "");
}

TEST_F(FinderProgram, AFailedWriteIsNoReport) {
  // /dev/full opens like a file and fails each write for lack of space. So short a report sits in
  // the stream's buffer until it is flushed, so the program must flush and check before it claims
  // success.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::fclose(output_);
  output_ = full;
  EXPECT_EQ(run({"--porcelain"}, rank_whole_input, "data"), 2);
  EXPECT_EQ(errors(), "recpeek-length: cannot write the report: No space left on device\n");
}

// Closed at start, standard output is held by /dev/null, where a report
// would vanish; the viewer, which prints nothing here, starts as ever.
TEST_F(FinderProgram, AStandardOutputClosedAtStartTakesNoReport) {
  for (std::vector<const char*> arguments :
       {std::vector<const char*>{}, {"--porcelain"}, {"--help"}, {"--version"}}) {
    input_ = std::tmpfile();
    std::fputs("data", input_);
    std::rewind(input_);
    // A status of 42 here would mean that the viewer had been started instead of the report being
    // refused.
    finder_io io = io_on(input_, rank_whole_input, 42);
    io.standard_output_closed = true;
    EXPECT_EQ(run_finder(arguments, io), FINDER_TROUBLE);
    std::fclose(input_);
    input_ = nullptr;
  }
  EXPECT_EQ(output(), "");
  std::string expected;
  // errors_ is not renewed in the loop above, so it holds the same line once for each of the four
  // runs.
  for (int run = 0; run < 4; ++run)
    expected += "recpeek-length: cannot write the report: standard output is closed\n";
  EXPECT_EQ(errors(), expected);

  input_ = std::tmpfile();
  finder_io io = io_on(input_, rank_whole_input, 42);
  io.standard_output_closed = true;
  std::fputs("data", input_);
  std::rewind(input_);
  // With --view there is no report to lose, so the closed output does not matter and the viewer's
  // status comes back.
  EXPECT_EQ(run_finder(std::vector<const char*>{"--view"}, io), 42);
  EXPECT_TRUE(launched_);
}

TEST_F(FinderProgram, ViewHandsTheBestAndTheInputToTheLauncher) {
  std::string bytes(3000, 'x');
  std::string path = write_file("image.bmp", bytes);
  EXPECT_EQ(run({"--view", path.c_str()}, rank_image_rows), 42) << "the viewer's status";
  ASSERT_TRUE(launched_);
  EXPECT_EQ(launched_->best.length, 304);
  EXPECT_EQ(launched_->best.offset, 54);
  EXPECT_EQ(launched_->start, 0) << "a file can seek";
  EXPECT_EQ(launched_data_, bytes);
  EXPECT_EQ(output(), "");
}

// Standard input a terminal: refused unless named "-", before a byte of
// it is read, whatever the action.
TEST_F(FinderProgram, RefusesATerminalAsDataUnlessAskedWithDash) {
  const std::string refusal =
      "recpeek-length: will not read the data from a terminal: name a FILE, or - to type it all "
      "the same\n"
      "Usage: recpeek-length [-n COUNT] [--porcelain] [--view] [--help] [--version] [FILE | -]\n";
  std::string path = write_file("data.bin", "0123456789");
  // One command line on a terminal: whether it is refused, and the status it ends with.
  struct terminal_case {
    std::vector<const char*> arguments;
    int status;
    bool refused;
  };
  const terminal_case cases[] = {
      {{}, FINDER_TROUBLE, true},
      {{"--porcelain"}, FINDER_TROUBLE, true},
      {{"--view"}, FINDER_TROUBLE, true},
      {{"-"}, FINDER_FOUND, false},
      {{"--porcelain", "--", "-"}, FINDER_FOUND, false},
      {{path.c_str()}, FINDER_FOUND, false},
  };
  for (const terminal_case& c : cases) {
    std::FILE* typed = std::tmpfile();
    std::fputs("typed", typed);
    std::rewind(typed);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    finder_io io = io_on(typed, rank_whole_input, 0);
    io.standard_output = out;
    io.standard_error = err;
    // Says yes for any stream, so the row that names a file shows that a terminal on standard
    // input does not matter when it is not the source.
    io.is_terminal = [](std::FILE*) { return true; };
    EXPECT_EQ(run_finder(c.arguments, io), c.status) << c.arguments.size();
    EXPECT_EQ(text_of(err), c.refused ? refusal : "");
    if (c.refused) {
      EXPECT_EQ(text_of(out), "");
      // A position still at 0 shows that not one byte was taken before the refusal.
      EXPECT_EQ(std::ftell(typed), 0) << "read from the terminal";
    }
    std::fclose(typed);
    std::fclose(out);
    std::fclose(err);
  }
}

// A pipe has no position to go back to, so start stays empty, while the ten bytes are still loaded
// and ranked.
TEST_F(FinderProgram, ViewOfAPipeCannotSeek) {
  std::FILE* pipe_in = pipe_of_ten_bytes();
  ASSERT_NE(pipe_in, nullptr);
  finder_io io = io_on(pipe_in, rank_whole_input, 0);
  EXPECT_EQ(run_finder(std::vector<const char*>{"--view"}, io), 0);
  std::fclose(pipe_in);
  ASSERT_TRUE(launched_);
  EXPECT_EQ(launched_->start, std::nullopt);
  EXPECT_EQ(launched_->best.length, 10);
}

TEST_F(FinderProgram, ViewOfStandardInputStartsWhereItStood) {
  std::FILE* file = std::tmpfile();
  std::fputs("skip-this|data", file);
  std::fflush(file);
  ASSERT_EQ(lseek(fileno(file), 10, SEEK_SET), 10);
  finder_io io = io_on(file, rank_whole_input, 0);
  EXPECT_EQ(run_finder(std::vector<const char*>{"--view", "-"}, io), 0);
  std::fclose(file);
  ASSERT_TRUE(launched_);
  // The start is the position before the program read anything, counted from the beginning of the
  // file, not from where reading ended. The record of 4 bytes shows that the ten skipped ones were
  // not loaded.
  EXPECT_EQ(launched_->start, 10);
  EXPECT_EQ(launched_->best.length, 4);
}

}  // namespace
}  // namespace recpeek
