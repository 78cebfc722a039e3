#!/usr/bin/env bash
# Sessions of the Windows programs under wine, each in an 80 x 25 tmux pane
# beside the same session of the Unix build: after every step the two
# screens must be the same. wine draws a console program in the terminal it
# runs in, so capture-pane reads the Windows console's screen.
#
#   tests/windows/wine_sessions.sh UNIX_BIN_DIR WINDOWS_BIN_DIR
#
# The directories hold recpeek and recpeek-length, and recpeek.exe and
# recpeek-length.exe. WINEPREFIX must be set up already, its server running.
#
# Under wine: Home and End are sent as ESC [H and ESC [F (tmux's ESC [1~ and
# ESC [4~ arrive without a virtual-key code), Esc alone in its own write (an
# Esc and a key in one write arrive as Alt+key), and the end of a session is
# checked by its exit status, since wine does not redraw the buffer it
# switches back to.
set -euo pipefail

unix_bin=$(realpath "$1")
windows_bin=$(realpath "$2")
source_dir=$(realpath "$(dirname "$0")/../..")
# Long enough for a loaded machine; every wait ends as soon as it can.
wait_limit=${WAIT_LIMIT:-60}

work=$(mktemp -d /tmp/recpeek-wine-sessions.XXXXXX)
socket=$work/tmux.socket
t() { tmux -u -S "$socket" "$@"; }
cleanup() {
  t kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

printf 'set -g status off\nset -g escape-time 0\n' >"$work/tmux.conf"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# start NAME DIR COMMAND: a pane of its own, reporting its exit status. The
# shell outlives a Ctrl-C, which reaches it too (wine hands the console's on
# to the whole process group): a trap, unlike an ignored signal, is not
# passed on to the programs it starts.
start() {
  local name=$1 dir=$2 command=$3
  rm -f "$work/$name.status"
  if ! t has-session 2>/dev/null; then
    t -f "$work/tmux.conf" new-session -d -s keep -x 80 -y 25 "sleep 100000"
  fi
  t new-window -d -t keep -n "$name" -c "$dir" \
    -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -e "WINEPREFIX=$WINEPREFIX" -e WINEDEBUG=-all \
    sh -c "trap : INT; $command; echo \$? >'$work/$name.status'; exec sleep 100000"
  t resize-window -t "keep:$name" -x 80 -y 25
}
screen() { t capture-pane -p -t "keep:$1"; }
status_of() { cat "$work/$1.status" 2>/dev/null || true; }

# until SECONDS TEST...: true once TEST holds, false when the time is up.
until_true() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}
shows() { screen "$1" | grep -qF -- "$2"; }
same_screens() { [[ $(screen "$1") == "$(screen "$2")" ]]; }
changed_and_shows() { [[ $(screen "$1") != "$2" ]] && shows "$1" "$3"; }
has_status() { [[ -n $(status_of "$1") ]]; }

show_both() {
  echo "--- Unix ($1)" >&2
  screen "$1" >&2
  echo "--- Windows ($2)" >&2
  screen "$2" >&2
}

