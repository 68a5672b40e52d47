#!/usr/bin/env bash
# The network evaluation's round in one command: self-play games of the
# selective search that keep each move's score, their scored positions, the
# training, and the network file src/engine/generated/network.bin that the
# build embeds (commit it; the build never runs this).
#   tools/network/net.sh [GAMES [NODES]]     defaults: 100000 games, 10000 nodes a move
# Environment: BUILD (build), WORK (BUILD/network: games, positions, times),
# CONCURRENCY (5 games at once), EVAL (trained: the evaluation that plays),
# SEED (11; a round that adds to an earlier one's games needs another), ALSO
# (scored positions files of earlier rounds, by spaces, trained on too),
# EPOCHS (6), LAMBDA (0.7: the search score's share of the target), THREADS
# (torch's threads; 1: more were slower on a shared machine), OUT (the
# network file to write, src/engine/generated/network.bin). Stopped and started again, self-play goes
# on from the games the work folder holds.
# Training needs PyTorch and a fast BLAS from Debian:
#   apt-get install python3-torch python3-numpy libopenblas0-pthread
# and runs with /usr/bin/python3 (Debian's, which has them).
set -euo pipefail
cd "$(dirname "$0")/../.."
games=${1:-100000}
nodes=${2:-10000}
build=${BUILD:-build}
work=${WORK:-$build/network}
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
  --concurrency "${CONCURRENCY:-5}" --random-plies 4 --seed "${SEED:-11}" \
  --eval "${EVAL:-trained}" --book data/fly.dat
step scored "$tune" scored --games "$work/games.txt" --out "$work/scored.txt"
note="$games self-play games at $nodes nodes a move, ${EVAL:-trained} evaluation"
# shellcheck disable=SC2086 # ALSO is a list of files
[ -z "${ALSO:-}" ] || note="$note, with the positions of $ALSO"
# shellcheck disable=SC2086
step train nice -n 10 /usr/bin/python3 tools/network/train.py --data ${ALSO:-} "$work/scored.txt" \
  --out "${OUT:-src/engine/generated/network.bin}" --epochs "${EPOCHS:-6}" --lambda "${LAMBDA:-0.7}" \
  --threads "${THREADS:-1}" --note "$note"
wc -l "$work/games.txt" "$work/scored.txt" | tee -a "$work/times.txt"
