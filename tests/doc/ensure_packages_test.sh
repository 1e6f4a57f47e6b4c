#!/bin/bash
# SPDX-License-Identifier: MIT
# scripts/ensure-packages against stand-ins for dpkg-query, id, sudo, su and
# apt-get: as root it installs, as a user through sudo (asking for the
# password only where a terminal is there), and otherwise the line it prints
# installs every missing package when run as shown. Lists every case that
# fails.
script=${1:?usage: ensure_packages_test.sh ENSURE-PACKAGES}
set -u
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
stubs=$work/bin
mkdir -p "$stubs"
log=$work/log
ln -s "$(type -P sh)" "$stubs/sh"
ln -s "$(type -P true)" "$stubs/true"
# Only the packages named in INSTALLED are installed.
cat >"$stubs/dpkg-query" <<'STUB'
#!/bin/sh
for pkg; do :; done
case " $INSTALLED " in *" $pkg "*) printf 'install ok installed' ;; esac
STUB
cat >"$stubs/id" <<'STUB'
#!/bin/sh
if [ -n "$AS_ROOT" ]; then echo 0; else echo 1000; fi
STUB
# sudo -n fails where it would ask for a password; sudo itself runs the
# command as root (the password typed).
cat >"$stubs/sudo" <<'STUB'
#!/bin/sh
if [ "$1" = -n ]; then
  [ -n "$SUDO_ASKS" ] && exit 1
  shift
elif [ -n "$SUDO_ASKS" ]; then
  echo "sudo asked" >>"$LOG"
fi
AS_ROOT=1 exec "$@"
STUB
cat >"$stubs/su" <<'STUB'
#!/bin/sh
[ "$1" = -c ] && AS_ROOT=1 exec sh -c "$2"
exit 1
STUB
cat >"$stubs/apt-get" <<'STUB'
#!/bin/sh
if [ -n "$AS_ROOT" ]; then who=root; else who=user; fi
echo "$who $*" >>"$LOG"
[ -n "$AS_ROOT" ]
STUB
chmod +x "$stubs"/*
updated="root update"
installed="root install -y --no-install-recommends a c"

failures=0
# check WHAT STATUS EXPECTED-LOG [ENV...]: runs the script for packages a b c
# (b installed) with the stand-ins and the environment given.
check() {
  local what=$1 status=$2 expected=$3
  shift 3
  : >"$log"
  env -i PATH="$stubs" LOG="$log" INSTALLED=b "$@" sh "$script" a b c </dev/null >/dev/null 2>"$work/err"
  local got=$?
  [[ $got == "$status" ]] || { echo "FAIL: $what: status $got, expected $status"; failures=$((failures + 1)); }
  [[ $(cat "$log") == "$expected" ]] ||
    { echo "FAIL: $what: ran '$(cat "$log")', expected '$expected'"; failures=$((failures + 1)); }
}
# The line printed for a user to run, run as shown; it must install it all as root.
check_fallback() {
  local what=$1 line
  line=$(sed -n 's/^  //p' "$work/err")
  [[ -n $line ]] || { echo "FAIL: $what: no line to run: $(cat "$work/err")"; failures=$((failures + 1)); return; }
  : >"$log"
  env -i PATH="$stubs" LOG="$log" sh -c "$line" >/dev/null 2>&1
  [[ $(grep -v "sudo asked" "$log") == "$updated"$'\n'"$installed" ]] ||
    { echo "FAIL: $what: '$line' ran '$(cat "$log")'"; failures=$((failures + 1)); }
}

check "nothing missing" 0 "" INSTALLED="a b c"
check "as root" 0 "$updated"$'\n'"$installed" AS_ROOT=1
check "sudo without a password" 0 "$updated"$'\n'"$installed"
check "sudo that asks, no terminal" 1 "" SUDO_ASKS=1
check_fallback "sudo that asks, no terminal"
rm "$stubs/sudo"
check "no sudo" 1 ""
check_fallback "no sudo"
if ! grep -q "su -c" "$work/err"; then
  echo "FAIL: without sudo the line is not for su: $(cat "$work/err")"
  failures=$((failures + 1))
fi

# With a terminal, sudo asks for the password itself.
if command -v script >/dev/null 2>&1; then
  cat >"$stubs/sudo" <<'STUB'
#!/bin/sh
if [ "$1" = -n ]; then
  exit 1
fi
echo "sudo asked" >>"$LOG"
AS_ROOT=1 exec "$@"
STUB
  chmod +x "$stubs/sudo"
  : >"$log"
  env -i PATH="$stubs" LOG="$log" INSTALLED=b "$(command -v script)" -qec "sh '$script' a b c" /dev/null >/dev/null 2>&1
  status=$?
  [[ $status == 0 && $(cat "$log") == "sudo asked"$'\n'"$updated"$'\n'"$installed" ]] ||
    { echo "FAIL: sudo that asks, on a terminal: status $status, ran '$(cat "$log")'"; failures=$((failures + 1)); }
else
  echo "script(1) is not installed: the case with a terminal is not run"
fi

if ((failures > 0)); then
  echo "$failures case(s) failed"
  exit 1
fi
echo "every case passed"
