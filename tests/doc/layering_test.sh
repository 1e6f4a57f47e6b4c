#!/bin/sh
# SPDX-License-Identifier: MIT
# The include arrows of src/ point one way: every `#include "..."` from one
# folder into another is one the table below allows, the folders form no
# circle, and the terminal's and the pictures' libraries stay in their rooms.
# Lists every arrow against the order and fails when there is any.
top=${1:?usage: layering_test.sh SOURCE-DIR}
cd "$top/src" || exit 2

# What each folder may include besides itself: folders, or single headers
# where a room needs one piece of another. The order, top first:
#   app (the dispatch) -> app/screens, app/shell (two programs, apart)
#     -> cards, reports -> setfiles -> selector -> ui -> platform -> system
# and inside platform:
#   services -> every room   (the power-on state of them all)
#   terminal -> pc, pictures -> root
#   printer  -> files, pc/display.h -> root
#   pc       -> files/file_name_text.h (a run-time error names its file as
#               the selector shows it), pictures (the graphics' fonts) -> root
#   pictures -> root,  files -> root
# Only app starts the machine (services) and reaches the terminal; system
# is below everything and includes nothing. The screens and the shell
# commands share nothing above the layers below them.
allowed() {
  rooms="platform platform/pc platform/files platform/printer system"
  case "$1" in
    app) echo "app/screens app/shell cards reports setfiles selector ui $rooms platform/terminal platform/services" ;;
    app/screens | app/shell) echo "cards reports setfiles selector ui $rooms platform/terminal platform/services" ;;
    cards | reports) echo "setfiles selector ui $rooms" ;;
    setfiles) echo "selector ui $rooms" ;;
    selector) echo "ui $rooms" ;;
    ui) echo "$rooms" ;;
    platform/services) echo "$rooms platform/terminal platform/pictures" ;;
    platform/terminal) echo "platform platform/pc platform/pictures system" ;;
    platform/printer) echo "platform platform/files platform/pc/display.h system" ;;
    platform/pc) echo "platform platform/files/file_name_text.h platform/pictures system" ;;
    platform/pictures | platform/files) echo "platform system" ;;
    platform) echo "system" ;;
    system) echo "" ;;
    *) echo "?" ;;
  esac
}

# The folder a path in src/ belongs to: a room of platform, platform's root,
# or a top folder.
folder() {
  case "$1" in
    platform/*/* | app/*/*) echo "${1%/*}" ;;
    platform/*) echo platform ;;
    */*) echo "${1%%/*}" ;;
    *) echo . ;;
  esac
}

failures=$(mktemp) arrows=$(mktemp)
trap 'rm -f "$failures" "$arrows"' EXIT

find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort | while read -r file; do
  from=$(folder "$file")
  [ "$(allowed "$from")" = "?" ] && echo "$file: a folder the order does not know ($from)" >>"$failures"
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" | while read -r header; do
    to=$(folder "$header")
    [ "$to" = "$from" ] && continue
    echo "$from $to" >>"$arrows"
    ok=no
    for entry in $(allowed "$from"); do
      [ "$entry" = "$to" ] || [ "$entry" = "$header" ] && ok=yes
    done
    [ $ok = yes ] || echo "$file includes $header: $from -> $to is against the order" >>"$failures"
  done
  # The libraries behind the terminal and the pictures, each in its one place.
  grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*<\(n\{0,1\}curses[^>]*\|ncursesw/[^>]*\|term\.h\|termcap\.h\|unctrl\.h\|termios\.h\)>' "$file" |
    while IFS= read -r line; do
      case "$file" in platform/terminal/*) ;; *) echo "$file:$line: terminal headers belong in platform/terminal/" >>"$failures" ;; esac
    done
  grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*<chafa' "$file" | while IFS= read -r line; do
    [ "$file" = platform/pictures/picture_cells.cpp ] ||
      echo "$file:$line: chafa belongs in platform/pictures/picture_cells.cpp alone" >>"$failures"
  done
done

# A circle between folders, whatever the table says.
if ! sort -u "$arrows" | tsort >/dev/null 2>"$arrows.loop"; then
  echo "the folders include each other in a circle:" >>"$failures"
  cat "$arrows.loop" >>"$failures"
fi
rm -f "$arrows.loop"

if [ -s "$failures" ]; then
  cat "$failures"
  exit 1
fi
