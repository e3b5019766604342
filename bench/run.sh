#!/usr/bin/env bash
# One command for the whole benchmark suite, from anywhere:
#   bench/run.sh            (5 interleaved rounds)
#   bench/run.sh --quick    (1 round)
#   bench/run.sh --help     (all options)
# Installs lua5.4 when it is missing, builds build-bench/sorvane (Release) when
# needed, then runs bench/bench.py with the given options.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v python3 >/dev/null 2>&1; then
  echo "bench: python3 is required" >&2
  exit 1
fi

if ! command -v lua5.4 >/dev/null 2>&1; then
  echo "# installing lua5.4" >&2
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q >/dev/null
  $SUDO apt-get install -y -q lua5.4 >/dev/null
fi

exec python3 bench/bench.py "$@"
