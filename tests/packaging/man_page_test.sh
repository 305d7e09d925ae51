#!/usr/bin/env bash
# The man page is clean for mandoc's lint, and every option that --help lists has its own entry
# under OPTIONS, so that an option added to the program without a word in the page fails here.
# Usage: man_page_test.sh KINREL MAN_PAGE
set -euo pipefail
kinrel=$1
page=$2

lint=$(mandoc -Tlint "$page" 2>&1) || true
if [ -n "$lint" ]; then
  printf 'mandoc -Tlint %s:\n%s\n' "$page" "$lint" >&2
  exit 1
fi

# The page as a reader sees it, without the overstrikes of bold and underlined text.
options_section=$(mandoc -Tascii "$page" | sed 's/.\x08//g' | sed -n '/^OPTIONS$/,/^[A-Z]/p')
source "$(dirname "$0")/listed_options.sh"
listed=$(listed_options "$kinrel")

missing=0
for option in $listed; do
  # An entry's tag: the option, alone or among others ("-h, --help"), then its argument.
  if ! grep -qE -- "^ {7}([^ ]+, )*${option}( |,|$)" <<<"$options_section"; then
    echo "kinrel --help lists $option, but the man page has no entry for it under OPTIONS" >&2
    missing=1
  fi
done
exit $missing
