#!/usr/bin/env bash
# The bash completion, sourced as bash-completion loads it, completes what each word may be:
# every option --help lists, directories and GEDCOM files for DIR, directories after
# "--drive X=", files for the options that take one, nothing for numbers.
# Usage: completion_test.sh KINREL COMPLETION_FILE
set -uo pipefail
kinrel=$1
completion=$2
source /usr/share/bash-completion/bash_completion || exit 1
source "$completion" || exit 1

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/paf" "$tmp/paf2"
touch "$tmp/rins.txt" "$tmp/report.txt" "$tmp/family.ged" "$tmp/OLD.GED"
mkdir "$tmp/paf2/trees"
touch "$tmp/paf2/trees/family.ged" "$tmp/paf2/trees/notes.txt"

failures=0

# Completes the last of the given words as bash would hand them over: "=" is a word of its own,
# written without blanks around it on the line.
completions() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE=""
  local previous=""
  for word in "$@"; do
    if [[ -n $COMP_LINE && $word != = && $previous != = ]]; then COMP_LINE+=" "; fi
    COMP_LINE+=$word
    previous=$word
  done
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _kinrel kinrel "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {
  local expected=$1
  shift
  local got
  got=$(completions "$@")
  if [[ $got != "$expected" ]]; then
    printf 'completing [%s]: expected [%s], got [%s]\n' "$*" "$expected" "$got" >&2
    failures=1
  fi
}

expect "--rin-file" kinrel --rin
expect "$tmp/OLD.GED $tmp/family.ged $tmp/paf $tmp/paf2" kinrel "$tmp/"
expect "$tmp/paf $tmp/paf2" kinrel --report 1 "$tmp/p"
expect "$tmp/OLD.GED $tmp/family.ged $tmp/paf $tmp/paf2 $tmp/report.txt $tmp/rins.txt" \
  kinrel --output "$tmp/"
expect "$tmp/rins.txt" kinrel --rin-file "$tmp/ri"
expect "$tmp/rins.txt" kinrel --rin-file = "$tmp/ri"
expect "$tmp/report.txt" kinrel --printer "$tmp/rep"
expect "$tmp/rins.txt" kinrel --import "$tmp/ri"
expect "$tmp/paf $tmp/paf2" kinrel --import "$tmp/family.ged" "$tmp/pa"
expect "$tmp/paf $tmp/paf2" kinrel --drive D = "$tmp/"
expect "" kinrel --report ""
expect "" kinrel --lock-wait ""
expect "" kinrel --relation 1 ""
expect "$tmp/OLD.GED $tmp/family.ged $tmp/paf $tmp/paf2" kinrel --relation 1 3 "$tmp/"
expect "$tmp/paf2/trees/family.ged" kinrel --report 1 "$tmp/paf2/trees/"

# Every option the program lists is offered.
offered=" $(completions kinrel -) "
source "$(dirname "$0")/listed_options.sh"
listed=$(listed_options "$kinrel") || exit 1
for option in $listed; do
  if [[ $offered != *" $option "* ]]; then
    echo "kinrel --help lists $option, but the completion does not offer it" >&2
    failures=1
  fi
done
exit $failures
