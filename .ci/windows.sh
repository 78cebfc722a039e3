#!/usr/bin/env bash
# The Windows programs: cross-built with mingw-w64, the unit tests run under
# wine through CTest, the portable archive checked, and sessions under wine
# compared screen by screen with the Unix build's.
set -euo pipefail
cd "$(dirname "$0")/.."

# A prefix of our own, and wine's services started first and detached: they
# would otherwise inherit CTest's output pipes, and CTest would wait for them
# to close. Test discovery runs the test program, so this comes before the
# build too.
WINEPREFIX=$(mktemp -d /tmp/recpeek-wine.XXXXXX)
export WINEPREFIX WINEDEBUG=-all
finish() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap finish EXIT
wineserver -p
wine wineboot.exe -i </dev/null >/dev/null 2>&1

# Configure, build, and the unit tests under wine (the preset bounds each
# test's time, as ctest --timeout does).
cmake --workflow --preset windows

# Each program needs only what every Windows has.
for program in build/windows/driver/recpeek.exe build/windows/driver/recpeek-length.exe \
  build/windows/driver/recpeek-fields.exe; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p' | sort -u)
  for dll in $dlls; do
    case ${dll,,} in
      kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | shell32.dll) ;;
      *)
        echo "windows: $program needs $dll, which Windows does not have" >&2
        exit 1
        ;;
    esac
  done
  echo "windows: $program needs $(tr '\n' ' ' <<<"$dlls")"
done

# The portable archive: the programs, the README and the licence.
cpack --preset windows >/dev/null
archive=$(ls build/windows/recpeek-*-windows-x86_64.zip)
contents=$(cmake -E tar tf "$archive" | sed 's|^[^/]*/||' | sort | tr '\n' ' ')
if [[ $contents != "README.md copyright.txt recpeek-fields.exe recpeek-length.exe recpeek.exe " ]]; then
  echo "windows: $archive holds: $contents" >&2
  exit 1
fi
echo "windows: $archive holds $contents"

# The Unix build to compare with: the test workflow's, or a release build.
unix_bin=build/test/driver
if [[ ! -x $unix_bin/recpeek || ! -x $unix_bin/recpeek-length ]]; then
  cmake --workflow --preset release
  unix_bin=build/release/driver
fi
tests/windows/wine_sessions.sh "$unix_bin" build/windows/driver
