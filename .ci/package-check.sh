#!/usr/bin/env bash
# Builds the Debian package, installs it, checks that the installed program
# and manual page work, and removes it again.
# Usage: .ci/package-check.sh [BUILD_DIR]   (default: build/release)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-build/release}
[[ $build_dir = /* ]] || build_dir=$root/$build_dir

socket=pkgcheck
step=start
installed_by_us=false

say() { printf 'package-check: %s\n' "$*"; }
fail() {
  say "error: $*" >&2
  exit 1
}

finish() {
  local status=$?
  tmux -L "$socket" kill-server 2>/dev/null || true
  # Leave the machine as it was found, even after a failed check.
  if $installed_by_us && dpkg -s recpeek >/dev/null 2>&1; then
    as_root dpkg -r recpeek >/dev/null 2>&1 || true
  fi
  if ((status == 0)); then
    say "PASS: package built, installed, checked and removed"
  else
    say "FAIL at step '$step' (exit status $status)"
  fi
}
trap finish EXIT

# Runs a command with its output kept back unless it fails.
quietly() {
  local log
  log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    fail "failed: $*"
  fi
  rm -f "$log"
}

as_root() {
  if ((EUID == 0)); then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo -n "$@"
  else
    fail "must run as root to install packages"
  fi
}

step="tools"
missing=()
command -v dpkg-shlibdeps >/dev/null || missing+=(dpkg-dev)
command -v groff >/dev/null || missing+=(groff-base)
command -v man >/dev/null || missing+=(man-db)
command -v tmux >/dev/null || missing+=(tmux)
if ((${#missing[@]})); then
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  quietly as_root apt-get update
  quietly as_root apt-get install -y --no-install-recommends "${missing[@]}"
fi

step="build"
if [[ ! -f $build_dir/CMakeCache.txt ]]; then
  say "configuring $build_dir"
  quietly cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRECPEEK_TESTS=OFF
fi
quietly cmake --build "$build_dir" -j 8

step="package"
rm -f "$build_dir"/recpeek_*.deb
quietly cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$build_dir"
debs=("$build_dir"/recpeek_*.deb)
[[ -f ${debs[0]} ]] || fail "cpack made no recpeek_*.deb in $build_dir"
deb=${debs[0]}
say "built $(basename "$deb")"
dpkg-deb --field "$deb" Package | grep -qx recpeek || fail "package name is not recpeek"
dpkg-deb --field "$deb" Depends | grep -q libc6 || fail "Depends lists no libc6"

step="install"
if dpkg -s recpeek >/dev/null 2>&1; then
  say "recpeek is already installed; it will be replaced and then removed"
fi
installed_by_us=true
if ! as_root dpkg -i "$deb" >/dev/null; then
  say "dpkg -i left dependencies missing; fetching them"
  quietly as_root apt-get install -f -y
fi
dpkg -s recpeek | grep -qx 'Status: install ok installed' || fail "recpeek is not installed"
hash -r
[[ $(command -v recpeek) == /usr/bin/recpeek ]] ||
  fail "recpeek found at '$(command -v recpeek || true)', not /usr/bin/recpeek"

[[ $(command -v recpeek-length) == /usr/bin/recpeek-length ]] ||
  fail "recpeek-length found at '$(command -v recpeek-length || true)', not /usr/bin/recpeek-length"
[[ $(command -v recpeek-fields) == /usr/bin/recpeek-fields ]] ||
  fail "recpeek-fields found at '$(command -v recpeek-fields || true)', not /usr/bin/recpeek-fields"

step="files"
man_page=/usr/share/man/man1/recpeek.1.gz
length_man_page=/usr/share/man/man1/recpeek-length.1.gz
fields_man_page=/usr/share/man/man1/recpeek-fields.1.gz
for file in /usr/bin/recpeek /usr/bin/recpeek-length /usr/bin/recpeek-fields "$man_page" \
  "$length_man_page" "$fields_man_page" /usr/share/doc/recpeek/copyright; do
  # A minimised image may tell dpkg to skip documentation (path-exclude).
  [[ -f $file ]] || fail "$file was not installed (see /etc/dpkg/dpkg.cfg.d for path-exclude)"
done

# Checks that `man -w NAME` finds PAGE, that groff has nothing to say about
# it and that it renders with TITLE in its NAME section.
check_man_page() {
  local name=$1 page=$2 title=$3 warnings rendered
  [[ $(man -w "$name") == "$page" ]] || fail "man -w $name does not find $page"
  warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
  [[ -z $warnings ]] || fail "groff warns about $page: $warnings"
  rendered=$(LC_ALL=C.UTF-8 MANROFFOPT=-ww MANPAGER=cat MANWIDTH=80 man -l "$page" 2>&1)
  grep -q -- "$title" <<<"$rendered" || fail "man -l does not render $page"
  ! grep -q 'warning' <<<"$rendered" || fail "man -l warns about $page: $(grep warning <<<"$rendered")"
}

step="manual pages"
check_man_page recpeek "$man_page" 'recpeek - view a binary file'
check_man_page recpeek-length "$length_man_page" 'recpeek-length - find the record length'
check_man_page recpeek-fields "$fields_man_page" 'recpeek-fields - infer the fields'

step="missing file"
status=0
message=$(timeout 10 recpeek /nonexistent/file </dev/null 2>&1) || status=$?
((status == 255)) || fail "a missing file gave exit status $status, not 255"
[[ $message == "recpeek: couldn't open /nonexistent/file for read, aborting" ]] ||
  fail "unexpected message for a missing file: $message"

step="recpeek-length"
expected_version=$(dpkg-deb --field "$deb" Version)
version=$(timeout 10 recpeek-length --version) || fail "recpeek-length --version failed"
[[ $version == "recpeek-length $expected_version" ]] ||
  fail "recpeek-length --version says '$version', not 'recpeek-length $expected_version'"
status=0
message=$(timeout 10 recpeek-length /nonexistent/file 2>&1) || status=$?
((status == 2)) || fail "recpeek-length gave exit status $status for a missing file, not 2"
[[ $message == "recpeek-length: cannot open /nonexistent/file: No such file or directory" ]] ||
  fail "unexpected message from recpeek-length for a missing file: $message"
# Installed on PATH, the printed command starts the viewer by its bare name.
command_line=$(cd "$root" && timeout 10 recpeek-length examples/inventory.dat | tail -n 1) ||
  fail "recpeek-length failed on the sample"
[[ $command_line == "  recpeek -"*" examples/inventory.dat" ]] ||
  fail "recpeek-length's command for the installed viewer: '$command_line'"

# Runs a shell command line that starts recpeek in an 80x25 tmux pane, waits
# for the status line to show `ready`, presses L and waits for `lengthened`,
# quits with q and checks the exit status printed after recpeek ends.
smoke_run() {
  local command=$1 ready=$2 lengthened=$3 screen="" status=""
  tmux -L "$socket" kill-server 2>/dev/null || true
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$root" \
    "$command; echo \"recpeek-exit=\$?\"; sleep 60"
  wait_for "$ready" || fail "no status line '$ready' for: $command"$'\n'"$screen"
  tmux -L "$socket" send-keys L
  wait_for "$lengthened" || fail "L did not lengthen the records for: $command"$'\n'"$screen"
  tmux -L "$socket" send-keys q
  wait_for "recpeek-exit=" || fail "recpeek did not end after q for: $command"$'\n'"$screen"
  status=$(grep -o 'recpeek-exit=[0-9]*' <<<"$screen" | cut -d= -f2)
  [[ $status == 0 ]] || fail "exit status $status after q for: $command"
  # The viewer drew on the alternate screen, so none of it may be left.
  ! grep -qF -- "$ready" <<<"$screen" || fail "the viewer's screen is left after q"$'\n'"$screen"
  tmux -L "$socket" kill-server
}

# Polls the pane for up to 10 seconds; leaves the last capture in `screen`.
wait_for() {
  local i
  for ((i = 0; i < 100; i++)); do
    screen=$(tmux -L "$socket" capture-pane -p 2>/dev/null || true)
    grep -qF -- "$1" <<<"$screen" && return 0
    sleep 0.1
  done
  return 1
}

step="smoke run of a file"
smoke_run "recpeek examples/inventory.dat" \
  "inventory.dat length: 16, offset: 0" "inventory.dat length: 17, offset: 0"
step="smoke run of a pipe"
smoke_run "cat examples/inventory.dat | recpeek -24" \
  "stdin length: 24, offset: 0" "stdin length: 25, offset: 0"

step="recpeek-length on the sample"
answer=$(timeout 10 recpeek-length --porcelain examples/inventory.dat) ||
  fail "recpeek-length finds no records in examples/inventory.dat"
[[ -n $answer ]] && ! grep -Evxq $'[0-9]+\t[0-9]+\t[01]\\.[0-9]{3}' <<<"$answer" ||
  fail "recpeek-length --porcelain printed lines that are not LENGTH<TAB>OFFSET<TAB>CONFIDENCE: $answer"
length=$(head -n 1 <<<"$answer" | cut -f 1)
step="recpeek-length --view"
# The installed finder finds the installed viewer beside it; the viewer
# reads the data from its standard input.
smoke_run "recpeek-length --view examples/inventory.dat" \
  "stdin length: $length, offset: 0" "stdin length: $((length + 1)), offset: 0"

step="recpeek-fields on the sample"
# The porcelain tiles the record: a LENGTH<TAB>OFFSET line, then fields
# each starting where the one before ended and the last ending at LENGTH.
answer=$(timeout 10 recpeek-fields --porcelain -L 24 examples/inventory.dat) ||
  fail "recpeek-fields finds no fields in examples/inventory.dat"
awk -F '\t' 'NR == 1 { if (NF != 2 || $1 != 24 || $2 != 0) exit 1; next }
  { if (NF != 4 || $1 != end || $2 < 1) exit 1; end += $2 }
  END { if (NR < 2 || end != 24) exit 1 }' <<<"$answer" ||
  fail "recpeek-fields --porcelain printed no tiling of the record: $answer"

step="remove"
as_root dpkg -r recpeek >/dev/null
installed_by_us=false
hash -r
! dpkg -s recpeek 2>/dev/null | grep -q '^Status: install' || fail "recpeek is still installed"
! command -v recpeek >/dev/null || fail "recpeek is still on the PATH"
for file in /usr/bin/recpeek /usr/bin/recpeek-length /usr/bin/recpeek-fields "$man_page" \
  "$length_man_page" "$fields_man_page" /usr/share/doc/recpeek; do
  [[ ! -e $file ]] || fail "$file is left after dpkg -r"
done
step="done"
