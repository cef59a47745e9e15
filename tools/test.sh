#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs the whole test suite,
# then, in CI (CI=true) or when TAMBERLOK_FUZZ_SECONDS asks for it, fuzzes each file reader
# for a few seconds (tools/fuzz.sh, in build-fuzz/; TAMBERLOK_FUZZ_SECONDS sets how many,
# 0 skips it). TAMBERLOK_SANITIZE=1 builds the tests
# with address and undefined-behaviour sanitizers in build-sanitize/ instead.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
dir=build
args=(-DCMAKE_BUILD_TYPE=Release -DTAMBERLOK_WERROR=ON)
if [ "${TAMBERLOK_SANITIZE:-0}" = "1" ]; then
  dir=build-sanitize
  args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMBERLOK_WERROR=ON -DTAMBERLOK_SANITIZE=ON)
fi
cmake -S . -B "$dir" -G Ninja "${args[@]}"
cmake --build "$dir" --parallel "${TAMBERLOK_JOBS:-$(nproc)}"
export SDL_AUDIODRIVER=dummy
jobs=${TAMBERLOK_JOBS:-$(nproc)}
if [ "${TAMBERLOK_SANITIZE:-0}" = "1" ]; then
  # Mesa's software GL driver keeps allocations to the end of the process and is unloaded
  # before the leak check can name it, so the tests that open a GL context run without
  # the leak check; every other test keeps it.
  gl='^(DemoScene|Graphics|RenderModes)\.'
  ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 600 -E "$gl"
  ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 600 -R "$gl"
else
  ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 600
fi
fuzz_default=0
[ "${CI:-}" = "true" ] && fuzz_default=4
fuzz_seconds=${TAMBERLOK_FUZZ_SECONDS:-$fuzz_default}
if [ "$fuzz_seconds" != "0" ]; then
  tools/fuzz.sh --seconds "$fuzz_seconds" --parallel "$jobs"
fi
