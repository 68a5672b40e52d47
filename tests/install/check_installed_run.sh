#!/usr/bin/env bash
# check_installed_run.sh CMAKE BUILD_DIR STAGE GAME VERSION
# Installs the build under STAGE and starts the installed program as a
# desktop menu would: from a folder that holds nothing of its own, with a
# saved game to open. It must find its book and pictures beside itself
# (share/korvel), report nothing missing, and leave that folder untouched.
# A copy of the program with no data beside it must say what is missing.
set -euo pipefail
cmake=$1 build=$2 stage=$3 game=$4 version=$5

rm -rf "$stage"
DESTDIR="$stage" "$cmake" --install "$build" --prefix /usr >/dev/null
korvel=$stage/usr/games/korvel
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

# The command line, in a terminal without a display: the help in the
# locale's language.
terminal() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE -u LC_ALL -u LC_MESSAGES "$@"; }
said=$(terminal "$korvel" --version 2>&1) && [ "$said" = "korvel $version" ] || fail "--version said: $said"
said=$(terminal LANG=C.UTF-8 "$korvel" --help 2>&1) && grep -q -- '--lang <language>' <<<"$said" \
  || fail "--help in English said: $said"
said=$(terminal LANG=ru_RU.UTF-8 "$korvel" --help 2>&1) && grep -q -- '--lang <язык>  Язык окон' <<<"$said" \
  || fail "--help in Russian said: $said"
if said=$(terminal LANG=C.UTF-8 "$korvel" --lang xx 2>&1); then fail "--lang xx was accepted"; fi
[ "$said" = 'korvel: --lang takes ru or en, not "xx"' ] || fail "--lang xx said: $said"

exit $((failures > 0))
