#!/usr/bin/env bash
# Installs what the cross builds need (Windows x86-64 / x86 via mingw-w64 and
# Wine, Linux i686 via a Debian cross compiler and qemu-user) and registers
# qemu-i386 with binfmt_misc so the kernel can run 32-bit x86 ELF files.
#
# Idempotent: only missing packages are installed, `apt-get update` runs at
# most once, and the binfmt registration is checked (and redone if needed) on
# every run, since it does not survive a restart. Safe without stdin, as root.
set -euo pipefail

export DEBIAN_FRONTEND=noninteractive
APT_OPTS=(-y -q -o Dpkg::Use-Pty=0 -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold)

log() { printf '[install-cross] %s\n' "$*"; }
die() { printf '[install-cross] error: %s\n' "$*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || die "must run as root"
exec </dev/null

. /etc/os-release
CODENAME="${VERSION_CODENAME:?cannot read VERSION_CODENAME from /etc/os-release}"
BACKPORTS="${CODENAME}-backports"
# qemu-user must be at least this major version (older ones are far too slow
# to run Wine's 32-bit loader).
QEMU_MIN_MAJOR=10

updated=0
apt_update() {
  if [ "$updated" -eq 0 ]; then
    log "apt-get update"
    apt-get update -q -o Dpkg::Use-Pty=0
    updated=1
  fi
}

# True if the package (optionally with :arch) is installed.
installed() {
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null || true)" = "installed" ]
}

# --- 1. i386 architecture (for wine32:i386) ---------------------------------
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  log "dpkg --add-architecture i386"
  dpkg --add-architecture i386
  updated=0
fi

# --- 2. backports suite, copied from the machine's own Debian source ---------
have_backports() {
  grep -rqsE "(^|[[:space:]])${BACKPORTS}([[:space:]]|$)" \
    /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null
}

if ! have_backports; then
  target=/etc/apt/sources.list.d/${BACKPORTS}.sources
  stanza=""
  # deb822 files first: take the stanza whose Suites lists the plain codename.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    stanza=$(awk -v rs="$CODENAME" '
      BEGIN { RS=""; FS="\n" }
      {
        types=""; suites=""; keep=""
        for (i = 1; i <= NF; i++) {
          line = $i
          if (line ~ /^#/) continue
          if (line ~ /^Types:/) types = line
          if (line ~ /^Suites:/) {
            n = split(substr(line, 8), s, /[ \t]+/)
            for (j = 1; j <= n; j++) if (s[j] == rs) suites = 1
            continue
          }
          keep = keep line "\n"
        }
        if (suites && types ~ /(^|[ \t])deb([ \t]|$)/) { printf "%s", keep; exit }
      }' "$f")
    [ -n "$stanza" ] && break
  done
  if [ -n "$stanza" ]; then
    log "adding ${BACKPORTS} (copied from the existing ${CODENAME} source) -> $target"
    # Keep only binary packages from the copied stanza.
    stanza=$(printf '%s' "$stanza" | sed -E 's/^Types:.*/Types: deb/')
    printf '%s\nSuites: %s\n' "$stanza" "$BACKPORTS" > "$target"
  else
    # One-line format: copy the first "deb URI CODENAME COMPONENTS" line.
    line=$(grep -hsE "^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?[^[:space:]]+[[:space:]]+${CODENAME}[[:space:]]" \
      /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | head -n1 || true)
    [ -n "$line" ] || die "no Debian source for ${CODENAME} found to copy for ${BACKPORTS}"
    target=/etc/apt/sources.list.d/${BACKPORTS}.list
    log "adding ${BACKPORTS} (copied from the existing ${CODENAME} line) -> $target"
    printf '%s\n' "$line" | sed -E "s/([[:space:]])${CODENAME}([[:space:]])/\1${BACKPORTS}\2/" > "$target"
  fi
  updated=0
fi

# --- 3. qemu-user (>= 10, from backports) ------------------------------------
qemu_major() {
  local v
  installed qemu-user || { echo 0; return; }
  v=$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null || true)
  v=${v#*:}
  echo "${v%%.*}"
}
if [ "$(qemu_major)" -lt "$QEMU_MIN_MAJOR" ]; then
  apt_update
  log "apt-get install -t ${BACKPORTS} qemu-user"
  apt-get install "${APT_OPTS[@]}" --no-install-recommends -t "$BACKPORTS" qemu-user
  [ "$(qemu_major)" -ge "$QEMU_MIN_MAJOR" ] || die "qemu-user from ${BACKPORTS} is older than ${QEMU_MIN_MAJOR}"
else
  log "qemu-user $(dpkg-query -W -f='${Version}' qemu-user) already installed"
fi

# --- 4. binfmt_misc registration for i386 ELF ---------------------------------
# Done before the i386 packages are installed so that their maintainer
# scripts (which run i386 helpers) work too.
QEMU_I386=$(command -v qemu-i386 || true)
[ -n "$QEMU_I386" ] || die "qemu-i386 not found after installing qemu-user"
BINFMT=/proc/sys/fs/binfmt_misc
if [ ! -e "$BINFMT/register" ]; then
  log "mounting binfmt_misc on $BINFMT"
  mount -t binfmt_misc binfmt_misc "$BINFMT"
fi
if [ "$(cat "$BINFMT/status")" != "enabled" ]; then
  log "enabling binfmt_misc"
  echo 1 > "$BINFMT/status"
fi
NAME=qemu-i386
# Standard i386 ELF magic/mask (e_ident: 32-bit, little endian; e_machine EM_386).
MAGIC='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
MASK='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
# F: the interpreter is opened now, so it also works from other mount namespaces.
FLAGS=F
if [ -e "$BINFMT/$NAME" ]; then
  if grep -qx "enabled" "$BINFMT/$NAME" && grep -qx "interpreter $QEMU_I386" "$BINFMT/$NAME"; then
    log "binfmt $NAME already registered -> $QEMU_I386"
  else
    log "binfmt $NAME stale, re-registering"
    echo -1 > "$BINFMT/$NAME"
  fi
fi
if [ ! -e "$BINFMT/$NAME" ]; then
  # Another entry for the same magic would take precedence; drop it.
  for e in "$BINFMT"/*; do
    case "$(basename "$e")" in register|status) continue ;; esac
    if grep -qx "magic 7f454c4601010100000000000000000002000300" "$e" 2>/dev/null; then
      log "removing other i386 binfmt entry $(basename "$e")"
      echo -1 > "$e"
    fi
  done
  log "registering binfmt $NAME -> $QEMU_I386"
  printf ':%s:M::%s:%s:%s:%s\n' "$NAME" "$MAGIC" "$MASK" "$QEMU_I386" "$FLAGS" > "$BINFMT/register"
fi

# --- 5. the other packages ------------------------------------------------------
PKGS=(
  cmake
  ninja-build
  googletest
  g++-mingw-w64-x86-64-posix
  g++-mingw-w64-i686-posix
  g++-i686-linux-gnu
  wine64
  wine32:i386
)
missing=()
for p in "${PKGS[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  apt_update
  log "apt-get install ${missing[*]}"
  apt-get install "${APT_OPTS[@]}" --no-install-recommends "${missing[@]}"
else
  log "packages already installed: ${PKGS[*]}"
fi

# --- 6. smoke check: the kernel runs i386 ELF through qemu --------------------
if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  die "/usr/lib/wine/wine (i386) does not start; binfmt registration failed?"
fi
log "i386 ELF runs: /usr/lib/wine/wine --version -> $(/usr/lib/wine/wine --version 2>&1)"

log "done"
