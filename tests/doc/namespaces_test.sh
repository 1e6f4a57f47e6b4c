#!/bin/sh
# SPDX-License-Identifier: MIT
# A platform header's names live in the namespace the header is named for
# (key_sequences.h: key_sequences::), so a call says where to look; the one
# exception is namespace dosfile, whose headers files/dosfile.h gathers.
# Lists the headers that disagree and fails when there are any.
top=${1:?usage: namespaces_test.sh SOURCE-DIR}
cd "$top/src/platform" || exit 2
umbrella=files/dosfile.h
wrong=$(find . -name '*.h' | sed 's|^\./||' | sort | while read -r header; do
  name=$(basename "$header" .h)
  namespace=$(sed -n 's/^namespace \([a-z_0-9]*\) {.*/\1/p' "$header" | head -n 1)
  [ -z "$namespace" ] && [ "$header" = "$umbrella" ] && continue
  [ "$namespace" = "$name" ] && continue
  [ "$namespace" = dosfile ] && grep -q "#include \"platform/$header\"" "$umbrella" && continue
  echo "$header: namespace ${namespace:-(none)}"
done)
if [ -n "$wrong" ]; then
  echo "platform headers whose namespace is not their name:"
  echo "$wrong"
  exit 1
fi
