#!/usr/bin/env bash
# Plays N seeded matches in P processes (each a long session of N/P matches one after another)
# and reports every finding: a crash, a position that is not a number, a knife below the
# world, a ring whose count and knives disagree, resident memory that climbs from match to
# match. Builds the game first (build/).
#
#   tools/soak.sh [--matches N] [--parallel P] [--first-seed S]     (defaults 100, 4, 1)
#
# Logs go to build/soak/; exit code 1 when anything was found.
set -euo pipefail
cd "$(dirname "$0")/.."
matches=100
parallel=4
first=1
while [ $# -gt 0 ]; do
  case $1 in
    --matches) matches=$2; shift 2 ;;
    --parallel) parallel=$2; shift 2 ;;
    --first-seed) first=$2; shift 2 ;;
    *) echo "soak: unknown option $1" >&2; exit 2 ;;
  esac
done
tools/setup.sh >/dev/null
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel "${TAMBERLOK_JOBS:-$(nproc)}" --target tamberlok_soak
mkdir -p build/soak
export SDL_AUDIODRIVER=dummy
per=$(((matches + parallel - 1) / parallel))
pids=()
for ((p = 0; p < parallel; p++)); do
  from=$((first + p * per))
  count=$((matches - p * per < per ? matches - p * per : per))
  [ "$count" -gt 0 ] || break
  # A crash ends that process: the log's last line names the seed.
  build/tamberlok_soak --matches "$count" --first-seed "$from" >"build/soak/part-$p.log" 2>&1 &
  pids+=($!)
done
failed=0
for p in "${!pids[@]}"; do
  code=0
  wait "${pids[$p]}" || code=$?
  log=build/soak/part-$p.log
  if [ $code -gt 1 ]; then
    echo "soak: part $p CRASHED (exit $code) at: $(tail -1 "$log")"
    failed=1
  fi
  grep FINDING "$log" || true
  [ $code -eq 1 ] && failed=1
  grep -E "resident memory after" "$log" | sed "s/^soak:/soak: part $p:/"
done
played=$(cat build/soak/part-*.log | grep -c "^soak: seed .* resident" || true)
found=$(cat build/soak/part-*.log | grep -c "FINDING" || true)
echo "soak: $played matches played, $found findings"
[ $failed -eq 0 ]
