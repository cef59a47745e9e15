#!/usr/bin/env bash
# Installs every Debian 12 package the build, the game and the tests need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang-format clang-tidy
  libsdl2-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 mesa-utils
  libbullet-dev librecast-dev
  libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libtinyxml2-dev
  libstb-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool
  libxml2-utils
  fonts-dejavu-core librsvg2-bin
  ca-certificates
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO=(sudo -n)
elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
  SUDO=(sudo)
else
  echo "setup: cannot install packages: not root and sudo is not available without a password." >&2
  echo "setup: run as root:  apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
