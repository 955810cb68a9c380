#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the real editor with a small map in an X server of its own at a scale (2 unless told),
# waits for its window, and checks that after a few seconds it is still alive and the screen
# shows the map's terrain colours.
#
#   scaled_window.sh CORVANE SCREEN_PROBE [SCALE]
#
# SMOKE_SHOT=FILE.png keeps the last picture of the screen. Exit status 77 (skipped) only when
# there is no Xvfb.
set -u
corvane=$(realpath "$1")
probe=$(realpath "$2")
scale=${3:-2}

if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed (scripts/setup installs it)"
  exit 77
fi

work=$(mktemp -d)
xvfb=
editor=
cleanup() {
  [ -n "$editor" ] && kill "$editor" 2>/dev/null && wait "$editor" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$(realpath "$0")")/x_server.sh"
start_xvfb

# 30 x 20 hexes in rows of light woods, heavy woods and mountains.
{
  echo "30 20"
  row=$(printf "'0\"1^2%.0s" $(seq 10))
  for _ in $(seq 20); do echo "$row"; done
  echo "-1"
  echo "-1 -1 -1 -1"
} >"$work/small.map"

# Everything the editor keeps, settings and scratch alike, stays in the test's folder.
(
  cd "$work" &&
    exec env -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI QT_QPA_PLATFORM=xcb \
      QT_SCALE_FACTOR="$scale" HOME="$work" XDG_CONFIG_HOME="$work/config" \
      XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work" \
      "$corvane" small.map
) >"$work/corvane.log" 2>&1 &
editor=$!

# Light woods, heavy woods and mountain, as the view draws them.
colours=(00c800:200 009600:200 969600:200)
probe_screen() {
  env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI QT_QPA_PLATFORM=xcb \
    XDG_RUNTIME_DIR="$work" "$probe" "$@" "${colours[@]}" 2>>"$work/probe_errors.log"
}
shown=
for _ in $(seq 20); do
  kill -0 "$editor" 2>/dev/null || fail "the editor ended before it showed the map"
  if probe_screen --timeout 1 >"$work/probe.log"; then
    shown=yes
    break
  fi
done
[ -n "$shown" ] || { cat "$work/probe.log"; fail "the map did not appear on the screen"; }
sleep 3
kill -0 "$editor" 2>/dev/null || fail "the editor ended within a few seconds"
probe_screen --save "${SMOKE_SHOT:-$work/shot.png}" || fail "the map is no longer on the screen"
echo "PASS: the editor is alive at scale $scale and shows the map"
