#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy and fails on a warning that
# tools/tidy/baseline.txt does not already list: the baseline holds, per file and check, how
# many warnings the tree had when it was written, so old ones may go but no new one may come.
# A file whose warnings dropped below its line says so; lower the line.
# Which sources: by default the game's (every folder of src/ but platform/) with every src/
# header they include, which keeps the whole test command inside its time on a two-core
# machine; TAMBERLOK_TIDY=all takes every source of src/ (about three times as long), and
# --write-baseline always does.
# Usage: TidyCheck.sh <build dir with compile_commands.json> <source dir> [--write-baseline]
set -u
build=$1
src=$2
baseline="$src/tools/tidy/baseline.txt"
jobs=${TAMBERLOK_JOBS:-$(nproc)}
command -v clang-tidy >/dev/null || { echo "clang-tidy is not installed (tools/setup.sh installs it)"; exit 1; }
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json"; exit 1; }
cd "$src" || exit 1
out=$(mktemp)
trap 'rm -f "$out" "$out.now" "$out.base"' EXIT
# GCC's own warning flags mean nothing to clang; its diagnostics are not the point here.
scope=(':(glob)src/**/*.cpp' ':(exclude)src/platform/**')
all=0
if [ "${TAMBERLOK_TIDY:-}" = "all" ] || [ "${3:-}" = "--write-baseline" ]; then
  scope=('src/*.cpp')
  all=1
fi
git ls-files "${scope[@]}" | xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet \
  --extra-arg=-Wno-unknown-warning-option >"$out" 2>/dev/null
grep -E '^/.*: warning: .*\[[a-z0-9.,-]+\]$' "$out" | sed "s|^$src/||" | sort -u >"$out.all"
sed -E 's|^([^:]+):[0-9]+:[0-9]+: warning: .*\[([a-z0-9.,-]+)\]$|\1 \2|' "$out.all" | sort | uniq -c |
  awk '{print $2, $3, $1}' >"$out.now"
if [ "${3:-}" = "--write-baseline" ]; then
  { echo "# file check count: the clang-tidy warnings the tree had when this was written (tools/tidy/TidyCheck.sh)"
    cat "$out.now"; } >"$baseline"
  echo "wrote $(wc -l <"$out.now") lines to $baseline"
  exit 0
fi
grep -v '^#' "$baseline" >"$out.base" 2>/dev/null || true
bad=0
while read -r file check count; do
  allowed=$(awk -v f="$file" -v c="$check" '$1 == f && $2 == c {print $3}' "$out.base")
  allowed=${allowed:-0}
  if [ "$count" -gt "$allowed" ]; then
    echo "new clang-tidy warning in $file ($check: $count, the baseline allows $allowed):"
    grep -F "$file:" "$out.all" | grep -F "[$check]" | sed 's/^/  /'
    bad=1
  elif [ "$count" -lt "$allowed" ] && [ $all = 1 ]; then
    echo "fewer $check warnings in $file ($count, baseline $allowed): lower its line in tools/tidy/baseline.txt"
  fi
done <"$out.now"
rm -f "$out.all"
[ $bad = 0 ] && echo "clang-tidy ($( [ $all = 1 ] && echo "every source" || echo "the game's sources")): no warning" \
  "beyond the baseline ($(awk '{s += $3} END {print s + 0}' "$out.now") known)"
exit $bad
