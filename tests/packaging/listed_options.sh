# Sourced by the packaging tests. listed_options KINREL prints, one a line, every option that
# KINREL --help lists ("-h,--help" gives -h and --help; "--report TEXT" gives --report), and
# fails when it lists none.
listed_options() {
  local listed
  listed=$("$1" --help | sed -n '/^Options:$/,/^$/p' | grep -oE '^ +[^ ]+' | tr ',' '\n' |
           grep -oE '^ *-{1,2}[A-Za-z0-9][A-Za-z0-9-]*' | tr -d ' ')
  if [ -z "$listed" ]; then
    echo "$1 --help lists no options" >&2
    return 1
  fi
  printf '%s\n' "$listed"
}
