#!/usr/bin/env bash
# Installs what the packages need on top of scripts/install-cross.sh: wixl
# and msitools (build and patch the MSIs), zip and unzip (the portable
# archives); dpkg-dev (dpkg-shlibdeps), lintian, and the i386 C++ runtime
# from which dpkg-shlibdeps reads the i386 program's dependencies and with
# which that program runs (the Debian packages). Idempotent: only missing
# packages are installed and `apt-get update` runs only then. Safe without
# stdin, as root.
set -euo pipefail

export DEBIAN_FRONTEND=noninteractive
APT_OPTS=(-y -q -o Dpkg::Use-Pty=0 -o DPkg::Lock::Timeout=900
  -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold)

log() { printf '[install-dist] %s\n' "$*"; }
die() { printf '[install-dist] error: %s\n' "$*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || die "must run as root"
exec </dev/null

installed() {
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null || true)" = "installed" ]
}

PKGS=(wixl msitools zip unzip dpkg-dev lintian libstdc++6:i386)
missing=()
for p in "${PKGS[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  log "apt-get update"
  apt-get update -q -o Dpkg::Use-Pty=0 -o DPkg::Lock::Timeout=900
  log "apt-get install ${missing[*]}"
  apt-get install "${APT_OPTS[@]}" --no-install-recommends "${missing[@]}"
else
  log "packages already installed: ${PKGS[*]}"
fi
