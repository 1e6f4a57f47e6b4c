#!/bin/bash
# SPDX-License-Identifier: MIT
# The README's first steps as a new user follows them, once the program is
# built: the commands of its First steps run as written in a scratch HOME
# (the make commands with the build already made, `make -o program`, from
# the tests' own build tree), then the shell commands of the numbered steps
# on the PATH the install asks for; `make uninstall` then leaves nothing of
# the install, neither in HOME nor in a DESTDIR. Lists every step that fails.
set -u
src=${1:?usage: readme_steps_test.sh SOURCE-DIR BUILD-DIR}
build=${2:?usage: readme_steps_test.sh SOURCE-DIR BUILD-DIR}
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
home=$work/home
mkdir -p "$home"
base_path=/usr/local/bin:/usr/bin:/bin
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A line of the README as the user types it at a plain sh (which, unlike
# bash, leaves a ~ after PREFIX= alone); a make command with the build made
# and the install records kept in the scratch directory.
as_typed() {
  local line=$1 path=${2:-$base_path}
  if [[ $line == make\ * ]]; then
    line="make -s -o program PROGRAM_BUILD='$build' INSTALL_RECORDS='$work/records' ${line#make }"
  fi
  env -u MANPATH HOME="$home" PATH="$path" sh -c "cd '$src' && $line" >"$work/out" 2>"$work/err"
}

# The First steps: from their heading to the next one, lines joined.
steps=$(sed -n '/^## First steps/,/^## [^F]/p' "$src/README.md")
flat=$(printf '%s\n' "$steps" | tr '\n' ' ' | tr -s ' ')
mapfile -t blocks < <(printf '%s\n' "$steps" | sed -n 's/^    \(.*[^ ]\) *$/\1/p')
[[ ${blocks[0]:-} == "apt-get install make" ]] || fail "the first command is not 'apt-get install make': '${blocks[0]:-}'"

# The set-up commands: make run builds (done) and starts the screens (it
# needs a terminal, tested elsewhere); the install puts cardolog on a PATH.
install_line=
for line in "${blocks[@]:1}"; do
  case $line in
    "make run")
      # It builds (done) and starts the program in ~/cardolog, here one that
      # ends as the first start does: no set created is status 1, which is
      # the user's choice and no failure of make; a run-time error is one.
      mkdir -p "$work/stub"
      for status in 1 0 3; do
        printf '#!/bin/sh\nexit %s\n' "$status" >"$work/stub/cardolog"
        chmod +x "$work/stub/cardolog"
        env HOME="$home" PATH="$base_path" sh -c "cd '$src' && make -s -o program PROGRAM_BUILD='$work/stub' run" \
          >/dev/null 2>"$work/err"
        got=$?
        if [[ $status == 3 ]]; then
          ((got != 0)) || fail "make run ended well after the program's status 3"
        elif ((got != 0)); then
          fail "make run failed after the program's status $status: $(cat "$work/err")"
        fi
      done
      [[ -d $home/cardolog ]] || fail "make run made no ~/cardolog"
      ;;
    "make install "*) install_line=$line ;;
    *) fail "a set-up command this test does not know: '$line'" ;;
  esac
done
[[ -n $install_line ]] || fail "no 'make install' among the set-up commands"
path=$base_path
if [[ -n $install_line ]]; then
  as_typed "$install_line" || fail "'$install_line' failed: $(cat "$work/err")"
  # The line it prints for a PATH without the directory, taken as the user would.
  export_line=$(sed -n 's/^  \(export PATH=.*\)$/\1/p' "$work/err")
  if [[ -z $export_line ]]; then
    fail "'$install_line' did not say how to put its bin on PATH: $(cat "$work/err")"
  else
    path=$(env HOME="$home" PATH="$base_path" sh -c "$export_line && printf %s \"\$PATH\"")
  fi
  found=$(PATH=$path command -v cardolog)
  [[ $found == "$home/.local/bin/cardolog" ]] || fail "cardolog on the PATH asked for is '$found'"
  if command -v man >/dev/null 2>&1; then
    page=$(env -u MANPATH HOME="$home" PATH="$path" man -w cardolog 2>&1)
    [[ $page == "$home/.local/share/man/man1/cardolog.1"* ]] || fail "man cardolog finds '$page'"
  fi
  # Where bash-completion looks for a user's own completions.
  [[ -f $home/.local/share/bash-completion/completions/cardolog ]] || fail "no completion where bash-completion looks"
  # The copyright line of --version is the licence's own.
  copyright=$(PATH=$path cardolog --version | sed -n 2p)
  grep -qxF "$copyright" "$src/LICENSE" || fail "--version says '$copyright', which LICENSE does not"
fi

# The shell commands of the numbered steps, on the set step 2 makes.
PATH=$path HOME=$home cardolog -C "$home/cardolog" create TOPPS 10 3 "Topps 1990" || fail "cannot create the set of step 2"
ran=0
while IFS= read -r command; do
  [[ $command =~ \ (status|missing|print|export|add)\  ]] || continue
  ran=$((ran + 1))
  if ! as_typed "$command" "$path"; then
    fail "'$command' failed: $(cat "$work/err")"
  elif [[ ! -s $work/out || -s $work/err ]]; then
    fail "'$command' printed '$(cat "$work/out")' and on stderr '$(cat "$work/err")'"
  fi
done < <(printf '%s\n' "$flat" | grep -o '`cardolog [^`]*`' | tr -d '`')
((ran > 0)) || fail "no shell command in the numbered steps"

# make uninstall, as the steps name it, takes away all the install put.
uninstall_line=$(printf '%s\n' "$flat" | grep -o '`make uninstall[^`]*`' | tr -d '`' | head -n 1)
if [[ -z $uninstall_line ]]; then
  fail "the steps name no 'make uninstall'"
else
  as_typed "$uninstall_line" || fail "'$uninstall_line' failed: $(cat "$work/err")"
  left=$(cd "$home" && find . -path ./cardolog -prune -o -print)
  [[ $left == . ]] || fail "'$uninstall_line' left in HOME: $left"
fi

# Into a DESTDIR, as the Set-up names it: nothing is left, and what was
# there before stays as it was.
staged=$(sed -n 's/^    \(make install [^#]*DESTDIR=[^ #]*\).*/\1/p' "$src/README.md" | head -n 1)
if [[ -z $staged ]]; then
  fail "the README names no staged 'make install ... DESTDIR=...'"
else
  destdir=${staged##*DESTDIR=}
  for stage in "$work/new" "$work/old"; do
    [[ $stage == */old ]] && mkdir -p "$stage/usr/bin" "$stage/usr/share/man" && touch "$stage/usr/bin/other"
    before=$(cd "$work" && find "${stage#"$work"/}" 2>/dev/null | sort)
    line=${staged/"DESTDIR=$destdir"/"DESTDIR=$stage"}
    as_typed "$line" || fail "'$line' failed: $(cat "$work/err")"
    [[ -x $stage/usr/bin/cardolog ]] || fail "'$line' installed no usr/bin/cardolog"
    [[ -s $work/err ]] && fail "'$line' said: $(cat "$work/err")"
    as_typed "make uninstall ${line#make install }" || fail "its uninstall failed: $(cat "$work/err")"
    after=$(cd "$work" && find "${stage#"$work"/}" 2>/dev/null | sort)
    [[ $after == "$before" ]] || fail "install and uninstall into $stage left: $after"
  done
fi

if ((failures > 0)); then
  echo "$failures step(s) failed"
  exit 1
fi
echo "every step of the README worked as written"
