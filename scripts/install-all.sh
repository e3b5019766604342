#!/usr/bin/env bash
# Installs, when missing, everything that CI's steps need (see .ci/run), so
# that the steps themselves, run side by side, only check.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/install-cross.sh
scripts/install-dist.sh
scripts/web-test.sh install
scripts/fuzz.sh install
scripts/deb-test.sh install
