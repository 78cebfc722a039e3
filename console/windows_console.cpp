#include "console/windows_console.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/windows_cells.h"
#include "console/windows_keys.h"

namespace recpeek {
namespace {

static_assert(CONSOLE_RIGHT_ALT == RIGHT_ALT_PRESSED && CONSOLE_LEFT_ALT == LEFT_ALT_PRESSED &&
              CONSOLE_RIGHT_CTRL == RIGHT_CTRL_PRESSED && CONSOLE_LEFT_CTRL == LEFT_CTRL_PRESSED &&
              CONSOLE_SHIFT == SHIFT_PRESSED && CONSOLE_NUM_LOCK == NUMLOCK_ON &&
              CONSOLE_ENHANCED_KEY == ENHANCED_KEY);
static_assert(VK_CODE_ESCAPE == VK_ESCAPE && VK_CODE_PRIOR == VK_PRIOR && VK_CODE_HOME == VK_HOME &&
              VK_CODE_DOWN == VK_DOWN && VK_CODE_DELETE == VK_DELETE && VK_CODE_MENU == VK_MENU &&
              VK_CODE_F1 == VK_F1 && VK_CODE_F12 == VK_F12);
static_assert(sizeof(console_cell) == sizeof(CHAR_INFO));

// A key held down long enough repeats; more repeats than this in one event
// would only queue up work the user did not wait for.
constexpr WORD MAX_REPEAT = 64;

struct ctrl_target {
  HANDLE end_event;
  std::atomic<int>* status;
};

// A console control handler is called with nothing but the event, on a
// thread of its own, so the session it must end is found here. The mutex
// keeps the session from going away while the handler signals it.
std::mutex ctrl_mutex;
ctrl_target ctrl_session{nullptr, nullptr};

BOOL WINAPI on_console_event(DWORD event) {
  const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
  {
    std::lock_guard lock(ctrl_mutex);
    if (ctrl_session.status == nullptr) return FALSE;
    int none = 0;
    ctrl_session.status->compare_exchange_strong(
        none, interrupt ? STATUS_CONSOLE_INTERRUPTED : STATUS_CONSOLE_GONE);
    SetEvent(ctrl_session.end_event);
  }
  // The process is ended as soon as the handler returns from a close,
  // log-off or shut-down event; waiting here lets the viewer's thread give
  // the console back and exit with its own status first.
  if (!interrupt) Sleep(INFINITE);
  return TRUE;
}

std::string windows_error(const char* what) {
  return std::string(what) + ", Windows error " + std::to_string(GetLastError());
}

HANDLE open_console_file(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

// Shrinks the window first where it is larger: a buffer cannot be smaller
// than its window. A window that cannot grow to 80 x 25 shows part of the
// buffer, as a small terminal shows part of the screen.
void size_buffer(HANDLE buffer) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(buffer, &info)) {
    const int width = info.srWindow.Right - info.srWindow.Left + 1;
    const int height = info.srWindow.Bottom - info.srWindow.Top + 1;
    SMALL_RECT window{0, 0, static_cast<SHORT>(std::min(width, SCREEN_COLUMNS) - 1),
                      static_cast<SHORT>(std::min(height, SCREEN_ROWS) - 1)};
    SetConsoleWindowInfo(buffer, TRUE, &window);
  }
  SetConsoleScreenBufferSize(buffer, COORD{SCREEN_COLUMNS, SCREEN_ROWS});
  SMALL_RECT full{0, 0, SCREEN_COLUMNS - 1, SCREEN_ROWS - 1};
  SetConsoleWindowInfo(buffer, TRUE, &full);
}

}  // namespace

struct windows_console_backend::impl {
  HANDLE input;
  HANDLE original_screen;  // the buffer that was active when we started
  HANDLE screen;
  HANDLE end_event;
  std::atomic<int> status{0};

  bool taken_over = false;
  DWORD saved_input_mode = 0;
  screen_grid shown{};
  bool have_shown = false;
  std::deque<key_code> pending;

  impl(HANDLE in, HANDLE original, HANDLE own, HANDLE event)
      : input(in), original_screen(original), screen(own), end_event(event) {}

  ~impl() {
    CloseHandle(end_event);
    CloseHandle(screen);
    CloseHandle(original_screen);
    CloseHandle(input);
  }

  void take_over() {
    if (taken_over || status != 0) return;
    if (!GetConsoleMode(input, &saved_input_mode)) {
      end(STATUS_CONSOLE_GONE);
      return;
    }
    {
      std::lock_guard lock(ctrl_mutex);
      ctrl_session = {end_event, &status};
    }
    SetConsoleCtrlHandler(on_console_event, TRUE);
    // Keys one at a time and unechoed, no mouse or window events; Ctrl-C
    // still reaches the handler rather than the input.
    SetConsoleMode(input, ENABLE_PROCESSED_INPUT);
    size_buffer(screen);
    CONSOLE_CURSOR_INFO cursor{};
    if (GetConsoleCursorInfo(screen, &cursor)) {
      cursor.bVisible = FALSE;
      SetConsoleCursorInfo(screen, &cursor);
    }
    SetConsoleActiveScreenBuffer(screen);
    taken_over = true;
  }

