#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the address and undefined-behaviour sanitizers
# in build-fuzz/, then fuzzes each for a fixed number of inputs or seconds, starting from
# its seed corpus in tests/fuzz/corpus/<Target>/. A finding stops that target with its
# input in build-fuzz/findings/ and makes the script exit 1.
#
#   tools/fuzz.sh [--runs N | --seconds S] [--parallel P] [Target...]
#
# Targets: Template Scene Profile ControlSettings BehaviourTree Script (default: all). --runs defaults to
# 10000000; --parallel (default 1) runs that many targets at once. TAMBERLOK_FUZZ_DIR
# names another build folder (default build-fuzz). Each target's summary
# (inputs run, findings) is printed at the end and kept in build-fuzz/logs/<Target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=10000000
seconds=
parallel=1
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --parallel) parallel=$2; shift 2 ;;
    -*) echo "fuzz: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(Template Scene Profile ControlSettings BehaviourTree Script)

dir=${TAMBERLOK_FUZZ_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMBERLOK_FUZZ=ON \
  -DTAMBERLOK_SANITIZE=ON -DTAMBERLOK_BUILD_TESTS=OFF -DTAMBERLOK_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --parallel "${TAMBERLOK_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

mkdir -p "$dir/logs" "$dir/findings"
export SDL_AUDIODRIVER=dummy
# A leak at the end of a run is a finding too, but the sanitizers' reports must reach the log.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() { # target
  local t=$1 limit
  mkdir -p "$dir/corpus/$t"
  if [ -n "$seconds" ]; then limit=(-max_total_time="$seconds"); else limit=(-runs="$runs"); fi
  "$dir/tests/fuzz/fuzz_$t" "${limit[@]}" -max_len=16384 -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/$t-" "$dir/corpus/$t" "tests/fuzz/corpus/$t" >"$dir/logs/$t.log" 2>&1
}

pids=()
names=()
failed=0
finish() { # index
  local code=0
  wait "${pids[$1]}" || code=$?
  local t=${names[$1]} inputs
  inputs=$(grep -a -o 'stat::number_of_executed_units: *[0-9]*' "$dir/logs/$t.log" | grep -o '[0-9]*$' || echo "?")
  if [ $code -eq 0 ]; then
    echo "fuzz: $t: $inputs inputs, no finding"
  else
    echo "fuzz: $t: FINDING (exit $code) after $inputs inputs; see $dir/logs/$t.log and $dir/findings/"
    grep -m1 -E 'ERROR: |runtime error|SUMMARY' "$dir/logs/$t.log" || true
    failed=$((failed + 1))
  fi
}
next=0
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  names+=("$t")
  if [ $((${#pids[@]} - next)) -ge "$parallel" ]; then finish $next; next=$((next + 1)); fi
done
while [ $next -lt ${#pids[@]} ]; do finish $next; next=$((next + 1)); done
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
[ $failed -eq 0 ]
