# Shared by the end-to-end scripts (sourced): a scratch folder $work removed at exit, and
# `check DESCRIPTION COMMAND...`, which prints ok or FAIL and remembers a failure in $fail.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {
  local what=$1; shift
  if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; fail=1; fi
}
