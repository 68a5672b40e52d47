#!/bin/sh
# Draws the PNG icons again from korvel.svg after it changes; the PNGs are
# kept in git so that building needs no SVG renderer.
# rsvg-convert is in Debian's librsvg2-bin.
set -eu
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
  rsvg-convert --width="$size" --height="$size" --output="korvel-$size.png" korvel.svg
done
