#!/usr/bin/env bash
# Builds the browser page, dist/web/index.html: the interpreter compiled to
# WebAssembly by Debian's Emscripten, and the page bundled by esbuild from the
# npm packages pinned in web/package-lock.json. Installs what is missing.
# The one file works opened from disk and from any static server.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v emcc >/dev/null || missing+=(emscripten)
command -v cmake >/dev/null || missing+=(cmake)
command -v ccache >/dev/null || missing+=(ccache)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=900 update -q
  apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
fi

# Emscripten's JavaScript tools find their modules (acorn and the rest) only
# in Debian's shared folder of Node modules.
NODE_PATH="$(dirname "$(dpkg -L node-acorn | grep -m1 '/acorn/package.json$')")/.."
export NODE_PATH="$(cd "$NODE_PATH" && pwd)"

# Emscripten hands each compile to ccache through its own wrapper hook, with
# paths taken relative to the clone, as the native builds do.
if command -v ccache >/dev/null; then
  export EM_COMPILER_WRAPPER=ccache CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
fi
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DSORVANE_TESTS=OFF >/dev/null
cmake --build build-web -j2

# npm ci starts from nothing each time: skipped when node_modules was made
# from this very lock file.
lock_sum=$(sha256sum web/package-lock.json | cut -d' ' -f1)
if [ "$(cat web/node_modules/.sorvane-lock-sha256 2>/dev/null || true)" != "$lock_sum" ]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
  echo "$lock_sum" > web/node_modules/.sorvane-lock-sha256
fi
# The bundler runs on the installed Node, not Emscripten's module folder.
env -u NODE_PATH node web/build.mjs build-web/src/web/sorvane-engine.js dist/web
