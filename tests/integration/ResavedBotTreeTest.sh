#!/usr/bin/env bash
# The bots' tree as the editor saves it again (no comments, its _uid and _fullpath metadata,
# the model rewritten with the library's type names) loads and plays the seeded arena match
# exactly as the tree in the assets does.
#   ResavedBotTreeTest.sh <tamberlok binary> <assets folder> <re-saved tree>
set -euo pipefail
bin=$1
assets=$2
resaved=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -r "$assets" "$work/assets"
cp "$resaved" "$work/assets/bots/PlayerEnemy.xml"
run() {
  "$bin" --headless --scene Arena --seed 1 --seconds 95 --assets "$1" --data-dir "$work/data-$2" \
    --dump-state "$work/$2.json" >/dev/null 2>&1
}
run "$assets" original
run "$work/assets" resaved
if cmp -s "$work/original.json" "$work/resaved.json"; then
  echo "1 passed, 0 failed"
else
  echo "the re-saved tree plays another match:"
  diff "$work/original.json" "$work/resaved.json" | head -20
  echo "0 passed, 1 failed"
  exit 1
fi
