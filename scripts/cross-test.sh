#!/usr/bin/env bash
# Builds the other targets of the same sources and runs the whole test suite
# (unit tests, golden transcripts, hostile inputs) on each:
#   build-win64  Windows x86-64, under Wine
#   build-win32  Windows x86, under 32-bit Wine through qemu-i386
#   build-i686   Linux i686, under qemu-i386
# then makes the Windows packages (MSIs and zips) from the two Windows builds
# and the browser page (dist/web/index.html, built by scripts/web.sh when it
# is not there yet) into build-packages and tests them in a fresh Wine prefix
# of their own ($WINEPREFIX-packages): tests/packaging/windows_packages_test.py.
# Prints the counts of each target and of the packages, then one last line
# "N passed, M failed" over all, and exits non-zero if anything failed (a
# build included).
# Needs root the first time: scripts/install-cross.sh installs the tools and
# registers qemu-i386 with binfmt_misc (lost at every restart), and
# scripts/install-dist.sh installs the packaging tools.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
scripts/install-cross.sh
scripts/install-dist.sh

# One Wine prefix and one wineserver for the whole run, stopped however the
# script ends.
. scripts/wine-env.sh
trap 'wine_stop || true' EXIT

targets=(
  "win64 mingw-x86_64"
  "win32 mingw-i686"
  "i686 linux-i686"
)
total_passed=0
total_failed=0
summary=()

# Counts of one ctest run from its JUnit report: "passed failed skipped".
count_results() {
  python3 - "$1" <<'EOF'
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
EOF
}

for target in "${targets[@]}"; do
  read -r name toolchain <<<"$target"
  dir=build-$name
  echo "== $name: build ($dir)"
  t0=$SECONDS
  if ! { cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
           -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/$toolchain.cmake >/dev/null &&
         cmake --build "$dir" -j2; }; then
    summary+=("$name: build failed")
    total_failed=$((total_failed + 1))
    continue
  fi
  t1=$SECONDS
  echo "== $name: tests"
  junit=$PWD/$dir/cross-test-results.xml
  rm -f "$junit"
  ctest_status=0
  # Wine now and then fails to start a program at all, printing nothing: a
  # failed test runs once more (the native runs get no second chance).
  ctest --test-dir "$dir" -j2 --output-on-failure --repeat until-pass:2 --output-junit "$junit" || ctest_status=$?
  passed=0 failed=0 skipped=0
  [ -f "$junit" ] && read -r passed failed skipped <<<"$(count_results "$junit")"
  # A failure ctest reports outside the tests (no report, a bad set-up) counts too.
  if [ "$ctest_status" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  summary+=("$name: $passed passed, $failed failed, $skipped skipped (build $((t1 - t0)) s, tests $((SECONDS - t1)) s)")
done

echo "== packages: build (build-packages) and test"
t0=$SECONDS
page=dist/web/index.html
[ -f "$page" ] || scripts/web.sh
if [ -f build-win64/sorvane.exe ] && [ -f build-win32/sorvane.exe ] &&
   scripts/package-windows.sh build-win64/sorvane.exe build-win32/sorvane.exe "$page" build-packages; then
  log=build-packages/windows_packages_test.log
  package_status=0
  python3 tests/packaging/windows_packages_test.py --packages build-packages --page "$page" \
    --prefix "$WINEPREFIX-packages" 2>&1 | tee "$log" || package_status=$?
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

wine_stop || true
trap - EXIT

echo
printf '%s\n' "${summary[@]}"
echo "cross-test: $((SECONDS - started)) s in all"
echo "$total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
