#!/usr/bin/env bash
# The trained evaluation's pipeline in one command: self-play games of the
# selective search, their quiet positions, the fit, and the weights file
# src/engine/generated/trained_weights.txt that the build embeds (commit it;
# the build never runs this).
#   tools/tune/tune.sh [GAMES [NODES]]      defaults: 8000 games, 6000 nodes a move
# Environment: BUILD (build), WORK (BUILD/tune: games, positions, times),
# CONCURRENCY (2 games at once), EVAL (classic: the evaluation that plays),
# RANDOM_PLIES (4 random plies open each game), SEED (1: the random plies'
# luck; a round that adds to an earlier one's data needs another), ALSO
# (positions files of earlier rounds, by spaces, fitted before this round's),
# EPOCHS (1500), L2 (2e-8: the patterns' shrinkage; the rounds up to the
# sixth used 1e-7). Stopped and started again, self-play goes on from the games
# the work folder holds; extraction and the fit run again in full (they take
# seconds to minutes).
set -euo pipefail
cd "$(dirname "$0")/../.."
games=${1:-8000}
nodes=${2:-6000}
build=${BUILD:-build}
work=${WORK:-$build/tune}
mkdir -p "$work"
cmake --build "$build" --target korvel-tune
tune="$build/tools/tune/korvel-tune"

step() {
  local name=$1
  shift
  local start
  start=$(date +%s)
  "$@"
  echo "$name: $(($(date +%s) - start)) s" | tee -a "$work/times.txt"
}

step selfplay nice -n 10 "$tune" selfplay --out "$work/games.txt" --games "$games" --nodes "$nodes" \
  --concurrency "${CONCURRENCY:-2}" --random-plies "${RANDOM_PLIES:-4}" --seed "${SEED:-1}" \
  --eval "${EVAL:-classic}" --book data/fly.dat
step extract "$tune" extract --games "$work/games.txt" --out "$work/positions.txt"
data="$work/positions.txt"
note="$games self-play games at $nodes nodes a move, ${EVAL:-classic} evaluation"
if [ -n "${ALSO:-}" ]; then
  # shellcheck disable=SC2086 # ALSO is a list of files
  cat $ALSO "$work/positions.txt" > "$work/fit-positions.txt"
  data="$work/fit-positions.txt"
  note="$note, with the positions of $ALSO"
fi
step fit nice -n 10 "$tune" fit --data "$data" --weights src/engine/generated/trained_weights.txt \
  --epochs "${EPOCHS:-1500}" --l2 "${L2:-2e-8}" --note "$note"
wc -l "$work/games.txt" "$work/positions.txt" | tee -a "$work/times.txt"
