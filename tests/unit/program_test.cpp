/*
 * Runs the whole program in-process against temporary files and a scripted terminal, then checks
 * its exit status, error text and last frame. A test queues keys in keys_, calls run(), and reads
 * the results from keys_ and error_text(); tests needing a special input stream fill a program_io
 * themselves. The queued keys have to end the viewer, since otherwise the backend ends the session
 * with a status of its own.
 */
#include "driver/program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "console/memory_backend.h"

namespace recpeek {
namespace {

std::string grid_row(const screen_grid& grid, int row) {
  std::string text;
  for (int c = 0; c < SCREEN_COLUMNS; ++c)
    text += static_cast<char>(grid[static_cast<unsigned>(row * SCREEN_COLUMNS + c)].ch);
  // For an all-blank row the search gives npos, and npos + 1 wraps to 0, which erases the whole
  // text.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time out of each other's files.
    dir_ = ::testing::TempDir() + "recpeek_program_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    mkdir(dir_.c_str(), 0700);
    // Short names keep the status line inside 80 columns.
    ASSERT_NE(getcwd(previous_dir_, sizeof previous_dir_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    errors_ = std::tmpfile();
  }
  void TearDown() override {
    // The working directory belongs to the whole process, so the next test would otherwise start
    // inside this one's directory.
    EXPECT_EQ(chdir(previous_dir_), 0);
    std::fclose(errors_);
    if (input_) std::fclose(input_);
  }

  std::string write_file(const std::string& name, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the program opens the file.
    std::ofstream(name, std::ios::binary) << bytes;
    return name;
  }

  int run(std::vector<const char*> arguments, const std::string& standard_input = "") {
    input_ = std::tmpfile();
    std::fwrite(standard_input.data(), 1, standard_input.size(), input_);
    // Moves back to the start, as the program would otherwise begin reading behind the bytes just
    // written.
    std::rewind(input_);
    program_io io;
    io.standard_input = input_;
    io.standard_error = errors_;
    // A null terminal is how the program learns that none could be opened.
    io.terminal = terminal_available_ ? &keys_ : nullptr;
    io.terminal_failure = terminal_failure_;
    // Without an override the default allocator of program_io stays in place.
    if (allocator_) io.allocate = allocator_;
    return run_program(arguments, io);
  }

  std::string error_text() {
    // The program wrote through this same stream, so it is rewound and everything since its
    // creation is read.
    std::rewind(errors_);
    std::string text;
    for (int ch; (ch = std::fgetc(errors_)) != EOF;) text += static_cast<char>(ch);
    return text;
  }

  std::string dir_;
  char previous_dir_[4096] = {};
  std::FILE* errors_ = nullptr;
  std::FILE* input_ = nullptr;
  memory_backend keys_;
  bool terminal_available_ = true;
  std::string terminal_failure_;
  data_allocator allocator_ = nullptr;
};

TEST_F(Program, QuitKeysEndWithStatusZero) {
  std::string path = write_file("d.bin", std::string(100, 'x'));
  // The braces give all three entries the type key_code, which the list needs to deduce its
  // element type.
  for (key_code quit : {key_code{'q'}, key_code{'Q'}, KEY_ESC}) {
    keys_.push_key(KEY_DOWN);
    keys_.push_key(quit);
    EXPECT_EQ(run({path.c_str()}), 0);
    // Tells a stop by the quit key from one where the keys simply ran out.
    EXPECT_FALSE(keys_.script_ran_out());
  }
}

TEST_F(Program, FirstFrameShowsStatusAndRecords) {
  std::string path = write_file("d.bin", std::string("\x41\x0d\x0a\x42\x1a\x43", 6));
  keys_.push_key('q');
  EXPECT_EQ(run({"-3", path.c_str()}), 0);
  const screen_grid& frame = keys_.last_frame();
  // Six bytes at length 3 make two records, at offsets 0 and 3; values below 10h are padded with a
  // blank, not a zero.
  EXPECT_EQ(grid_row(frame, 0), "   0: 41  D  A");
  EXPECT_EQ(grid_row(frame, 1), "   3: 42 1A 43");
  EXPECT_EQ(grid_row(frame, 24),
            path + " length: 3, offset: 0 \x1b \x18 \x19 \x1a  pgup pgdn home end enter space esc");
  EXPECT_EQ(keys_.last_scrolling(), (row_range{0, DATA_LINES - 1}))
      << "the records' rows scroll, the status row stays";
}

TEST_F(Program, StandardInputLoadsTheSameBytesAsAFile) {
  // No line-end translation and no stop at 1Ah: a binary viewer shows the
  // bytes that are there.
  std::string bytes("\x41\x0d\x0a\x42\x1a\x43", 6);
  keys_.push_key('q');
  EXPECT_EQ(run({"-3"}, bytes), 0);
  screen_grid piped = keys_.last_frame();
  EXPECT_EQ(grid_row(piped, 0), "   0: 41  D  A");
  EXPECT_EQ(grid_row(piped, 1), "   3: 42 1A 43");
  EXPECT_EQ(grid_row(piped, 24).substr(0, 28), "stdin length: 3, offset: 0 \x1b");
}

TEST_F(Program, ReadsFromARealPipe) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::string bytes("\x00\x0d\x0a\x1a\xff", 5);
  ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), 5);
  // The read end sees the end of the data only once the write end is closed; without this the
  // program would wait forever.
  close(fds[1]);
  std::FILE* pipe_in = fdopen(fds[0], "r");
  program_io io;
  io.standard_input = pipe_in;
  io.standard_error = errors_;
  io.terminal = &keys_;
  keys_.push_key('q');
  EXPECT_EQ(run_program(std::vector<const char*>{"-5"}, io), 0);
  std::fclose(pipe_in);
  EXPECT_EQ(grid_row(keys_.last_frame(), 0), "   0:  0  D  A 1A FF");
}

