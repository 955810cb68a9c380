#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary prefix as make install does (stripped) and checks what a
# desktop finds there: the two programs and their version, the menu entry, the metainfo, the
# map file type, the icons at every size, the manual pages and the licence, each passed
# through the validator the desktop's own tools use.
# Usage: install_test.sh BUILD_DIR VERSION APP_ID. Exit 77 (skipped) when a validator is not
# installed (scripts/setup installs them) and all else passed.
set -euo pipefail
build=$1 version=$2 id=$3

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" --strip >/dev/null

sizes=(16 32 48 64 128 256)
mime_type=application/x-corvane-map
mime_icon=${mime_type/\//-}
expected=(
  bin/corvane
  bin/corvane-map
  "share/applications/$id.desktop"
  share/corvane/translations/corvane_en.qm
  share/doc/corvane/changelog.gz
  share/doc/corvane/copyright
  "share/icons/hicolor/scalable/apps/$id.svg"
  "share/icons/hicolor/scalable/mimetypes/$mime_icon.svg"
  share/man/man1/corvane-map.1.gz
  share/man/man1/corvane.1.gz
  "share/metainfo/$id.metainfo.xml"
  "share/mime/packages/$id.xml"
)
for size in "${sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"
             "share/icons/hicolor/${size}x${size}/mimetypes/$mime_icon.png")
done
installed=$(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort)
want=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
if [ "$installed" != "$want" ]; then
  fail "installed files differ from the expected ones:"
  diff <(echo "$want") <(echo "$installed") >&2 || true
fi

for program in corvane corvane-map; do
  [ -x "$prefix/bin/$program" ] || { fail "bin/$program is not executable"; continue; }
  # Stripped: no symbol table and no debugging sections left in the installed binary.
  if readelf -S -W "$prefix/bin/$program" | grep -qE ' \.(symtab|comment|debug_[a-z]+) '; then
    fail "bin/$program is not stripped"
  fi
  # The editor answers --version before it needs a display.
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$prefix/bin/$program" --version 2>&1) ||
    fail "$program --version exited with $?"
  [ "$out" = "$program $version" ] || fail "$program --version printed '$out'"
done

# Each PNG is as large as the folder it is in says (the width and height in its IHDR chunk).
for png in "$prefix"/share/icons/hicolor/*x*/*/*.png; do
  [ -f "$png" ] || continue
  folder=${png#"$prefix"/share/icons/hicolor/}
  size=${folder%%x*}
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
  w=$(( (w0 << 24) | (w1 << 16) | (w2 << 8) | w3 )) h=$(( (h0 << 24) | (h1 << 16) | (h2 << 8) | h3 ))
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "$png is not a PNG"
  [ "$w x $h" = "$size x $size" ] || fail "$png is $w x $h"
done
for svg in "$prefix"/share/icons/hicolor/scalable/*/*.svg; do
  [ -f "$svg" ] || continue
  grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$svg" && grep -q 'viewBox=' "$svg" &&
    grep -q '</svg>' "$svg" || fail "$svg is not a whole SVG document"
  if command -v xmllint >/dev/null; then
    xmllint --noout "$svg" 2>&1 || fail "$svg is not well-formed XML"
  fi
done

desktop="$prefix/share/applications/$id.desktop"
if [ -f "$desktop" ]; then
  grep -qx 'Exec=corvane %f' "$desktop" || fail "the desktop entry does not run 'corvane %f'"
  grep -qx "MimeType=$mime_type;" "$desktop" || fail "the desktop entry does not open $mime_type"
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
  grep -q "<mediatype>$mime_type</mediatype>" "$metainfo" ||
    fail "the metainfo does not name the map file type"
  grep -q '<project_license>MIT</project_license>' "$metainfo" ||
    fail "the metainfo does not name the licence"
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
for gz in "$prefix"/share/man/man1/*.gz "$prefix/share/doc/corvane/changelog.gz"; do
  [ -f "$gz" ] && { gzip -t "$gz" || fail "$gz is not a whole gzip file"; }
done
if command -v man >/dev/null; then
  for page in corvane corvane-map; do
    file="$prefix/share/man/man1/$page.1.gz"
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

# The desktop's view of the file type, with the prefix's databases built as a package's install
# builds them: a map by its name is ours, shows our icon and opens in the editor, and a text
# file that starts like a map's header is still text (the type is known by the name alone).
# The user's own databases are kept out.
if command -v update-mime-database >/dev/null && command -v update-desktop-database >/dev/null &&
   command -v gio >/dev/null; then
  mkdir -p "$prefix/home" "$prefix/files"
  desktop_env=(env HOME="$prefix/home" XDG_DATA_HOME="$prefix/home"
               XDG_DATA_DIRS="$prefix/share:/usr/share" PATH="$prefix/bin:$PATH")
  "${desktop_env[@]}" update-mime-database "$prefix/share/mime" ||
    fail "update-mime-database refused the file type"
  "${desktop_env[@]}" update-desktop-database "$prefix/share/applications" ||
    fail "update-desktop-database refused the desktop entry"
  printf '3 2\n~0~0~0\n~0~0~0\n-1\n-1 -1 -1 -1\n' >"$prefix/files/small.map"
  cp "$prefix/files/small.map" "$prefix/files/small.txt"
  for case in "small.map $mime_type" "small.txt text/plain"; do
    read -r name want <<<"$case"
    info=$("${desktop_env[@]}" gio info -a standard::content-type,standard::icon \
           "$prefix/files/$name") || { fail "gio info $name failed"; continue; }
    type=$(sed -n 's/^ *standard::content-type: //p' <<<"$info")
    [ "$type" = "$want" ] || fail "$name reads as '$type', not $want"
    if [ "$want" = "$mime_type" ] && ! grep -q "standard::icon: $mime_icon," <<<"$info"; then
      fail "$name does not show the icon $mime_icon: $info"
    fi
  done
  handler=$("${desktop_env[@]}" gio mime "$mime_type") || true
  handler=${handler%%$'\n'*}
  [[ "$handler" == *": $id.desktop" ]] || fail "a map does not open in the editor: $handler"
else
  missing+=(update-mime-database update-desktop-database gio)
fi

[ "$failures" -eq 0 ] || exit 1
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: not installed: ${missing[*]} (scripts/setup installs them); all else passed"
  exit 77
fi
echo "installed and validated in a temporary prefix"
