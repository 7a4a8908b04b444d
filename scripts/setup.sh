#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with, when any is missing.
# Non-interactive and idempotent: when everything is present it only runs dpkg queries.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libbullet-dev libopenal-dev libstb-dev zlib1g-dev
  fonts-dejavu-core fonts-droid-fallback nlohmann-json3-dev libfmt-dev libboost1.81-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev lld clang-format-14 python3 xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
