#!/usr/bin/env bash
# check_install.sh CMAKE BUILD_DIR STAGE VERSION
# Installs the build under STAGE (emptied first) with prefix /usr and checks
# the tree: every file in its place and nothing else, and the desktop entry,
# AppStream data and MIME types as the freedesktop tools read them.
set -euo pipefail
cmake=$1 build=$2 stage=$3 version=$4
id=io.github.korvel.Korvel

for tool in desktop-file-validate appstreamcli xmllint update-mime-database; do
  command -v "$tool" >/dev/null || { echo "$tool is missing; ./build.sh installs it" >&2; exit 1; }
done

rm -rf "$stage"
DESTDIR="$stage" "$cmake" --install "$build" --prefix /usr >/dev/null
usr=$stage/usr
share=$usr/share
desktop=$share/applications/$id.desktop
metainfo=$share/metainfo/$id.metainfo.xml
mime=$share/mime/packages/$id.xml

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The icon files must carry the name the desktop entry asks for.
icon=$(sed -n 's/^Icon=//p' "$desktop" 2>/dev/null || true)
sizes="16 32 48 64 128 256"

# Exactly these files: anything more is a test, benchmark or tool that
# slipped into the package.
expected=$(
  printf '%s\n' usr/games/korvel usr/games/korvel-engine usr/games/korvel-tablegen usr/share/korvel/fly.dat usr/share/korvel/korvel-book.bin usr/share/korvel/korvel-games.pdn usr/share/korvel/puzzles.pdn \
    usr/share/man/man6/korvel.6.gz usr/share/man/man6/korvel-engine.6.gz usr/share/man/man6/korvel-tablegen.6.gz \
    usr/share/doc/korvel/copyright usr/share/doc/korvel/changelog.gz
  for table in "$build"/tables/tb_*.ktb; do echo "usr/share/korvel/tables/${table##*/}"; done
  printf '%s\n' "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
    "usr/share/mime/packages/$id.xml" "usr/share/icons/hicolor/scalable/apps/$icon.svg"
  for size in $sizes; do echo "usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"; done
)
installed=$(cd "$stage" && find . -type f -o -type l | sed 's|^\./||')
if ! difference=$(diff <(sort <<<"$expected") <(sort <<<"$installed")); then
  fail "installed files differ from the expected ones (< missing, > unexpected):"
  echo "$difference" >&2
fi

for program in korvel korvel-engine korvel-tablegen; do
  [ -x "$usr/games/$program" ] || fail "games/$program is not executable"
done

# The endgame tables of every material up to four pieces, found by the
# installed engine from a folder that holds no data: three kings against one,
# whose side to move takes the lone king at once, win in one ply.
tables=$(find "$share/korvel/tables" -name 'tb_*.ktb' 2>/dev/null | wc -l)
[ "$tables" -ge 41 ] || fail "share/korvel/tables holds $tables tables, not every one of up to four pieces"
probe=$(cd "$stage" && HOME="$stage" XDG_DATA_HOME="$stage/none" "$usr/games/korvel-engine" probe \
  '......................B.....W.WWw' 2>&1) || true
[ "$probe" = $'result win\nplies 1' ] || fail "the installed engine does not find its tables: $probe"

# An icon theme files a PNG by its folder's size; a picture of another size
# there is scaled or skipped. Width and height are big-endian in the header.
for size in $sizes; do
  png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
  [ -f "$png" ] || continue
  read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$png")
  [ "$width $height" = "$size $size" ] || fail "$png is $width x $height"
done

if [ -f "$desktop" ]; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
fi
if [ -f "$metainfo" ]; then
  report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli rejects $metainfo:"$'\n'"$report"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || fail "the metainfo does not launch $id.desktop"
fi

# The manual pages, the licence terms and the history, and the one version
# the program, its manuals, its AppStream data and its history name.
for page in korvel korvel-engine; do
  file=$share/man/man6/$page.6.gz
  [ -f "$file" ] || continue
  gzip -t "$file" || fail "$file is no gzip file"
  header=$(zcat "$file" | sed -n '1p')
  [[ "$header" == ".TH "*" 6 "*"\"Korvel $version\""* ]] || fail "$page(6) begins with: $header"
  # groff names what it cannot set; a page it stumbles over reads badly.
  if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page(6): $warnings"
  fi
done
copyright=$share/doc/korvel/copyright
if [ -f "$copyright" ]; then
  head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
    || fail "the copyright file is not in the machine-readable format"
  grep -qx 'License: GPL-3+' "$copyright" || fail "the copyright file does not name GPL-3+"
fi
[ -f "$metainfo" ] && ! grep -q "<release version=\"$version\"" "$metainfo" && fail "the metainfo's release is not $version"
[ -f "$metainfo" ] && ! grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" \
  && fail "the metainfo names no project licence"
history=$share/doc/korvel/changelog.gz
[ -f "$history" ] && ! zcat "$history" | head -1 | grep -q "^korvel ($version) " && fail "the changelog's entry is not $version"

if [ -f "$mime" ] && xmllint --noout "$mime"; then
  # Build a MIME database from the package alone, as the dpkg trigger does
  # for the system one, and look the types up in what it made.
  database=$stage/mime
  mkdir -p "$database/packages"
  cp "$mime" "$database/packages/"
  # It reports problems on its output but always exits 0; the search path
  # is set only to keep it from remarking that the folder is not on it.
  if XDG_DATA_DIRS=$stage update-mime-database "$database" 2>&1 | grep . >&2; then
    fail "update-mime-database complains about $mime"
  fi
  grep -qx '50:application/x-korvel-game:\*\.kvg' "$database/globs2" || fail "*.kvg is not a Korvel game"
  grep -qx '50:application/x-draughts-pdn:\*\.pdn' "$database/globs2" || fail "*.pdn is not a PDN game"
  grep -q 'Korvel v' "$database/magic" || fail "a Korvel game is not known by its first line"
  # Every type the program offers to open is one the database knows.
  for type in $(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' '); do
    grep -qx "$type" "$database/types" || fail "the desktop entry names the unknown type $type"
  done
else
  fail "$mime is missing or not well-formed XML"
fi

[ "$failures" -eq 0 ] || { echo "$failures problem(s) in the installed tree" >&2; exit 1; }
echo "installed tree under $stage is complete and valid"
