#!/usr/bin/env bash
# One command for the whole benchmark suite, from anywhere:
#   bench/run.sh            (5 interleaved rounds)
#   bench/run.sh --quick    (1 round)
#   bench/run.sh --help     (all options)
# Installs lua5.4 and luajit when they are missing, builds build-bench/sorvane
# (Release) when needed, then runs bench/bench.py with the given options.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v python3 >/dev/null 2>&1; then
  echo "bench: python3 is required" >&2
  exit 1
fi

missing=()
command -v lua5.4 >/dev/null 2>&1 || missing+=(lua5.4)
command -v luajit >/dev/null 2>&1 || missing+=(luajit)
if [ ${#missing[@]} -gt 0 ]; then
  echo "# installing ${missing[*]}" >&2
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -q >/dev/null
  $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -q "${missing[@]}" >/dev/null
fi

exec python3 bench/bench.py "$@"
