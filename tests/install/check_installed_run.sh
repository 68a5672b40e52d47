#!/usr/bin/env bash
# check_installed_run.sh CMAKE BUILD_DIR STAGE GAME
# Installs the build under STAGE and starts the installed program as a
# desktop menu would: from a folder that holds nothing of its own, with a
# saved game to open. It must find its book and pictures beside itself
# (share/korvel), report nothing missing, and leave that folder untouched.
# A copy of the program with no data beside it must say what is missing.
set -euo pipefail
cmake=$1 build=$2 stage=$3 game=$4

rm -rf "$stage"
DESTDIR="$stage" "$cmake" --install "$build" --prefix /usr >/dev/null
korvel=$stage/usr/bin/korvel
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/home" "$scratch/empty" "$scratch/lonely"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_DATA_HOME=$scratch/home/.local/share
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=offscreen

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Runs the program for a few seconds; its error boxes are echoed on stderr.
run() { (cd "$scratch/empty" && timeout 4 "$@" 2>"$scratch/stderr" >/dev/null) || true; }

run "$korvel" --lang en "$game"
if grep -q . "$scratch/stderr"; then fail "the installed program reported:"; cat "$scratch/stderr" >&2; fi
if [ -n "$(ls -A "$scratch/empty")" ]; then fail "it wrote into the folder it was started from:"; ls -A "$scratch/empty" >&2; fi

cp "$korvel" "$scratch/lonely/korvel"
run "$scratch/lonely/korvel" --lang en "$game"
grep -q "data was not found" "$scratch/stderr" || fail "a program without its data did not say so: $(cat "$scratch/stderr")"
grep -q "$scratch/share/korvel" "$scratch/stderr" || fail "the message does not say where it looked"

# The command line.
"$korvel" --version | grep -q '^korvel [0-9]' || fail "--version"
"$korvel" --help | grep -q -- '--lang' || fail "--help does not list --lang"
if "$korvel" --lang xx 2>/dev/null; then fail "--lang xx was accepted"; fi

exit $((failures > 0))
