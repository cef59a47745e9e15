#!/usr/bin/env bash
# Pins the state a seeded Arena match ends in (tests/integration/ArenaMatch.sha256), after a
# change that is meant to change the match. Builds the game first.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target tamberlok
tests/integration/DeterminismCheck.sh build/tamberlok . --update
