#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_newer_api.sh [--cmake] LIST PATH...: fails naming every use of the API in LIST, in the
# C++ and CMake files under the folders given (with --cmake, the CMake files, the Makefile and
# the shell scripts). The versions installed here are newer than the oldest the build accepts,
# so the compiler and CMake alone cannot tell. Exit 1 for a use found, 2 for a broken list.
set -uo pipefail
kinds=(-name '*.cpp' -o -name '*.h' -o -name CMakeLists.txt -o -name '*.cmake')
if [ "${1:-}" = --cmake ]; then
  kinds=(-name CMakeLists.txt -o -name '*.cmake' -o -name Makefile -o -name '*.sh' -o -name run)
  shift
fi
list=$1
shift

# A file named is read whatever its name; below a folder, the files of the kinds above, leaving
# out the folders named planted, which hold such uses on purpose for this check's own test.
files=()
while IFS= read -r -d '' f; do
  files+=("$f")
done < <(for root in "$@"; do
           if [ -d "$root" ]; then
             find "$root" -mindepth 1 -type d -name planted -prune -o -type f \( "${kinds[@]}" \) \
               -print0
           else
             printf '%s\0' "$root"
           fi
         done | sort -z)
if [ ${#files[@]} -eq 0 ]; then
  echo "check_newer_api: no files to read under $*" >&2
  exit 2
fi

status=0
entries=0
while IFS=$'\t' read -r since pattern example what; do
  [[ -z "$since" || "$since" == \#* ]] && continue
  entries=$((entries + 1))
  # An expression that grep rejects, or that misses its own example, would pass everything.
  if ! grep -qE -- "$pattern" <<<"$example"; then
    echo "$list: the expression for $what does not match its example: $example" >&2
    exit 2
  fi
  while IFS= read -r hit; do
    where=${hit%%:*}
    rest=${hit#*:}
    code=${rest#*:}
    echo "$where:${rest%%:*}: $what ($since): ${code#"${code%%[![:space:]]*}"}"
    status=1
  done < <(grep -nHE -- "$pattern" "${files[@]}")
done <"$list"
if [ "$entries" -eq 0 ]; then
  echo "$list: no entries" >&2
  exit 2
fi

[ "$status" -eq 0 ] && echo "none of the $entries entries of $list in ${#files[@]} files"
exit "$status"
