#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the real editor on a small map in an X server and a D-Bus session of its own with the
# accessibility bus, and reads what a screen reader would hear (accessibility_tree.py).
#
#   accessibility_tree.sh CORVANE
#
# Exit status 77 (skipped) only when a tool it needs is not installed (scripts/setup does).
set -u
if [ "${1:-}" != --inside ]; then
  for tool in Xvfb xdotool dbus-run-session /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  /usr/bin/python3 -c "import pyatspi" 2>/dev/null ||
    { echo "SKIP: python3-pyatspi is not installed"; exit 77; }
  exec dbus-run-session -- "$0" --inside "$@"
fi
corvane=$(realpath "$2")
here=$(dirname "$(realpath "$0")")

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null && wait "${pids[i]}" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

. "$here/x_server.sh"
start_xvfb
pids+=("$xvfb")
export XDG_RUNTIME_DIR="$work"
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
pids+=($!)

# Two hexes: clear at level 2, a mountain at level 3.
printf '2 1\n.2^3\n' >"$work/two.map"
(
  cd "$work" &&
    exec env QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
      HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" \
      XDG_CACHE_HOME="$work/cache" \
      "$corvane" two.map
) >"$work/corvane.log" 2>&1 &
pids+=($!)

window=
for _ in $(seq 150); do
  kill -0 "${pids[-1]}" 2>/dev/null || fail "the editor ended"
  window=$(xdotool search --name 'two.map' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no window of the editor"
/usr/bin/python3 "$here/accessibility_tree.py" "$window" || fail "the tree is not as it should be"
