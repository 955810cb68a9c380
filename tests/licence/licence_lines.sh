#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source file names its licence in its first line, or in its second after a #! line:
# lists those that do not and fails.
set -euo pipefail
root=$1
cd "$root"
missing=()
while IFS= read -r -d '' file; do
  head=$(head -n 2 "$file")
  first=${head%%$'\n'*}
  if [[ $first == '#!'* ]]; then
    line=$(sed -n 2p "$file")
  else
    line=$first
  fi
  [[ $line == *'SPDX-License-Identifier: MIT'* ]] || missing+=("$file")
done < <(find src tests tools bench res fuzz data cmake scripts examples translations .ci \
           \( -name corpus -o -name crashes \) -prune -o -type f \
           \( -name '*.cpp' -o -name '*.h' -o -name '*.cmake' -o -name '*.sh' -o -name '*.py' \
              -o -name CMakeLists.txt -o -path .ci/run -o -path scripts/setup \
              -o -path scripts/screenshot \) -print0 2>/dev/null)
for file in CMakeLists.txt Makefile; do
  [[ $(head -n 1 "$file") == *'SPDX-License-Identifier: MIT'* ]] || missing+=("$file")
done
if [ ${#missing[@]} -gt 0 ]; then
  printf 'no SPDX licence line: %s\n' "${missing[@]}" >&2
  exit 1
fi
echo "every source file names its licence"
