#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each one for a while, starting from
# the checked-in corpus, two at a time (one a core). A crash, a leak or a
# hang fails the run and leaves its input under fuzz/out/<target>/.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     targets: parse evaluate session differential check
#   scripts/fuzz.sh install                             what the build needs, only
#   scripts/fuzz.sh build [TARGET...]                    the build alone
#   scripts/fuzz.sh run [SECONDS_PER_TARGET] [TARGET...] the runs alone, of a build made before
set -euo pipefail
cd "$(dirname "$0")/.."

phase=all
case "${1:-}" in install|build|run) phase=$1; shift ;; esac
seconds=60
if [ "$phase" != build ] && [[ ${1:-} =~ ^[0-9]+$ ]]; then seconds=$1; shift; fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(parse evaluate session differential check)

install() {
  local missing=()
  command -v clang++ >/dev/null || missing+=(clang)
  command -v ccache >/dev/null || missing+=(ccache)
  compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null ||
    missing+=(libclang-rt-14-dev)
  if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get -o DPkg::Lock::Timeout=900 update -q
    apt-get -o DPkg::Lock::Timeout=900 install -y -q "${missing[@]}"
  fi
}

build() {
  install
  if [ -f build-fuzz/CMakeCache.txt ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' build-fuzz/CMakeCache.txt; then
    rm -rf build-fuzz/CMakeCache.txt build-fuzz/CMakeFiles
  fi
  # -O1 with line tables only, as fuzzing builds usually are: a crash names
  # its lines, and the build takes half the time of -O2 -g.
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" -DSORVANE_FUZZ=ON \
    -DSORVANE_TESTS=OFF >/dev/null
  cmake --build build-fuzz -j2 --target "${targets[@]/#/fuzz-}"
}

# One target's run; its log is fuzz/out/<target>/last.log.
fuzz_one() {
  local target=$1 scratch status=0 seeds
  mkdir -p "fuzz/out/$target"
  # New inputs go to a scratch folder: the checked-in corpus is only read.
  scratch=$(mktemp -d)
  seeds=("fuzz/corpus/$target")
  # The engine against the reference starts from every evaluated input too.
  [ "$target" = differential ] && seeds+=(fuzz/corpus/evaluate fuzz/corpus/session)
  "./build-fuzz/fuzz/fuzz-$target" -max_total_time="$seconds" -max_len=8192 -timeout=60 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="fuzz/out/$target/" \
    "$scratch" "${seeds[@]}" fuzz/regressions >"fuzz/out/$target/last.log" 2>&1 || status=$?
  rm -rf "$scratch"
  return "$status"
}

run() {
  local failed=0 i target
  for ((i = 0; i < ${#targets[@]}; i += 2)); do
    local pids=() names=()
    for target in "${targets[@]:i:2}"; do
      echo "== fuzz-$target for ${seconds}s"
      fuzz_one "$target" & pids+=($!) names+=("$target")
    done
    for j in "${!pids[@]}"; do
      target=${names[j]}
      local status=0
      wait "${pids[j]}" || status=$?
      grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|SUMMARY)|ERROR' "fuzz/out/$target/last.log" |
        sed "s/^/fuzz-$target: /" || true
      if [ "$status" -ne 0 ]; then
        echo "fuzz-$target failed (status $status); its input is in fuzz/out/$target/"
        failed=1
      fi
    done
  done
  return "$failed"
}

case "$phase" in
  all) build && run ;;
  install) install ;;
  build) build ;;
  run) run ;;
esac
