#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it. Without a display it runs a headless
# autoplay demo instead, prints each level's result and writes a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target hatchway
exec build/release/hatchway "$@"