TEST_F(Program, OnlyTheFirst64000BytesAreLoaded) {
  std::string bytes(70000, '\0');
  // Each byte is the low byte of its record number at length 16: record 3999 is F9Fh and shows 9F.
  // With all 70000 bytes loaded the last record would be 4374, or 1116h, and show 16.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i / 16);
  std::string path = write_file("big.bin", bytes);
  keys_.push_key(KEY_END);
  keys_.push_key('q');
  EXPECT_EQ(run({path.c_str()}), 0);
  // 4000 records of 16: the last one, at F9F0, holds the bytes 63984..63999.
  EXPECT_EQ(grid_row(keys_.last_frame(), 23),
            "F9F0: 9F 9F 9F 9F 9F 9F 9F 9F 9F 9F 9F 9F 9F 9F 9F 9F");
}

TEST_F(Program, EmptyInputRuns) {
  std::string path = write_file("empty.bin", "");
  keys_.push_key('L');
  keys_.push_key('O');
  // With no data there is no further page, so a single space has to quit.
  keys_.push_key(KEY_SPACE);
  EXPECT_EQ(run({path.c_str()}), 0);
  EXPECT_EQ(grid_row(keys_.last_frame(), 0), "   0:");
  EXPECT_EQ(grid_row(keys_.last_frame(), 24).substr(0, 40).find("length: 16, offset: 0"),
            path.size() + 1);
}

TEST_F(Program, SpaceAndEnterPastTheLastPageQuit) {
  // 29 records on a page of 24 put the last top at 28 - 23 = 5. Five spaces move the top there one
  // record at a time, and the sixth goes past it.
  std::string path = write_file("d.bin", std::string(29 * 16, 'x'));
  for (int i = 0; i < 6; ++i) keys_.push_key(KEY_SPACE);
  EXPECT_EQ(run({path.c_str()}), 0);
  EXPECT_FALSE(keys_.script_ran_out()) << "the sixth space ends the loop";

  memory_backend& keys = keys_;
  keys.push_key(KEY_ENTER);
  keys.push_key(KEY_ENTER);
  EXPECT_EQ(run({path.c_str()}), 0);
  EXPECT_FALSE(keys.script_ran_out());
}

struct unopenable_case {
  const char* name;
  std::vector<const char*> arguments;
  const char* shown_name;
};

TEST_F(Program, FilesThatCannotBeOpenedAreReportedOnStandardError) {
  // Lies in the test's own directory, where nothing of that name is created.
  std::string missing = dir_ + "/missing";
  const unopenable_case cases[] = {
      {"missing", {missing.c_str()}, missing.c_str()},
      {"directory", {dir_.c_str()}, dir_.c_str()},
      {"zero_option", {"-0", missing.c_str()}, "-0"},
      {"lone_minus", {"-", missing.c_str()}, "-"},
      {"double_minus", {"--5", missing.c_str()}, "--5"},
      {"empty_name", {""}, ""},
  };
  for (const unopenable_case& c : cases) {
    // A new error file for each case, because error_text() returns all that was written so far.
    std::fclose(errors_);
    errors_ = std::tmpfile();
    if (input_) std::fclose(input_);
    input_ = nullptr;
    EXPECT_EQ(run(c.arguments), -1) << c.name;
    EXPECT_EQ(error_text(),
              std::string("recpeek: couldn't open ") + c.shown_name + " for read, aborting\n")
        << c.name;
    EXPECT_EQ(keys_.frames_presented(), 0u) << "the terminal is never touched: " << c.name;
    EXPECT_EQ(keys_.screen_saves() + keys_.screen_restores(), 0u) << c.name;
    EXPECT_FALSE(keys_.script_ran_out()) << "no key is read: " << c.name;
  }
}