# send PANE KEY: a tmux key name, or hex:BYTES for raw bytes.
send() {
  if [[ $2 == hex:* ]]; then
    local hex=${2#hex:} bytes=()
    while [[ -n $hex ]]; do
      bytes+=("${hex:0:2}")
      hex=${hex:2}
    done
    t send-keys -t "keep:$1" -H "${bytes[@]}"
  else
    t send-keys -t "keep:$1" "$2"
  fi
}

# session NAME DIR UNIX_COMMAND WINDOWS_COMMAND EXIT_KEY EXIT_STATUS STEPS...
# Each step is KEY=TEXT: the key, then text the Unix screen must show
# after it (the first step's key is "-": none). EXIT_KEY ends the session.
session() {
  local name=$1 dir=$2 unix_command=$3 windows_command=$4 exit_key=$5 expected_status=$6
  shift 6
  local steps=("$@")
  local unix=$name-unix windows=$name-windows before="" step key text
  start "$unix" "$dir" "$unix_command"
  start "$windows" "$dir" "$windows_command"
  for step in "${steps[@]}"; do
    key=${step%%=*}
    text=${step#*=}
    if [[ $key != - ]]; then
      send "$unix" "$key"
      send "$windows" "$key"
    fi
    if ! until_true "$wait_limit" changed_and_shows "$unix" "$before" "$text"; then
      fail "$name, after $key: the Unix build does not show '$text'"
      show_both "$unix" "$windows"
      return
    fi
    if ! until_true "$wait_limit" same_screens "$unix" "$windows"; then
      fail "$name, after $key: the screens differ"
      show_both "$unix" "$windows"
      return
    fi
    before=$(screen "$unix")
    echo "ok: $name, $key"
  done
  send "$unix" "$exit_key"
  send "$windows" "$exit_key"
  if ! until_true "$wait_limit" has_status "$windows"; then
    fail "$name: the Windows program did not end"
    return
  fi
  until_true "$wait_limit" has_status "$unix" || true
  [[ $(status_of "$windows") == "$expected_status" ]] ||
    fail "$name: Windows exit status $(status_of "$windows"), expected $expected_status"
  [[ $(status_of "$unix") == "$expected_status" ]] ||
    fail "$name: Unix exit status $(status_of "$unix"), expected $expected_status"
  echo "ok: $name, exit status $expected_status"
}

viewer_unix="$unix_bin/recpeek"
viewer_windows="wine $windows_bin/recpeek.exe"
finder_unix="$unix_bin/recpeek-length"
finder_windows="wine $windows_bin/recpeek-length.exe"
data=$work/data
mkdir -p "$data"
cp "$source_dir/examples/inventory.dat" "$data/inventory.dat"
cp "$source_dir/examples/inventory.dat" "$data/réglé.dat"
# CR LF and Ctrl-Z, which a text-mode read would turn or cut.
printf 'A\r\nB\032C\r\n\032\032D' >"$data/text-traps.bin"

# The keys of the viewer, records wider than the screen so that Right shows.
session keys "$data" "$viewer_unix -30 inventory.dat" "$viewer_windows -30 inventory.dat" \
  Escape 0 \
  "-=length: 30, offset: 0" \
  "a=length: 30, offset: 0" \
  "L=length: 31, offset: 0" \
  "NPage=length: 31, offset: 0" \
  "O=length: 31, offset: 1" \
  "o=length: 31, offset: 0" \
  "n=length: 31, offset: 0" \
  "Right=length: 31, offset: 0" \
  "hex:1b5b46=length: 31, offset: 0" \
  "hex:1b5b48=length: 31, offset: 0"

# Data on standard input, read as bytes: no CR LF or Ctrl-Z translation.
# wine gives a program no console input when its own standard input is not
# a terminal, so cmd, started on the terminal, does the redirection.
session stdin "$data" "$viewer_unix -3 <text-traps.bin" \
  "wine cmd /c '$(winepath -w "$windows_bin/recpeek.exe") -3 <text-traps.bin'" \
  q 0 "-=stdin length: 3, offset: 0"

# A name beyond ASCII shows as its UTF-8 bytes, as on Unix.
session name "$data" "$viewer_unix -24 réglé.dat" "$viewer_windows -24 réglé.dat" \
  Escape 0 "-=length: 24, offset: 0"

# Ctrl-C gives the console back and ends as SIGINT does on Unix.
session interrupt "$data" "$viewer_unix inventory.dat" "$viewer_windows inventory.dat" \
  C-c 130 "-=length: 16, offset: 0"

# recpeek-length: the same report but for its last line, which is the
# command for each system's shell, naming the viewer by its path (it is not
# on PATH here), in lines that end in CR LF on Windows; --view starts the
# viewer on the best length at its first record, from a file and from
# standard input.
last_line() { tail -n 1 "$1" | tr -d '\r'; }
cp "$source_dir/tests/corpus/files/bmp24_rose_101.bmp" "$data/rose.bmp"
for file in inventory.dat rose.bmp; do
  (cd "$data" && "$finder_unix" "$file" >"$work/unix.out" 2>&1) && unix_rc=0 || unix_rc=$?
  (cd "$data" && $finder_windows "$file" >"$work/windows.out" 2>&1 </dev/null) &&
    windows_rc=0 || windows_rc=$?
  unix_command=$(last_line "$work/unix.out")
  windows_command=$(last_line "$work/windows.out")
  best=$("$finder_unix" --porcelain -n 1 "$data/$file" | cut -f1)
  offset=$("$finder_unix" --porcelain -n 1 "$data/$file" | cut -f2)
  if ((offset == 0)); then
    expected="  $(winepath -w "$windows_bin/recpeek.exe") -$best $file"
  else
    expected="  $(winepath -w "$windows_bin/recpeek-length.exe") --view $file"
  fi
  if [[ $windows_rc != "$unix_rc" ]] ||
    ! diff <(sed '$d' "$work/unix.out") <(sed '$d' "$work/windows.out" | tr -d '\r') >&2; then
    fail "recpeek-length report for $file: status $windows_rc (Unix $unix_rc)"
  elif [[ $windows_command != "$expected" || $unix_command != *"$unix_bin/recpeek -$best"* ]]; then
    fail "recpeek-length command for $file: '$windows_command', Unix '$unix_command'"
  elif grep -qv $'\r$' "$work/windows.out"; then
    fail "recpeek-length report for $file: a line that does not end in CR LF"
  else
    echo "ok: recpeek-length report for $file, status $windows_rc"
    # The printed commands, run as printed: cmd.exe's and the shell's.
    session "printed-${file%.*}" "$data" "$unix_command" "wine cmd /c '$windows_command'" \
      Escape 0 "-=length: $best, offset: 0"
  fi
done
if [[ $unix_rc == 0 ]]; then
  best=$("$finder_unix" --porcelain -n 1 "$data/inventory.dat" | cut -f1)
  session view "$data" "$finder_unix --view inventory.dat" \
    "$finder_windows --view inventory.dat" Escape 0 "-=length: $best, offset: 0"
  session view-stdin "$data" "$finder_unix --view <inventory.dat" \
    "wine cmd /c '$(winepath -w "$windows_bin/recpeek-length.exe") --view <inventory.dat'" \
    Escape 0 "-=stdin length: $best, offset: 0"
else
  echo "skip: recpeek-length --view: the Unix build finds no record length in the sample"
fi

# Messages: the same text as on Unix, but for the line end of a text-mode
# stream, and the same status.
(cd "$data" && "$viewer_unix" nosuch-é.dat 2>"$work/unix.err") && unix_rc=0 || unix_rc=$?
(cd "$data" && wine "$windows_bin/recpeek.exe" nosuch-é.dat 2>"$work/windows.err" </dev/null) &&
  windows_rc=0 || windows_rc=$?
if [[ $windows_rc != "$unix_rc" ]] || ! diff <(cat "$work/unix.err") <(tr -d '\r' <"$work/windows.err") >&2; then
  fail "message for a missing file: status $windows_rc (Unix $unix_rc): $(cat "$work/windows.err")"
else
  echo "ok: message for a missing file, status $windows_rc"
fi

# No console at all (no terminal on Unix): a message and status 255, the
# reason said in each system's words.
(cd "$data" && setsid "$viewer_unix" inventory.dat </dev/null >/dev/null 2>"$work/unix.err") &&
  unix_rc=0 || unix_rc=$?
(cd "$data" && setsid wine "$windows_bin/recpeek.exe" inventory.dat </dev/null >/dev/null \
  2>"$work/windows.err") && windows_rc=0 || windows_rc=$?
no_terminal="recpeek: couldn't open the terminal ("
if [[ $windows_rc != "$unix_rc" || $(cat "$work/unix.err") != "$no_terminal"* ||
  $(cat "$work/windows.err") != "$no_terminal"* ]]; then
  fail "no console: status $windows_rc (Unix $unix_rc): $(cat "$work/windows.err")"
else
  echo "ok: no console, status $windows_rc: $(tr -d '\r' <"$work/windows.err")"
fi

if ((failures > 0)); then
  echo "wine sessions: $failures failed" >&2
  exit 1
fi
echo "wine sessions: all passed"