  void give_back() {
    if (!taken_over) return;
    taken_over = false;
    SetConsoleActiveScreenBuffer(original_screen);
    SetConsoleMode(input, saved_input_mode);
    SetConsoleCtrlHandler(on_console_event, FALSE);
    std::lock_guard lock(ctrl_mutex);
    ctrl_session = {nullptr, nullptr};
  }

  void end(int exit_status) {
    int none = 0;
    status.compare_exchange_strong(none, exit_status);
  }

  void write_rows(const screen_grid& grid) {
    std::vector<row_run> runs =
        have_shown ? changed_rows(shown, grid) : std::vector<row_run>{{0, SCREEN_ROWS}};
    std::vector<CHAR_INFO> cells;
    for (const row_run& run : runs) {
      cells.resize(static_cast<std::size_t>(run.count * SCREEN_COLUMNS));
      for (int r = 0; r < run.count; ++r) {
        const console_row row = console_cells(grid, run.first + r);
        for (int c = 0; c < SCREEN_COLUMNS; ++c) {
          CHAR_INFO& out = cells[static_cast<std::size_t>(r * SCREEN_COLUMNS + c)];
          out.Char.UnicodeChar = static_cast<WCHAR>(row[static_cast<unsigned>(c)].character);
          out.Attributes = row[static_cast<unsigned>(c)].attributes;
        }
      }
      SMALL_RECT region{0, static_cast<SHORT>(run.first), SCREEN_COLUMNS - 1,
                        static_cast<SHORT>(run.first + run.count - 1)};
      WriteConsoleOutputW(screen, cells.data(),
                          COORD{SCREEN_COLUMNS, static_cast<SHORT>(run.count)}, COORD{0, 0},
                          &region);
    }
    shown = grid;
    have_shown = true;
  }

  // False when the console can no longer be read.
  bool read_events() {
    HANDLE handles[] = {end_event, input};
    DWORD woken = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
    if (woken == WAIT_OBJECT_0) return true;
    if (woken != WAIT_OBJECT_0 + 1) return false;
    INPUT_RECORD records[64];
    DWORD got = 0;
    if (!ReadConsoleInputW(input, records, 64, &got)) return false;
    for (DWORD i = 0; i < got; ++i) {
      if (records[i].EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
      key_code code =
          windows_key({key.bKeyDown != FALSE, key.wVirtualKeyCode, key.wVirtualScanCode,
                       static_cast<char16_t>(key.uChar.UnicodeChar), key.dwControlKeyState});
      if (code == NO_KEY) continue;
      const WORD repeat = std::clamp<WORD>(key.wRepeatCount, 1, MAX_REPEAT);
      pending.insert(pending.end(), repeat, code);
    }
    return true;
  }

  key_code next_key() {
    for (;;) {
      if (status != 0) return SESSION_ENDED;
      if (!pending.empty()) {
        key_code key = pending.front();
        pending.pop_front();
        return key;
      }
      if (!read_events()) {
        end(STATUS_CONSOLE_GONE);
        return SESSION_ENDED;
      }
    }
  }
};

std::unique_ptr<windows_console_backend> windows_console_backend::open(std::string& why_not) {
  // The console itself, not standard input and output: the data may come
  // through a pipe and messages may go to a file.
  HANDLE input = open_console_file(L"CONIN$");
  if (input == INVALID_HANDLE_VALUE) {
    why_not = "the process has no console";
    return nullptr;
  }
  HANDLE original = open_console_file(L"CONOUT$");
  DWORD mode = 0;
  if (original == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) {
    why_not = windows_error("the console cannot be used");
    if (original != INVALID_HANDLE_VALUE) CloseHandle(original);
    CloseHandle(input);
    return nullptr;
  }
  HANDLE own =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (own == INVALID_HANDLE_VALUE || event == nullptr) {
    why_not = windows_error("no screen buffer of its own");
    if (event != nullptr) CloseHandle(event);
    if (own != INVALID_HANDLE_VALUE) CloseHandle(own);
    CloseHandle(original);
    CloseHandle(input);
    return nullptr;
  }
  auto self = std::make_unique<impl>(input, original, own, event);
  return std::unique_ptr<windows_console_backend>(new windows_console_backend(std::move(self)));
}

windows_console_backend::windows_console_backend(std::unique_ptr<impl> self)
    : self_(std::move(self)) {}

windows_console_backend::~windows_console_backend() {
  release();
}

void windows_console_backend::present(const screen_grid& grid, row_range /*scrolling*/) {
  self_->take_over();
  if (self_->taken_over) self_->write_rows(grid);
}

key_code windows_console_backend::wait_key() {
  self_->take_over();
  return self_->next_key();
}

int windows_console_backend::end_status() const {
  return self_->status;
}

void windows_console_backend::release() {
  self_->give_back();
}

}  // namespace recpeek
