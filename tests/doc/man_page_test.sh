#!/bin/sh
# SPDX-License-Identifier: MIT
# The man page formats without a single warning from groff or man.
# Exit status 77 (a skip for ctest) where man or groff is not installed.
set -u
page=$1
if ! command -v man >/dev/null 2>&1 || ! command -v groff >/dev/null 2>&1; then
  echo "skipped: man and groff are needed to check $page (Debian: man-db, groff-base)"
  exit 77
fi
[ -r "$page" ] || { echo "cannot read $page"; exit 1; }
warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  printf '%s\n' "$warnings"
  exit 1
fi
# A page that formats to nothing would warn of nothing either.
text=$(MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS ENVIRONMENT FILES "EXIT STATUS" EXAMPLES; do
  if ! printf '%s\n' "$text" | grep -qx "$section"; then
    echo "$page has no $section section"
    exit 1
  fi
done
# Every command of the SYNOPSIS has an entry of its own under COMMANDS: a tag
# line with the body indented below it, not words run into the one before.
commands=$(printf '%s\n' "$text" | sed -n '/^SYNOPSIS/,/^DESCRIPTION/s/^ *cardolog \[-C DIR\] \([a-z]*\).*/\1/p')
[ -n "$commands" ] || { echo "$page has no command in its SYNOPSIS"; exit 1; }
for command in $commands; do
  if ! printf '%s\n' "$text" | sed -n '/^COMMANDS/,/^[A-Z]/p' |
    awk -v c="$command" 'tag && /^              [^ ]/ { found = 1 } { tag = index($0, "       " c " ") == 1 } END { exit !found }'; then
    echo "$page has no entry of its own for $command under COMMANDS"
    exit 1
  fi
done
# Each exit status is listed once.
repeated=$(printf '%s\n' "$text" | sed -n '/^EXIT STATUS/,/^[A-Z]/s/^       \([0-9][0-9, .]*\).*/\1/p' |
  grep -oE '[0-9]+' | sort -n | uniq -d)
if [ -n "$repeated" ]; then
  echo "$page lists these exit statuses more than once:" $repeated
  exit 1
fi
