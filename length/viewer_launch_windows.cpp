/*
 * Finds the viewer, gives it a standard input that starts at the first record, runs it and waits
 * for its exit status. Input on disk is handed over as a duplicated handle moved to the record;
 * other input goes through a pipe that this process fills once the child runs. The order of
 * creating, closing and writing handles matters, since a pipe end left open in the wrong process
 * would keep the other side waiting. The same search also decides how the printed command names
 * the programs.
 */
#include <io.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "companion/shell_quote.h"
#include "driver/windows_text.h"
#include "length/first_record_bytes.h"
#include "length/viewer_launch.h"

// Windows has no exec: the viewer runs as a child with the console to
// itself, its standard input set up at the first record, and its exit
// status is passed on.
namespace recpeek {

namespace {

// run_finder returns the launcher's status as its own, so this has the same value as
// FINDER_TROUBLE.
constexpr int LAUNCH_FAILED = 2;
constexpr const wchar_t* VIEWER_FILE = L"recpeek.exe";

int fail(std::FILE* error, const char* what) {
  std::fprintf(error, "recpeek-length: %s (Windows error %lu)\n", what, GetLastError());
  return LAUNCH_FAILED;
}

// Ctrl-C reaches every process on the console; the viewer ends on it with
// its own status, which this process is waiting to pass on.
BOOL WINAPI leave_interrupts_to_the_viewer(DWORD event) {
  // TRUE marks the event as handled, which keeps the default handler from ending this process.
  // Other events, such as closing the console, still reach that handler.
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

std::wstring directory_of(const std::wstring& file) {
  std::size_t slash = file.find_last_of(L"\\/");
  // The separator is kept so that a file name can be appended directly: C:\tools\a.exe gives
  // C:\tools\. A bare name gives an empty string.
  return slash == std::wstring::npos ? std::wstring() : file.substr(0, slash + 1);
}

bool is_file(const std::wstring& file) {
  DWORD attributes = GetFileAttributesW(file.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Beside this program first, then where Windows looks for programs.
std::wstring find_viewer_file(const viewer_places& places) {
  std::wstring own = directory_of(utf16_from_utf8(places.own_file.c_str()));
  if (!own.empty() && is_file(own + VIEWER_FILE)) return own + VIEWER_FILE;
  std::wstring found(MAX_PATH, L'\0');
  DWORD length = SearchPathW(nullptr, VIEWER_FILE, nullptr, static_cast<DWORD>(found.size()),
                             found.data(), nullptr);
  // SearchPathW returns 0 when it finds nothing and the size it needs when the buffer is too
  // small; both count as not found.
  if (length == 0 || length >= found.size()) return {};
  found.resize(length);
  return found;
}

// What cmd.exe runs for the bare name `name` from PATH; empty when nothing.
std::wstring on_path(const wchar_t* name) {
  // Room for the longest value an environment variable can have, 32767 characters and the
  // terminator.
  std::wstring path(32768, L'\0');
  DWORD length = GetEnvironmentVariableW(L"PATH", path.data(), static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) return {};
  path.resize(length);
  std::wstring found(MAX_PATH, L'\0');
  length = SearchPathW(path.c_str(), name, nullptr, static_cast<DWORD>(found.size()), found.data(),
                       nullptr);
  if (length == 0 || length >= found.size()) return {};
  found.resize(length);
  return found;
}

// One file under two names: the same volume and the same index on it.
bool same_file(const std::wstring& one, const std::wstring& other) {
  auto identity = [](const std::wstring& file, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE handle =
        CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    return known;
  };
  BY_HANDLE_FILE_INFORMATION first{};
  BY_HANDLE_FILE_INFORMATION second{};
  return identity(one, first) && identity(other, second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

// The bare name when PATH leads to `file`, else its path.
std::string as_typed(const std::wstring& file, const wchar_t* name) {
  // With no file known the bare name is still printed, so the command line has a program in it.
  if (file.empty()) return utf8_from_utf16(name);
  std::wstring found = on_path(name);
  if (!found.empty() && same_file(found, file)) return utf8_from_utf16(name);
  return utf8_from_utf16(file.c_str());
}

std::wstring own_file() {
  std::wstring own(32768, L'\0');
  DWORD length = GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size()));
  // A result equal to the buffer size means the path was cut; it is dropped, and the callers take
  // an empty string as unknown.
  own.resize(length < own.size() ? length : 0);
  return own;
}

HANDLE inheritable_copy(HANDLE handle) {
  HANDLE copy = nullptr;
  // TRUE makes the copy inheritable. It refers to the same open file as the original, so the two
  // share one file position.
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                       DUPLICATE_SAME_ACCESS))
    return nullptr;
  return copy;
}

bool write_all(HANDLE pipe, const std::vector<unsigned char>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    if (!WriteFile(pipe, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written,
                   nullptr) ||
        written == 0)
      return false;
    done += written;
  }
  return true;
}

}  // namespace

std::optional<long long> seekable_position(std::FILE* stream) {
  auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  // Pipes and consoles are not FILE_TYPE_DISK, so they give none and later take the pipe route.
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) return std::nullopt;
  long long position = _ftelli64(stream);
  if (position < 0) return std::nullopt;
  return position;
}

