#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop finds there: the two
# programs and their version, the menu entry, the metainfo, the icon at every size and the
# manual pages, each passed through the validator the desktop's own tools use.
# Usage: install_test.sh BUILD_DIR VERSION APP_ID. Exit 77 (skipped) when a validator is not
# installed (scripts/setup installs them) and all else passed.
set -euo pipefail
build=$1 version=$2 id=$3

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  bin/corvane
  bin/corvane-map
  "share/applications/$id.desktop"
  share/corvane/translations/corvane_en.qm
  "share/icons/hicolor/128x128/apps/$id.png"
  "share/icons/hicolor/16x16/apps/$id.png"
  "share/icons/hicolor/256x256/apps/$id.png"
  "share/icons/hicolor/32x32/apps/$id.png"
  "share/icons/hicolor/48x48/apps/$id.png"
  "share/icons/hicolor/64x64/apps/$id.png"
  "share/icons/hicolor/scalable/apps/$id.svg"
  share/man/man1/corvane-map.1
  share/man/man1/corvane.1
  "share/metainfo/$id.metainfo.xml"
)
installed=$(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort)
want=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
if [ "$installed" != "$want" ]; then
  fail "installed files differ from the expected ones:"
  diff <(echo "$want") <(echo "$installed") >&2 || true
fi

for program in corvane corvane-map; do
  [ -x "$prefix/bin/$program" ] || { fail "bin/$program is not executable"; continue; }
  # The editor answers --version before it needs a display.
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$prefix/bin/$program" --version 2>&1) ||
    fail "$program --version exited with $?"
  [ "$out" = "$program $version" ] || fail "$program --version printed '$out'"
done

# Each PNG is as large as the folder it is in says (the width and height in its IHDR chunk).
for size in 16 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || continue
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
  w=$(( (w0 << 24) | (w1 << 16) | (w2 << 8) | w3 )) h=$(( (h0 << 24) | (h1 << 16) | (h2 << 8) | h3 ))
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "$png is not a PNG"
  [ "$w x $h" = "$size x $size" ] || fail "$png is $w x $h"
done
svg="$prefix/share/icons/hicolor/scalable/apps/$id.svg"
if [ -f "$svg" ]; then
  grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$svg" && grep -q 'viewBox=' "$svg" &&
    grep -q '</svg>' "$svg" || fail "$svg is not a whole SVG document"
fi

desktop="$prefix/share/applications/$id.desktop"
if [ -f "$desktop" ]; then
  grep -qx 'Exec=corvane %f' "$desktop" || fail "the desktop entry does not run 'corvane %f'"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
    fail "the desktop entry's icon '$icon' is not installed"
  categories=$(sed -n 's/^Categories=//p' "$desktop")
  for category in Graphics Game; do
    [[ ";$categories" == *";$category;"* ]] || fail "the desktop entry is not in $category"
  done
fi
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
if [ -f "$metainfo" ]; then
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not name the desktop entry"
  grep -q '<image>https://.*/docs/screenshot.png</image>' "$metainfo" ||
    fail "the metainfo shows no screenshot"
fi

missing=()
if command -v desktop-file-validate >/dev/null; then
  # Hints pass: two main categories are asked for, the validator only mentions them.
  if ! out=$(desktop-file-validate "$desktop" 2>&1) || grep -E ': (error|warning): ' <<<"$out" >&2; then
    fail "desktop-file-validate: $out"
  fi
else
  missing+=(desktop-file-validate)
fi
if command -v appstreamcli >/dev/null; then
  out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
else
  missing+=(appstreamcli)
fi
if command -v man >/dev/null; then
  for page in corvane corvane-map; do
    file="$prefix/share/man/man1/$page.1"
    [ -f "$file" ] || continue
    # Warnings go to standard error; the page itself must have its sections.
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>"$prefix/warnings") ||
      fail "man could not render $page(1)"
    [ -s "$prefix/warnings" ] && fail "man --warnings on $page(1): $(cat "$prefix/warnings")"
    for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" FILES; do
      grep -q "^$section" <<<"$text" || fail "$page(1) has no $section section"
    done
    if [ "$page" = corvane-map ]; then
      for command in new check normalize info render; do
        grep -q "corvane-map $command" <<<"$text" || fail "corvane-map(1) does not show $command"
      done
    fi
  done
else
  missing+=(man)
fi

[ "$failures" -eq 0 ] || exit 1
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: not installed: ${missing[*]} (scripts/setup installs them); all else passed"
  exit 77
fi
echo "installed and validated in a temporary prefix"
