#!/usr/bin/env bash
# Builds the browser page (scripts/web.sh) and tests it in Debian's Chromium
# and Firefox ESR, headless, both driven by puppeteer-core: the session, the
# program runs, the golden transcripts and the hostile inputs, the last two
# held to what the native program prints, and the page's layout, keys and
# accessibility. Installs the browsers and the fonts the page uses when they
# are missing. Leaves screenshots in build-web/.
#   scripts/web-test.sh                  build, then every test in both browsers
#   scripts/web-test.sh install          what the build and the tests need, only
#   scripts/web-test.sh build            the page and the native program only
#   scripts/web-test.sh run BROWSER      every test but the speed measurement in one browser
#   scripts/web-test.sh speed            the speed measurement in both browsers
# CI runs the two browsers side by side, and the speed measurement, which a
# loaded machine would disturb, alone.
set -euo pipefail
cd "$(dirname "$0")/.."

install() {
  local missing=()
  command -v chromium >/dev/null || missing+=(chromium)
  command -v firefox-esr >/dev/null || missing+=(firefox-esr)
  command -v python3 >/dev/null || missing+=(python3)
  # What scripts/web.sh builds the page with.
  command -v emcc >/dev/null || missing+=(emscripten)
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
  command -v ccache >/dev/null || missing+=(ccache)
  [ -f /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf ] || missing+=(fonts-dejavu-core)
  [ -f /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf ] || missing+=(fonts-noto-color-emoji)
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get -o DPkg::Lock::Timeout=900 update -q
    apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
  fi
}

build() {
  install
  scripts/web.sh
  # The native program the hostile inputs are compared with.
  if [ ! -x build/sorvane ]; then
    scripts/install-deps.sh
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build build -j2 --target sorvane
}

speed_test=tests/transcript_speed.test.mjs

run() {
  local browser=$1
  shift
  echo "== Browser tests in $browser"
  (cd web && SORVANE_BROWSER=$browser node --test --test-concurrency=1 "$@")
}

other_tests() {
  (cd web && ls tests/*.test.mjs | grep -vxF "$speed_test")
}

case "${1:-all}" in
  all)
    build
    for browser in chromium firefox; do run "$browser" tests/*.test.mjs; done
    ;;
  install) install ;;
  build) build ;;
  run) install; mapfile -t tests < <(other_tests); run "$2" "${tests[@]}" ;;
  speed) install; for browser in chromium firefox; do run "$browser" "$speed_test"; done ;;
  *) echo "usage: scripts/web-test.sh [build | run chromium|firefox | speed]" >&2; exit 2 ;;
esac