int launch_viewer(const view_request& request, const viewer_places& places, std::FILE* error) {
  std::wstring viewer = find_viewer_file(places);
  if (viewer.empty()) {
    std::fprintf(error,
                 "recpeek-length: cannot find the viewer, %s, beside this program or on PATH\n",
                 "recpeek.exe");
    return LAUNCH_FAILED;
  }

  // The child's standard input: the file itself at the first record, or a
  // pipe this process fills from there.
  HANDLE child_input = nullptr;
  HANDLE pipe_input = nullptr;
  if (request.start) {
    child_input =
        inheritable_copy(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(request.source))));
    LARGE_INTEGER at{};
    // The offset counts from where data began, not from the start of the file: a start of 100 and
    // an offset of 16 give 116.
    at.QuadPart = *request.start + request.best.offset;
    if (child_input == nullptr || !SetFilePointerEx(child_input, at, nullptr, FILE_BEGIN)) {
      if (child_input != nullptr) CloseHandle(child_input);
      return fail(error, "cannot hand the input to the viewer");
    }
  } else {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // Both ends are created inheritable, then the write end is taken back. A viewer that inherited
    // it would hold its own input open and not see the end of the data.
    if (!CreatePipe(&child_input, &pipe_input, &inherit, 0) ||
        !SetHandleInformation(pipe_input, HANDLE_FLAG_INHERIT, 0))
      return fail(error, "cannot hand the input to the viewer");
  }

  // The quotes keep a path with spaces one argument, as in "C:\my tools\recpeek.exe" -80.
  std::wstring command = L"\"" + viewer + L"\" -" + std::to_wstring(request.best.length);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_input;
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION child{};
  // Text still buffered here would otherwise come out after the viewer's own output.
  std::fflush(nullptr);
  // Installed before the child exists, so that there is no moment when Ctrl-C ends this process
  // and leaves the viewer running.
  SetConsoleCtrlHandler(leave_interrupts_to_the_viewer, TRUE);
  BOOL started = CreateProcessW(viewer.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                nullptr, &startup, &child);
  // The child has its own handle by now. Were this read end kept open, writing to a viewer that
  // has quit would block on a full pipe instead of failing.
  CloseHandle(child_input);
  if (!started) {
    if (pipe_input != nullptr) CloseHandle(pipe_input);
    std::fprintf(error, "recpeek-length: cannot start %s (Windows error %lu)\n",
                 shell_word(utf8_from_utf16(viewer.c_str())).c_str(), GetLastError());
    return LAUNCH_FAILED;
  }
  CloseHandle(child.hThread);
  // Filled only after the start, because a pipe with no reader would block this process once its
  // buffer was full.
  if (pipe_input != nullptr) {
    // A viewer that quits early closes its end; what it did not read is
    // not wanted.
    write_all(pipe_input, bytes_from_first_record(request));
    // Closing is what gives the viewer its end of input, so it has to come before the wait; a
    // viewer reading to the end would otherwise wait for us while we wait for it.
    CloseHandle(pipe_input);
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = LAUNCH_FAILED;
  GetExitCodeProcess(child.hProcess, &status);
  CloseHandle(child.hProcess);
  return static_cast<int>(status);
}

viewer_launcher system_viewer_launcher(const char* argv0, std::FILE* error) {
  // The PATH field stays empty because find_viewer_file leaves that search to SearchPathW.
  viewer_places places{utf8_from_utf16(own_file().c_str()), argv0 ? argv0 : "", ""};
  return [places, error](const view_request& request) {
    return launch_viewer(request, places, error);
  };
}

command_style system_command_style(const char*) {
  std::wstring own = own_file();
  viewer_places places{utf8_from_utf16(own.c_str()), "", ""};
  return command_style{command_shell::windows_cmd, as_typed(find_viewer_file(places), VIEWER_FILE),
                       as_typed(own, L"recpeek-length.exe")};
}

}  // namespace recpeek
