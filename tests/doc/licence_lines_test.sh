#!/bin/sh
# SPDX-License-Identifier: MIT
# Every source file names its licence in its first lines: lists the ones
# that do not, and fails when there are any.
top=${1:?usage: licence_lines_test.sh SOURCE-DIR}
missing=$(find "$top/src" "$top/tests" "$top/bench" "$top/scripts" "$top/.ci" "$top/completion" -type f \
  \( -name '*.cpp' -o -name '*.c' -o -name '*.h' -o -name '*.sh' -o -name '*.bash' -o -name 'run' -o -path "$top/scripts/*" \) |
  while read -r file; do
    head -n 3 "$file" | grep -q 'SPDX-License-Identifier: MIT' || echo "$file"
  done)
for file in "$top/CMakeLists.txt" "$top/Makefile" "$top/cardolog.1"; do
  head -n 3 "$file" | grep -q 'SPDX-License-Identifier: MIT' || missing="$missing $file"
done
if [ -n "$missing" ]; then
  echo "without an SPDX licence line:" $missing
  exit 1
fi
