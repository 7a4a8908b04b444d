#!/usr/bin/env bash
# Builds the web version (scripts/web.sh) and plays it in headless Chromium (tests/web/): the first
# level by autoplay at a phone's viewport, a screenshot of the canvas, and the save kept across a
# reload, the HUD inside the phone's screen; it prints how long the first frame took. Where
# emscripten or chromium cannot be installed (or SDL2's and Bullet's sources downloaded), it says
# so and skips (exit 0).
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  { $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"; } || return 1
}

if ! install_missing emscripten node-acorn; then
  echo "web test: skipped: emscripten cannot be installed on this machine"
  exit 0
fi
if ! install_missing chromium; then
  echo "web test: skipped: chromium cannot be installed on this machine"
  exit 0
fi
status=0
bash scripts/web.sh || status=$?
if [ "$status" -eq 3 ]; then
  echo "web test: skipped: the source packages of SDL2 and Bullet cannot be downloaded on this machine"
  exit 0
fi
[ "$status" -eq 0 ] || exit "$status"
node --experimental-websocket tests/web/browser_test.mjs build/web build/web-test
