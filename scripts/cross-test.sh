#!/usr/bin/env bash
# Builds the other targets of the same sources and runs the test suite
# (unit tests, golden transcripts, hostile inputs) on each:
#   build-win64  Windows x86-64, under Wine
#   build-win32  Windows x86, under 32-bit Wine through qemu-i386
#   build-i686   Linux i686, under qemu-i386
# then makes the Windows packages (MSIs and zips) from the two Windows builds
# and the browser page (dist/web/index.html, built by scripts/web.sh when it
# is not there yet) into build-packages and tests them in a Wine prefix of
# their own ($WINEPREFIX-packages), copied from a freshly booted one kept in
# the user's cache folder: tests/packaging/windows_packages_test.py.
#
# The pure logic suites (ctest label "logic") run on Windows x86-64 and on
# Linux i686; Windows x86 runs everything else (the platform layer, the
# console, the stack, the goldens and the hostile inputs), where the only
# differences of a 32-bit Windows program lie, and lists what it leaves out.
#
#   scripts/cross-test.sh                 everything, in order
#   scripts/cross-test.sh build TARGET    one target's build (win64, win32, i686)
#   scripts/cross-test.sh run TARGET      its tests
#   scripts/cross-test.sh packages        the Windows packages
# Prints the counts of each part, then one last line "N passed, M failed",
# and exits non-zero if anything failed (a build included).
# Needs root the first time: scripts/install-cross.sh installs the tools and
# registers qemu-i386 with binfmt_misc (lost at every restart), and
# scripts/install-dist.sh installs the packaging tools.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
scripts/install-cross.sh >/dev/null
scripts/install-dist.sh >/dev/null

declare -A toolchains=([win64]=mingw-x86_64 [win32]=mingw-i686 [i686]=linux-i686)
total_passed=0
total_failed=0
summary=()

# Counts of one ctest run from its JUnit report: "passed failed skipped".
count_results() {
  python3 - "$1" <<'PY'
import sys
import xml.etree.ElementTree as ET

passed = failed = skipped = 0
for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    status = case.get("status")
    skip = case.find("skipped")
    if status == "run":
        passed += 1
    elif skip is not None and skip.get("message", "").startswith("SKIP_RETURN_CODE"):
        skipped += 1  # the test itself said it cannot run on this target
    else:
        failed += 1  # failed, timed out, or could not be started
print(passed, failed, skipped)
PY
}

build_target() {
  local name=$1 dir=build-$1 t0=$SECONDS
  echo "== $name: build ($dir)"
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  # Windows x86 leaves the logic suites to the other two: their executable
  # is not built there.
  local logic=ON
  [ "$name" = win32 ] && logic=OFF
  if ! { cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORVANE_LOGIC_TESTS=$logic \
           -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/${toolchains[$name]}.cmake >/dev/null &&
         cmake --build "$dir" -j2; }; then
    summary+=("$name: build failed")
    total_failed=$((total_failed + 1))
    return
  fi
  summary+=("$name: built in $((SECONDS - t0)) s")
}

run_target() {
  local name=$1 dir=build-$1 t0=$SECONDS
  shift
  echo "== $name: tests $*"
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    summary+=("$name: not built")
    total_failed=$((total_failed + 1))
    return
  fi
  if [[ $name == win* ]]; then
    # A Wine prefix and a wineserver of each Windows target's own, so that
    # the two can be tested side by side; the server is stopped however the
    # script ends.
    export WINEPREFIX="${SORVANE_WINE_PREFIX:-/tmp/sorvane-wine-$(id -u)}-$name"
    . scripts/wine-env.sh
    trap 'wine_stop || true' EXIT
  fi
  # Labels to leave out, as one expression: ctest leaves out only the tests
  # that match every -LE given.
  local args=() leave_out=()
  while [ $# -gt 0 ]; do
    if [ "$1" = -LE ]; then leave_out+=("$2"); shift 2; else args+=("$1"); shift; fi
  done
  if [ "$name" = win32 ]; then
    leave_out+=(logic)
    echo "Left to Windows x86-64 and Linux i686 (label logic):"
    echo "  logic-test (not built here)"
    ctest --test-dir "$dir" -N -L logic | sed -n 's/^ *Test *#[0-9]*: /  /p'
  fi
  if [ ${#leave_out[@]} -gt 0 ]; then
    local IFS='|'
    args+=(-LE "^(${leave_out[*]})\$")
    unset IFS
  fi
  local junit=$PWD/$dir/cross-test-results-$$.xml
  rm -f "$junit"
  local ctest_status=0
  # Wine now and then fails to start a program at all, printing nothing: a
  # failed test runs once more (the native runs get no second chance), and
  # says so in ctest's output.
  ctest --test-dir "$dir" -j2 --output-on-failure --repeat until-pass:2 --output-junit "$junit" \
    "${args[@]}" || ctest_status=$?
  local passed=0 failed=0 skipped=0
  [ -f "$junit" ] && read -r passed failed skipped <<<"$(count_results "$junit")"
  rm -f "$junit"
  # A failure ctest reports outside the tests (no report, a bad set-up) counts too.
  if [ "$ctest_status" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  summary+=("$name: $passed passed, $failed failed, $skipped skipped (tests $((SECONDS - t0)) s)")
  if [[ $name == win* ]]; then
    wine_stop || true
    trap - EXIT
  fi
}

packages() {
  local t0=$SECONDS page=dist/web/index.html
  echo "== packages: build (build-packages) and test"
  [ -f "$page" ] || scripts/web.sh
  if [ -f build-win64/sorvane.exe ] && [ -f build-win32/sorvane.exe ] &&
     scripts/package-windows.sh build-win64/sorvane.exe build-win32/sorvane.exe "$page" build-packages; then
    local log=build-packages/windows_packages_test.log package_status=0 passed failed
    SORVANE_WINE_ENV_LIB=1 . scripts/wine-env.sh
    wine_env_defaults
    python3 tests/packaging/windows_packages_test.py --packages build-packages --page "$page" \
      --prefix "$WINEPREFIX-packages" --template "$(wine_template_prefix)" 2>&1 | tee "$log" || package_status=$?
    read -r passed failed <<<"$(sed -n 's/^\([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' "$log" | tail -n1)"
    passed=${passed:-0} failed=${failed:-0}
    if [ "$package_status" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
    total_passed=$((total_passed + passed))
    total_failed=$((total_failed + failed))
    summary+=("packages: $passed passed, $failed failed ($((SECONDS - t0)) s)")
  else
    summary+=("packages: not built")
    total_failed=$((total_failed + 1))
  fi
}

case "${1:-all}" in
  all)
    for name in win64 win32 i686; do
      build_target "$name"
      run_target "$name"
    done
    packages
    ;;
  build) build_target "$2" ;;
  run) name=$2; shift 2; run_target "$name" "$@" ;;
  packages) packages ;;
  *) echo "usage: scripts/cross-test.sh [build TARGET | run TARGET [CTEST ARGS...] | packages]" >&2; exit 2 ;;
esac

echo
printf '%s\n' "${summary[@]}"
echo "cross-test: $((SECONDS - started)) s in all"
echo "$total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
