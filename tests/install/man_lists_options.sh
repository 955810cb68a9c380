#!/bin/bash
# SPDX-License-Identifier: MIT
# Every option a program's --help names is in its manual page: man_lists_options.sh PROGRAM
# PAGE. The help is asked for without a display, as a packager's build would.
set -uo pipefail
program=$1
page=$2

if ! help=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$program" --help); then
  echo "$program --help failed" >&2
  exit 1
fi
# Option names are words that start with one or two hyphens and a letter.
options=$(grep -oE -e '(^|[^A-Za-z0-9-])--?[A-Za-z][A-Za-z0-9-]*' <<<"$help" |
  grep -oE -e '--?[A-Za-z][A-Za-z0-9-]*' | sort -u)
if [ -z "$options" ]; then
  echo "$program --help names no option" >&2
  exit 1
fi
# The page as its reader sees option names: roff's hyphens plain, its font changes gone.
text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\&//g' "$page")
status=0
for option in $options; do
  if ! grep -qE -e "(^|[^A-Za-z0-9-])$option([^A-Za-z0-9-]|\$)" <<<"$text"; then
    echo "$page: $option is in $program --help but not in the page" >&2
    status=1
  fi
done
exit $status
