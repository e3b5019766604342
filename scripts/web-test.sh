#!/usr/bin/env bash
# Builds the browser page (scripts/web.sh) and tests it in Debian's Chromium
# and Firefox ESR, headless, both driven by puppeteer-core: the session, the
# program runs, the golden transcripts and the hostile inputs, the last two
# held to what the native program prints, and the page's layout, keys and
# accessibility. Installs the browsers and the fonts the page uses when they
# are missing. Leaves screenshots in build-web/.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v firefox-esr >/dev/null || missing+=(firefox-esr)
command -v python3 >/dev/null || missing+=(python3)
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf ] || missing+=(fonts-dejavu-core)
[ -f /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf ] || missing+=(fonts-noto-color-emoji)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=900 update -q
  apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
fi

scripts/web.sh

# The native program the hostile inputs are compared with.
if [ ! -x build/sorvane ]; then
  scripts/install-deps.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build -j2 --target sorvane

cd web
for browser in chromium firefox; do
  echo "== Browser tests in $browser"
  SORVANE_BROWSER=$browser node --test --test-concurrency=1 tests/*.test.mjs
done
