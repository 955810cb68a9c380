#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian package that make package leaves in PACKAGE_DIR: lintian finds nothing to
# report (errors, warnings, nor notes such as missing hardening), and the package carries the
# licence and changelog where Debian looks, compressed manual pages and stripped programs.
# Usage: package_test.sh PACKAGE_DIR VERSION. Exit 77 (skipped) when there is no package to
# check (make test builds it first) or lintian is not installed (scripts/setup installs it).
set -euo pipefail
dir=$1 version=$2

deb=$dir/corvane_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
  echo "SKIPPED: no package at $deb (make test builds it with make package)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

dpkg-deb -x "$deb" "$work/root"
doc=$work/root/usr/share/doc/corvane
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$doc/copyright" 2>/dev/null || fail "no machine-readable copyright file in $doc"
# A package of its own authors' names its changelog changelog.gz, newest release first.
if [ -f "$doc/changelog.gz" ]; then
  head=$(gzip -dc "$doc/changelog.gz" | head -n 1)
  [[ "$head" == "corvane ($version) "* ]] || fail "the changelog starts with '$head'"
else
  fail "no changelog.gz in $doc"
fi
for page in corvane corvane-map; do
  [ -f "$work/root/usr/share/man/man1/$page.1.gz" ] || fail "no compressed manual page $page(1)"
done
for program in corvane corvane-map; do
  binary=$work/root/usr/bin/$program
  [ -f "$binary" ] || { fail "no usr/bin/$program"; continue; }
  if readelf -S -W "$binary" | grep -qE ' \.(symtab|comment|debug_[a-z]+) '; then
    fail "usr/bin/$program is not stripped"
  fi
done
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ ", $recommends," == *", qt6-wayland,"* ]] || fail "qt6-wayland is not recommended: '$recommends'"

if command -v lintian >/dev/null; then
  # --info shows the notes too; any tag at all fails, with lintian's explanation.
  out=$(lintian --info --display-info --pedantic --tag-display-limit 0 "$deb" 2>&1) ||
    fail "lintian exited with $?"
  if grep -E '^[EWIP]: ' <<<"$out" >/dev/null; then
    fail "lintian reports:"
    echo "$out" >&2
  fi
else
  [ "$failures" -eq 0 ] || exit 1
  echo "SKIPPED: lintian is not installed (scripts/setup installs it); all else passed"
  exit 77
fi
[ "$failures" -eq 0 ] || exit 1
echo "$deb is lintian clean"
