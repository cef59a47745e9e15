#!/usr/bin/env bash
# Every test executable lists the same test names in two runs, and no parameterised case shows
# its parameter as raw bytes (give the case type a PrintTo that prints its name).
# Usage: TestNamesCheck.sh <test executable>...
set -u
bad=0
for exe in "$@"; do
  first=$("$exe" --gtest_list_tests) || { echo "$exe: cannot list its tests"; exit 1; }
  second=$("$exe" --gtest_list_tests)
  if [ "$first" != "$second" ]; then
    echo "$exe: the test list differs between two runs:"
    diff <(echo "$first") <(echo "$second") | head -20
    bad=1
  fi
  if grep -n 'byte object' <<<"$first"; then
    echo "$exe: the cases above print their parameter as raw bytes"
    bad=1
  fi
done
exit $bad
