#!/usr/bin/env bash
# Makes data/korvel-games.pdn, the games the opening explorer ships with,
# from the project's own matches in docs/matches: the grown book against no
# book at 0.1 s a move, from the initial position and from the level book's
# positions, and the two engines against each other at 1 s a move. The
# files are joined as they are; run from anywhere:
#   tools/games/make_games.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
sources=(
  docs/matches/book-nobook-100ms-start.pdn
  docs/matches/book-sound-nobook-100ms-start.pdn
  docs/matches/book-nobook-100ms-level.pdn
  docs/matches/book-sound-nobook-100ms-level.pdn
  docs/matches/strong-classic-1s.pdn
)
out=data/korvel-games.pdn
: > "$out.tmp"
for source in "${sources[@]}"; do
  # A blank line between files keeps the last game of one apart from the
  # first of the next.
  cat "$source" >> "$out.tmp"
  printf '\n' >> "$out.tmp"
done
mv "$out.tmp" "$out"
echo "$out: $(grep -c '^\[Event' "$out") games, $(wc -c < "$out") bytes"
