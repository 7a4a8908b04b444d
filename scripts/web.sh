#!/usr/bin/env bash
# Builds the game for the browser: build/web/ holds index.html, hatchway.js, hatchway.wasm and
# hatchway.data (the packed assets and fonts), a static site any web server can serve.
#
#   scripts/web.sh          installs what is missing, builds SDL2 and Bullet for the web once (from
#                           Debian's source packages, into a cache outside the source tree), builds
#                           the game
#   scripts/web.sh serve    builds, then serves build/web on http://127.0.0.1:8080 (PORT=... to
#                           change; HOST=0.0.0.0 lets a phone on the same network open it)
#
# The cache is $HATCHWAY_WEB_CACHE (default ~/.cache/hatchway-web); delete it to rebuild the
# libraries. JOBS=N limits the parallel compile jobs (default: every core). Exit status 3: the
# source packages of SDL2 or Bullet could not be downloaded.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
cache=${HATCHWAY_WEB_CACHE:-$HOME/.cache/hatchway-web}
prefix=$cache/prefix
jobs=${JOBS:-$(nproc)}

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
packages=(emscripten node-acorn dpkg-dev xz-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
bash scripts/setup.sh  # the host's header-only libraries and fonts come from the desktop's packages

# Debian's emscripten finds its JavaScript modules (acorn) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
mkdir -p "$cache/src"
# Emscripten builds its system libraries into its cache on first use; a user who cannot write the
# packaged cache gets a copy of it.
if [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE=$cache/em-cache
  [ -d "$EM_CACHE/sysroot" ] || { mkdir -p "$EM_CACHE" && cp -r /usr/share/emscripten/cache/. "$EM_CACHE/"; }
fi

# Source packages through a private apt state: the machine's own sources stay as they are.
fetch_source() {
  local name=$1
  if ls "$cache/src/${name}_"*.orig.tar.* >/dev/null 2>&1; then return; fi
  local apt=$cache/apt
  mkdir -p "$apt/lists/partial"
  echo "deb-src http://deb.debian.org/debian bookworm main" > "$apt/sources.list"
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
              -o "Dir::State::Lists=$apt/lists" -o "APT::Sandbox::User=root")
  [ -f "$apt/lists/updated" ] || { apt-get "${opts[@]}" update -qq && touch "$apt/lists/updated"; } || {
    echo "web build: Debian's source index cannot be downloaded"; exit 3; }
  (cd "$cache/src" && apt-get "${opts[@]}" source --download-only -qq "$name") || {
    echo "web build: the source package $name cannot be downloaded"; exit 3; }
}

build_sdl() {
  rm -rf "$cache/src/SDL2-"*/ "$cache/build/sdl2"
  tar -xf "$cache/src/"libsdl2_*.orig.tar.* -C "$cache/src"
  # SDL's own audio, threads and haptics are not used in the page (OpenAL and rumble go through
  # the browser's own interfaces, and the game runs on one thread). Its configure checks compile
  # without linking a wasm program each (a static library's checks): the configuration they find
  # is the same, and a wasm link is slow.
  emcmake cmake -S "$cache/src/"SDL2-*/ -B "$cache/build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_AUDIO=OFF -DSDL_HAPTIC=OFF -DSDL_THREADS=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF >/dev/null
  cmake --build "$cache/build/sdl2" -j "$jobs"
  cmake --install "$cache/build/sdl2" >/dev/null
}

build_bullet() {
  rm -rf "$cache/src/bullet3-"*/ "$cache/build/bullet"
  tar -xf "$cache/src/"bullet_*.orig.tar.* -C "$cache/src"
  local src_dir
  src_dir=$(echo "$cache/src/"bullet3-*/)
  emcmake cmake -S "$src_dir" -B "$cache/build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DBUILD_BULLET3=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF >/dev/null
  # Only the three libraries the physics host links.
  cmake --build "$cache/build/bullet" -j "$jobs" --target BulletDynamics BulletCollision LinearMath
  mkdir -p "$prefix/lib" "$prefix/include/bullet"
  cp "$cache/build/bullet/src/BulletDynamics/libBulletDynamics.a" \
     "$cache/build/bullet/src/BulletCollision/libBulletCollision.a" \
     "$cache/build/bullet/src/LinearMath/libLinearMath.a" "$prefix/lib/"
  (cd "$src_dir/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
}

# Both sources are fetched first, then the two libraries build side by side: SDL's configure runs
# its several hundred checks one after another, on one core, while Bullet compiles.
builds=()
if [ ! -f "$prefix/lib/libSDL2.a" ]; then
  fetch_source libsdl2
  builds+=(build_sdl)
fi
if [ ! -f "$prefix/lib/libBulletDynamics.a" ]; then
  fetch_source bullet
  builds+=(build_bullet)
fi
pids=()
for b in "${builds[@]}"; do
  "$b" &
  pids+=($!)
done
built=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    built=$((built + 1))
  else
    echo "web build: ${builds[$i]#build_} failed to build"
  fi
done
[ "$built" -eq "${#builds[@]}" ] || exit 1

# The header-only libraries the game uses, without the rest of /usr/include (the system's C
# headers must never reach the web compiler).
mkdir -p "$prefix/include/system"
for d in fmt nlohmann boost stb; do ln -sfn "/usr/include/$d" "$prefix/include/system/$d"; done

cmake --preset web -DHATCHWAY_WEB_PREFIX="$prefix" >/dev/null
cmake --build --preset web -j "$jobs"
echo "Web build: $root/build/web (index.html, hatchway.js, hatchway.wasm, hatchway.data)"

if [ "${1:-}" = "serve" ]; then
  host=${HOST:-127.0.0.1}
  port=${PORT:-8080}
  echo "Serving on http://$host:$port/ (Ctrl+C stops)"
  exec node tests/web/serve.mjs "$root/build/web" "$host" "$port"
fi
