#!/usr/bin/env bash
# Builds the project and runs the whole test suite.
#   scripts/test.sh             Release build in build/
#   scripts/test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
# CI runs the same in steps: `build` alone, then `run [CTEST ARGS...]`
# (for instance `run -L console` or `run -LE console`).
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
flags=(-DCMAKE_BUILD_TYPE=Release)
if [ "${1:-}" = "--sanitize" ]; then
  shift
  dir=build-asan
  # -O1 with line tables only: the sanitizers find the same faults and name
  # the same lines, and the build takes half the time of -O2 -g.
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DSORVANE_SANITIZE=ON)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
phase=${1:-all}
shift || true

build() {
  scripts/install-deps.sh
  # A folder first configured by the README's quick start (Makefiles) is
  # configured again for Ninja.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
  cmake --build "$dir" -j2
}

run() {
  ctest --test-dir "$dir" --output-on-failure -j2 "$@"
}

case "$phase" in
  all) build && run ;;
  build) build ;;
  run) run "$@" ;;
  *) echo "usage: scripts/test.sh [--sanitize] [build | run [CTEST ARGS...]]" >&2; exit 2 ;;
esac
