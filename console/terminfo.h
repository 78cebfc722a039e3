// The terminal's terminfo entry: what the frame writer, the key decoder and
// the session need from it, read once.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/frame_writer.h"
#include "console/key_decoder.h"

namespace recpeek {

// Removes terminfo's delay markers ("$<5>", "$<2*/>"): they are for tputs to
// turn into waits, and written as they stand they would show as text.
// Terminals of today need no delays.
std::string without_padding(const std::string& capability);

class terminfo_entry {
 public:
  // Reads the entry named by TERM for the terminal on `fd`, printing
  // nothing; empty when there is none or it cannot address the cursor, and
  // then `why_not`, when given, says which.
  static std::optional<terminfo_entry> load(int fd, std::string* why_not = nullptr);

  terminal_caps caps() const;
  // The keys' sequences with their PC key codes.
  std::vector<key_sequence> key_sequences() const;

  // Alternate screen, keypad sequences, hidden cursor.
  std::string enter_screen() const;
  // The reverse, leaving the user's own screen showing (or a clear one,
  // on a terminal without an alternate screen).
  std::string leave_screen() const;
  // The modes again, for a terminal someone else may have used meanwhile.
  std::string resume_screen() const;
  // The size the entry gives, for a terminal that does not report one.
  std::pair<int, int> default_size() const;

 private:
  terminfo_entry() = default;

  std::string cup_, csr_, hpa_, cuf_, indn_, rin_;
  std::string home_, cub1_, el_, clear_, ind_, ri_;
  std::string smcup_, rmcup_, smkx_, rmkx_, civis_, cnorm_;
  bool am_ = false;
  bool xenl_ = false;
  int lines_ = 0;
  int cols_ = 0;
  std::vector<key_sequence> keys_;
};

}  // namespace recpeek
