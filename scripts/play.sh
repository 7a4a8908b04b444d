#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it in a window. Without a display it runs a
# headless autoplay demo instead: it plays the levels' shipped solutions, prints each level's
# result and writes screenshot.png (with its own save data, so a player's progress is untouched).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target hatchway
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/hatchway "$@"
fi
echo "No display found: playing the autoplay demo headless."
demo_data=$(mktemp -d)
# 6450 frames: the first eleven levels, and the screenshot lands in the middle of the twelfth.
build/release/hatchway --headless --autoplay --frames 6450 --data-dir "$demo_data" \
  --screenshot screenshot.png "$@"
echo "Screenshot: $(pwd)/screenshot.png"
