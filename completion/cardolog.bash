# bash completion for cardolog
# SPDX-License-Identifier: MIT
# The commands, their options, the report kinds of print, and SET from the
# set files of the directory the program would work in (the current one, or
# the one -C DIR names). Plain bash only (complete, compgen): it needs
# nothing of the bash-completion package, and works beside it.

# A word as typed (COMP_WORDS keeps quotes and backslashes) as the program
# would get it: quotes and backslashes taken away, a leading ~ as $HOME.
# Nothing is evaluated.
_cardolog_dequote() {
  local in=$1 out= quote= c i
  for ((i = 0; i < ${#in}; i++)); do
    c=${in:i:1}
    if [[ -n $quote ]]; then
      if [[ $c == "$quote" ]]; then
        quote=
      elif [[ $c == \\ && $quote == '"' ]]; then
        ((i++))
        out+=${in:i:1}
      else
        out+=$c
      fi
    elif [[ $c == "'" || $c == '"' ]]; then
      quote=$c
    elif [[ $c == \\ ]]; then
      ((i++))
      out+=${in:i:1}
    else
      out+=$c
    fi
  done
  [[ $out == "~" || $out == "~/"* ]] && out=$HOME${out:1}
  printf '%s' "$out"
}

# Adds to COMPREPLY the set files in directory $1 whose names start with $2,
# without regard to case as the program finds them; a word with a / is a
# path, relative to $1 as the program takes it: its directories and set files.
_cardolog_sets() {
  local dir=$1 cur=$2 file restore name at=
  restore=$(shopt -p nullglob nocaseglob nocasematch)
  shopt -s nullglob nocaseglob nocasematch
  if [[ $cur == */* ]]; then
    at=${cur%/*}/
    [[ $at == /* ]] || at=$dir/$at
  else
    at=$dir/
  fi
  for file in "$at"*; do
    name=${file##*/}
    [[ $name == "${cur##*/}"* ]] || continue
    if [[ $cur == */* && -d $file ]]; then
      COMPREPLY+=("${cur%/*}/$name/")
    elif [[ -f $file && $name == *.set ]]; then
      [[ $cur == */* ]] && name=${cur%/*}/$name
      COMPREPLY+=("$name")
    fi
  done
  eval "$restore"
  _cardolog_quoted
}

# Names with blanks or quotes are quoted when they are put on the line; a
# directory has its / and gets no blank, to go on into it (bash would give
# the / only to one of the current directory).
_cardolog_quoted() {
  compopt -o filenames 2>/dev/null
  [[ ${COMPREPLY[*]} == */ || ${COMPREPLY[*]} == */\ * ]] && compopt -o nospace 2>/dev/null
}

# The directory the program would work in after one more -C DIR: each taken
# relative to the one before, as the program takes them.
_cardolog_enter() {
  local dir=$1 next
  next=$(_cardolog_dequote "$2")
  if [[ $next == /* ]]; then
    printf '%s' "$next"
  else
    printf '%s' "$dir/$next"
  fi
}

# Directories for DIR of -C, relative to the directory the ones before give.
_cardolog_dirs() {
  local dir=$1 cur
  cur=$(_cardolog_dequote "$2")
  if [[ $cur == /* ]]; then
    mapfile -t COMPREPLY < <(compgen -d -- "$cur")
  else
    mapfile -t COMPREPLY < <(cd "$dir" 2>/dev/null && compgen -d -- "$cur")
  fi
  COMPREPLY=("${COMPREPLY[@]/%//}")
  _cardolog_quoted
}

_cardolog() {
  COMPREPLY=()
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} dir=. command= operand=0 ended= i word
  # What stands before the word being completed: -C DIR (also -CDIR,
  # --directory DIR and --directory=DIR, which bash may split at the =), the
  # command, and how many of its operands (options aside) are already there.
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ -z $command ]]; then
      case $word in
        -C | --directory)
          [[ ${COMP_WORDS[i + 1]} == = ]] && ((i++))
          ((i++))
          ((i < COMP_CWORD)) && dir=$(_cardolog_enter "$dir" "${COMP_WORDS[i]}")
          ;;
        --directory=*) dir=$(_cardolog_enter "$dir" "${word#--directory=}") ;;
        -C?*) dir=$(_cardolog_enter "$dir" "${word#-C}") ;;
        --) ended=1 ;;
        -*) [[ -n $ended ]] && command=$word ended= ;;
        *) command=$word ended= ;;
      esac
    elif [[ -z $ended && $word == -- ]]; then
      ended=1
    elif [[ -z $ended && $word == --have ]]; then
      ((i++)) # its file is no operand
    elif [[ -n $ended || $word != --?* ]]; then
      ((operand++))
    fi
  done
  if [[ -z $command ]]; then
    if [[ $prev == -C || $prev == --directory ]] ||
      [[ $prev == = && ${COMP_WORDS[COMP_CWORD - 2]} == --directory ]]; then
      _cardolog_dirs "$dir" "$cur"
      return
    fi
    if [[ $cur == --directory=* ]]; then
      _cardolog_dirs "$dir" "${cur#--directory=}"
      COMPREPLY=("${COMPREPLY[@]/#/--directory=}")
      return
    fi
    if [[ $cur == -* && -z $ended ]]; then
      COMPREPLY=($(compgen -W "-C --directory= -h --help -V --version" -- "$cur"))
      [[ ${COMPREPLY[*]} == --directory= ]] && compopt -o nospace 2>/dev/null
    else
      COMPREPLY=($(compgen -W "status add print export missing create spares give remove import match" -- "$cur"))
    fi
    return
  fi
  local options="--help"
  case $command in
    status | missing | spares) options="--json --help" ;;
    add | give | remove) options="--dry-run --help" ;;
    create) options="--replace --help" ;;
    import) options="--dry-run --json --help" ;;
    match) options="--json --have --help" ;;
  esac
  if [[ $cur == --* && -z $ended ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi
  # The file after --have, and the list of import and match: any file.
  if [[ $command == match && ${COMP_WORDS[COMP_CWORD - 1]} == --have ]] ||
    [[ $command:$operand == import:1 || $command:$operand == match:1 ]]; then
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$(_cardolog_dequote "$cur")")
    return
  fi
  case $command:$operand in
    status:0 | add:0 | export:0 | missing:0 | spares:0 | give:0 | remove:0 | import:0 | match:0 | print:1) _cardolog_sets "$dir" "$(_cardolog_dequote "$cur")" ;;
    print:0) COMPREPLY=($(compgen -W "inventory missing" -- "$cur")) ;;
  esac
}

complete -F _cardolog cardolog
