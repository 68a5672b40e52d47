#!/usr/bin/env bash
# check_command_line_without_display.sh KORVEL
# The command line is answered in a terminal that has no display: the help,
# the version and every mistake, with the status they end with anywhere.
set -uo pipefail
korvel=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export HOME=$scratch XDG_CONFIG_HOME=$scratch/.config XDG_DATA_HOME=$scratch/.local/share XDG_RUNTIME_DIR=$scratch/runtime
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

failures=0
# expect STATUS TEXT ARGUMENTS...: the program ends with STATUS and says TEXT.
expect() {
  local status=$1 text=$2
  shift 2
  timeout 10 "$korvel" "$@" >"$scratch/out" 2>&1
  local got=$?
  if [ "$got" -ne "$status" ] || ! grep -qF -- "$text" "$scratch/out"; then
    echo "FAIL: korvel $* ended with $got, not $status saying \"$text\":" >&2
    cat "$scratch/out" >&2
    failures=$((failures + 1))
  fi
}

expect 2 "korvel: give at most one game file" --lang en a.kvg b.kvg
expect 2 "korvel: give at most one game file" --lang en -platform offscreen a.kvg b.kvg
expect 2 "korvel: Unknown option 'bogus'." --lang en --bogus
expect 0 "Usage:" --lang en --help
expect 0 "korvel " --version
exit $((failures > 0))
