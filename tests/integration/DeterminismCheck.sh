#!/usr/bin/env bash
# A seeded headless Arena match must end in the state pinned in ArenaMatch.sha256 (the
# SHA-256 of its --dump-state file), and two runs must agree with each other.
# Usage: DeterminismCheck.sh <tamberlok binary> <source dir> [--update]
# --update writes the new hash into the pin file: do it when a change to the game is meant
# to change the match (tools/pin-arena-match.sh does it after a build).
set -u
bin=$1
src=$2
pin="$src/tests/integration/ArenaMatch.sha256"
seed=7
seconds=95
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
  SDL_AUDIODRIVER=dummy "$bin" --headless --scene Arena --seed "$seed" --seconds "$seconds" \
    --assets "$src/assets" --data-dir "$work/data-$1" --dump-state "$work/dump-$1.json" >"$work/log-$1" 2>&1 || {
    echo "the seeded Arena run failed:"
    cat "$work/log-$1"
    exit 1
  }
  sha256sum "$work/dump-$1.json" | cut -d' ' -f1
}

first=$(run 1)
second=$(run 2)
if [ "$first" != "$second" ]; then
  echo "two runs of the seeded Arena match (seed $seed, $seconds s) ended in different states:"
  diff <(tr ',' '\n' <"$work/dump-1.json") <(tr ',' '\n' <"$work/dump-2.json") | head -20
  exit 1
fi
if [ "${3:-}" = "--update" ]; then
  echo "$first" >"$pin"
  echo "pinned $first in $pin"
  exit 0
fi
expected=$(tr -d ' \n' <"$pin" 2>/dev/null)
if [ "$first" != "$expected" ]; then
  echo "the seeded Arena match (seed $seed, $seconds s) ends in a state other than the pinned one:"
  echo "  pinned $expected"
  echo "  now    $first"
  echo "if the change is meant to change the match, pin the new state: tools/pin-arena-match.sh"
  exit 1
fi
echo "the seeded Arena match ends in the pinned state $first"
