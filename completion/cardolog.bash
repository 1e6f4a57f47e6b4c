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

# Adds to COMPREPLY the set files in directory $1 whose names start with $2.
_cardolog_sets() {
  local dir=$1 cur=$2 file restore
  restore=$(shopt -p nullglob nocaseglob)
  shopt -s nullglob nocaseglob
  for file in "$dir"/*.set; do
    [[ -f $file ]] || continue
    file=${file##*/}
    [[ $file == "$cur"* ]] && COMPREPLY+=("$file")
  done
  eval "$restore"
  # Names with blanks or quotes are quoted when they are put on the line.
  compopt -o filenames 2>/dev/null
}

_cardolog() {
  COMPREPLY=()
  local cur=${COMP_WORDS[COMP_CWORD]} dir=. command= operand=0 i word
  # What stands before the word being completed: -C DIR, the command, and
  # how many of its operands (options aside) are already there.
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ -z $command ]]; then
      case $word in
        -C) ((i++)); dir=$(_cardolog_dequote "${COMP_WORDS[i]}") ;;
        -C?*) dir=$(_cardolog_dequote "${word#-C}") ;;
        -*) ;;
        *) command=$word ;;
      esac
    elif [[ $word == --have ]]; then
      ((i++)) # its file is no operand
    elif [[ $word != --?* ]]; then
      ((operand++))
    fi
  done
  if [[ ${COMP_WORDS[COMP_CWORD - 1]} == -C && -z $command ]]; then
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -d -- "$(_cardolog_dequote "$cur")")
    return
  fi
  if [[ -z $command ]]; then
    if [[ $cur == -* ]]; then
      COMPREPLY=($(compgen -W "-C -h --help -V --version" -- "$cur"))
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
  if [[ $cur == --* ]]; then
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
