# SPDX-License-Identifier: MIT
# What the smoke tests share, sourced once `work` names a folder of the test's own.

# Says why the test failed, with the end of each log in $work, and fails it.
fail() {
  echo "FAIL: $*"
  for log in "$work"/*.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -n 20 "$log"; }
  done
  exit 1
}

# Starts an X server on a free display and exports DISPLAY; xvfb holds its process. Xvfb picks
# the display and writes its number once it accepts clients, but servers started at the same
# moment can race for one number, and the loser ends: it is tried again.
start_xvfb() {
  for _ in 1 2 3 4 5; do
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" \
      2>>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do
      [ -s "$work/display" ] && break
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.1
    done
    if [ -s "$work/display" ]; then
      export DISPLAY=":$(head -n 1 "$work/display")"
      sleep 0.5
      if kill -0 "$xvfb" 2>/dev/null; then
        # A client connects to the display: it is this server's (xdotool, where installed).
        ! command -v xdotool >/dev/null || xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
      fi
    fi
    kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    xvfb=
  done
  fail "Xvfb gave no display"
}
