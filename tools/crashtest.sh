#!/usr/bin/env bash
# Kills a process that keeps saving the profile, N times at random moments (kill -9), and
# checks after each kill that the stored profile reads back whole and no older than the last
# save the process reported done. Builds the game first (build/).
#
#   tools/crashtest.sh [--kills N] [--seed S]     (defaults 1000, 1)
set -euo pipefail
cd "$(dirname "$0")/.."
kills=1000
seed=1
while [ $# -gt 0 ]; do
  case $1 in
    --kills) kills=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *) echo "crashtest: unknown option $1" >&2; exit 2 ;;
  esac
done
tools/setup.sh >/dev/null
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel "${TAMBERLOK_JOBS:-$(nproc)}" --target tamberlok_profile_crash
exec build/tamberlok_profile_crash --kills "$kills" --seed "$seed"