TEST_F(Program, UnreadableStandardInputIsReportedBeforeAnyFrame) {
  // A directory can be opened here but not read, so the failure shows up only when the program
  // reads its input.
  std::FILE* directory = std::fopen(dir_.c_str(), "rb");
  ASSERT_NE(directory, nullptr);
  program_io io;
  io.standard_input = directory;
  io.standard_error = errors_;
  io.terminal = &keys_;
  keys_.push_key('q');
  EXPECT_EQ(run_program(std::vector<const char*>{"-8"}, io), -1);
  std::fclose(directory);
  EXPECT_EQ(error_text(), "recpeek: couldn't open stdin for read, aborting\n");
  EXPECT_EQ(keys_.frames_presented(), 0u);
}

TEST_F(Program, NoTerminalIsReportedAfterTheInputIsChecked) {
  terminal_available_ = false;
  // The input is readable, which leaves the terminal as the only thing to report.
  std::string path = write_file("d.bin", "abc");
  EXPECT_EQ(run({path.c_str()}), -1);
  EXPECT_EQ(error_text(), "recpeek: couldn't open the terminal, aborting\n");
}

TEST_F(Program, NoTerminalIsReportedWithTheReason) {
  terminal_available_ = false;
  terminal_failure_ = "TERM is not set";
  std::string path = write_file("d.bin", "abc");
  EXPECT_EQ(run({path.c_str()}), -1);
  EXPECT_EQ(error_text(), "recpeek: couldn't open the terminal (TERM is not set), aborting\n");
}

TEST_F(Program, AHostileTerminalTypeInTheReasonIsEscaped) {
  terminal_available_ = false;
  // The reason must go through the same octal escaping as file names: ESC becomes \033 and BEL
  // \007.
  terminal_failure_ = "no terminfo entry for \033]2;owned\a";
  std::string path = write_file("d.bin", "abc");
  EXPECT_EQ(run({path.c_str()}), -1);
  EXPECT_EQ(error_text(),
            "recpeek: couldn't open the terminal (no terminfo entry for \\033]2;owned\\007), "
            "aborting\n");
}

TEST_F(Program, NoMemoryEndsWithStatusOneAndNoFrame) {
  // An empty pointer stands for a failed allocation. The queued q would end a viewer that ran
  // anyway with status 0 instead of 1.
  allocator_ = []() { return std::unique_ptr<unsigned char[]>(); };
  std::string path = write_file("d.bin", "abc");
  keys_.push_key('q');
  EXPECT_EQ(run({path.c_str()}), 1);
  EXPECT_EQ(keys_.frames_presented(), 0u);
  EXPECT_EQ(keys_.screen_restores(), 0u);
  EXPECT_EQ(error_text(), "");
}

// The user's screen is kept before the first frame and given back once the
// viewer ends, however it ends.
TEST_F(Program, TheUsersScreenIsSavedFirstAndRestoredLast) {
  struct ending {
    const char* name;
    std::vector<key_code> keys;
    int status;
  };
  const ending endings[] = {
      {"q", {'q'}, 0},
      {"space past the end", {KEY_SPACE}, 0},
      {"session ended", {}, 77},
  };
  std::string path = write_file("d.bin", "abc");
  for (const ending& e : endings) {
    // A new backend resets the save, restore and frame counts; the end status has to be set again
    // after it.
    keys_ = memory_backend();
    keys_.end_with(77);
    if (input_) std::fclose(input_);
    input_ = nullptr;
    for (key_code key : e.keys) keys_.push_key(key);
    EXPECT_EQ(run({path.c_str()}), e.status) << e.name;
    EXPECT_EQ(keys_.screen_saves(), 1u) << e.name;
    EXPECT_TRUE(keys_.saved_before_frame()) << e.name;
    EXPECT_EQ(keys_.screen_restores(), 1u) << e.name;
  }
}

TEST_F(Program, AnEndedSessionGivesTheBackendsStatus) {
  // 77 differs from the program's own 0, 1 and -1, so it can only come from the backend.
  keys_.end_with(77);
  std::string path = write_file("d.bin", "abc");
  EXPECT_EQ(run({path.c_str()}), 77);
  EXPECT_TRUE(keys_.script_ran_out());
}

TEST_F(Program, RecordLengthBeyondTheDataShrinksStepByStep) {
  std::string path = write_file("d.bin", "0123456789");
  // With 10 bytes of data, L must leave 500 as it is and l then takes one off; had L counted, the
  // result would be 500, not 499.
  keys_.push_key('L');
  keys_.push_key('l');
  keys_.push_key('q');
  EXPECT_EQ(run({"-500", path.c_str()}), 0);
  EXPECT_NE(grid_row(keys_.last_frame(), 24).find("length: 499,"), std::string::npos);
}

}  // namespace
}  // namespace recpeek
