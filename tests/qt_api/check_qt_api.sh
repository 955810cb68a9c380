#!/usr/bin/env bash
# check_qt_api.sh LIST FOLDER...: fails naming every use, in the C++ and CMake files under the
# folders, of the Qt API in LIST (newer_than_6_2.txt), and every find_package(Qt6) that does not
# ask for 6.2. The compiler cannot tell: the Qt it builds with is newer than the oldest accepted.
# Exit 1 for a use found, 2 for a broken list.
set -uo pipefail
list=$1
shift

# A file named is read whatever its name; below a folder, the C++ and CMake files, leaving out
# the folders named planted, which hold such uses on purpose for this check's own test.
files=()
while IFS= read -r -d '' f; do
  files+=("$f")
done < <(for root in "$@"; do
           if [ -d "$root" ]; then
             find "$root" -mindepth 1 -type d -name planted -prune -o -type f \
               \( -name '*.cpp' -o -name '*.h' -o -name CMakeLists.txt -o -name '*.cmake' \) -print0
           else
             printf '%s\0' "$root"
           fi
         done | sort -z)
if [ ${#files[@]} -eq 0 ]; then
  echo "check_qt_api: no C++ or CMake files under $*" >&2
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
    echo "$where:${rest%%:*}: $what is Qt $since API: ${code#"${code%%[![:space:]]*}"}"
    status=1
  done < <(grep -nHE -- "$pattern" "${files[@]}")
done <"$list"
if [ "$entries" -eq 0 ]; then
  echo "$list: no entries" >&2
  exit 2
fi

while IFS= read -r hit; do
  echo "$hit: find_package(Qt6) without the minimum 6.2"
  status=1
done < <(grep -nHE '^[[:space:]]*find_package\(Qt6\b' "${files[@]}" | grep -vE 'find_package\(Qt6 6\.2 ')

[ "$status" -eq 0 ] && echo "no Qt API newer than 6.2 in ${#files[@]} files ($entries entries)"
exit "$status"
