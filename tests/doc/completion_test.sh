#!/bin/bash
# SPDX-License-Identifier: MIT
# The bash completion script in plain bash (no bash-completion package):
# COMP_WORDS and COMP_CWORD as bash sets them, COMPREPLY compared with what
# each case should offer. Lists every case that fails.
script=${1:?usage: completion_test.sh COMPLETION-SCRIPT}
set -u
source "$script" || exit 1

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/here" "$work/other dir"
touch "$work/here/TOPPS.SET" "$work/here/topps.inf" "$work/here/Fleer.set" "$work/here/notes.txt"
mkdir "$work/here/DIR.SET"
touch "$work/other dir/DONRUSS.SET" "$work/other dir/Upper Deck.SET"
mkdir -p "$work/here/sub/deeper"
touch "$work/here/sub/a.set" "$work/here/sub/b.txt"
cd "$work/here" || exit 1

failures=0
# check "WHAT IS TYPED" "EXPECTED WORDS, SORTED, |-SEPARATED": the last word
# of the typed line is the one completed (empty after a trailing blank).
check() {
  local line=$1 expected=$2
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  # A quoted word with a blank: the test writes it with an underscore.
  COMP_WORDS=("${COMP_WORDS[@]//_/ }")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _cardolog
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd'|')
  if [[ $got != "$expected" ]]; then
    echo "FAIL: '$line': got '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
}

check "cardolog " "add|create|export|give|import|match|missing|print|remove|spares|status"
check "cardolog mi" "missing"
check "cardolog -" "--directory=|--help|--version|-C|-V|-h"
check "cardolog status --" "--help|--json"
check "cardolog add --d" "--dry-run"
check "cardolog create --" "--help|--replace"
check "cardolog export --" "--help"
check "cardolog status " "Fleer.set|TOPPS.SET"
check "cardolog status T" "TOPPS.SET"
# Set names without regard to case, as the program finds them.
check "cardolog status t" "TOPPS.SET"
check "cardolog status fL" "Fleer.set"
check "cardolog add --dry-run " "Fleer.set|TOPPS.SET"
check "cardolog add TOPPS.SET " ""
check "cardolog print " "inventory|missing"
check "cardolog print missing " "Fleer.set|TOPPS.SET"
check "cardolog missing --json " "Fleer.set|TOPPS.SET"
check "cardolog spares --" "--help|--json"
check "cardolog give --" "--dry-run|--help"
check "cardolog remove --dry-run " "Fleer.set|TOPPS.SET"
check "cardolog spares TOPPS.SET " ""
check "cardolog create " ""
check "cardolog import --" "--dry-run|--help|--json"
check "cardolog match --" "--have|--help|--json"
check "cardolog import --dry-run " "Fleer.set|TOPPS.SET"
check "cardolog import TOPPS.SET n" "notes.txt"
check "cardolog match TOPPS.SET --have t" "topps.inf"
check "cardolog match --have t" "topps.inf"
check "cardolog match --have notes.txt " "Fleer.set|TOPPS.SET"
check "cardolog -C ../other_dir status " "DONRUSS.SET|Upper Deck.SET"
check "cardolog -C ../other_dir missing U" "Upper Deck.SET"
check "cardolog -C../other_dir export " "DONRUSS.SET|Upper Deck.SET"
check "cardolog -C ../oth" "../other dir/"
# Words as typed, with their quotes and backslashes.
check "cardolog -C ../other\\_dir status " "DONRUSS.SET|Upper Deck.SET"
check "cardolog -C '../other_dir' status Up" "Upper Deck.SET"
check "cardolog -C \"../other_dir\" status Upper\\_D" "Upper Deck.SET"
check "cardolog -C ../other\\_d" "../other dir/"
# --directory as -C, also as bash splits it at the "=".
check "cardolog --directory=../other_dir status " "DONRUSS.SET|Upper Deck.SET"
check "cardolog --directory = ../other_dir status " "DONRUSS.SET|Upper Deck.SET"
check "cardolog --directory ../other_dir missing U" "Upper Deck.SET"
check "cardolog --directory ../oth" "../other dir/"
check "cardolog --directory = ../oth" "../other dir/"
check "cardolog --directory=../oth" "--directory=../other dir/"
# Each -C relative to the one before, as the program takes them: the last
# one given as an absolute path wins.
check "cardolog -C .. -C other_dir status " "DONRUSS.SET|Upper Deck.SET"
check "cardolog -C ../other_dir -C $work/here status " "Fleer.set|TOPPS.SET"
check "cardolog -C .. -C oth" "other dir/"
# SET as a path: its directories and set files, relative to the -C directory.
check "cardolog status sub/" "sub/a.set|sub/deeper/"
check "cardolog status ./" "./DIR.SET/|./Fleer.set|./TOPPS.SET|./sub/"
check "cardolog export ../other_dir/u" "../other dir/Upper Deck.SET"
check "cardolog -C .. missing other_dir/d" "other dir/DONRUSS.SET"
check "cardolog status $work/here/sub/A" "$work/here/sub/a.set"
# After "--" every word is an operand.
check "cardolog -- st" "status"
check "cardolog status -- --" ""
check "cardolog add -- " "Fleer.set|TOPPS.SET"
check "cardolog add -- TOPPS.SET " ""

# Registered for the command by name, as bash looks it up.
complete -p cardolog | grep -q -- '-F _cardolog' || { echo "FAIL: not registered for cardolog"; failures=$((failures + 1)); }

if ((failures > 0)); then
  echo "$failures completion case(s) failed"
  exit 1
fi
echo "every completion case passed"
