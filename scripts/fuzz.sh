#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each one for a while, starting from
# the checked-in corpus. A crash, a leak or a hang fails the run and leaves
# its input under fuzz/out/<target>/.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     targets: parse evaluate session differential check
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(parse evaluate session differential check)

missing=()
command -v clang++ >/dev/null || missing+=(clang)
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null || missing+=(libclang-rt-14-dev)
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${missing[@]}"
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVANE_FUZZ=ON \
  -DSORVANE_TESTS=OFF >/dev/null
cmake --build build-fuzz -j2 --target "${targets[@]/#/fuzz-}"

for target in "${targets[@]}"; do
  mkdir -p "fuzz/out/$target"
  scratch=$(mktemp -d)
  echo "== fuzz-$target for ${seconds}s"
  # New inputs go to a scratch folder: the checked-in corpus is only read.
  log="fuzz/out/$target/last.log"
  status=0
  seeds=("fuzz/corpus/$target")
  # The engine against the reference starts from every evaluated input too.
  [ "$target" = differential ] && seeds+=(fuzz/corpus/evaluate fuzz/corpus/session)
  "./build-fuzz/fuzz/fuzz-$target" -max_total_time="$seconds" -max_len=8192 -timeout=60 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="fuzz/out/$target/" \
    "$scratch" "${seeds[@]}" fuzz/regressions >"$log" 2>&1 || status=$?
  grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|SUMMARY)|ERROR' "$log" || true
  rm -rf "$scratch"
  if [ "$status" -ne 0 ]; then
    echo "fuzz-$target failed (status $status); its input is in fuzz/out/$target/"
    exit 1
  fi
done
