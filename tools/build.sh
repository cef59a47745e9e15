#!/usr/bin/env bash
# Installs what is missing, then configures and builds the game in build/ (Release).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release ${TAMBERLOK_CMAKE_ARGS:-}
cmake --build build --parallel "${TAMBERLOK_JOBS:-$(nproc)}"
