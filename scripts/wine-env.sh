# Wine environment for running the Windows cross builds headless.
#
# Source it (bash):   . scripts/wine-env.sh
#   - exports WINEPREFIX (default /tmp/sorvane-wine-$UID), WINEDEBUG=-all,
#     WINEDLLOVERRIDES="mscoree,mshtml=" and LANG=C.UTF-8 (TZ is left alone),
#   - creates the prefix once (wineboot --init) if it does not exist yet,
#   - starts one persistent wineserver for the whole run.
# Then:   wine_run64 prog.exe args...   (64-bit exe)
#         wine_run32 prog.exe args...   (32-bit exe; needs qemu-i386 binfmt)
#         wine_stop                     (stop the wineserver at the end)
#
# With SORVANE_WINE_ENV_LIB=1 set before sourcing, only the variables and
# functions are defined and nothing is started (used by run-wine64/32.sh).
# Needs what scripts/install-cross.sh installs (wine64, wine32:i386).

SORVANE_WINE_DIR=/usr/lib/wine
SORVANE_WINE64=$SORVANE_WINE_DIR/wine64
SORVANE_WINE32=$SORVANE_WINE_DIR/wine
SORVANE_WINESERVER=$SORVANE_WINE_DIR/wineserver64

wine_env_defaults() {
  export WINEPREFIX="${WINEPREFIX:-/tmp/sorvane-wine-$(id -u)}"
  export WINEDEBUG="${WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
  export LANG=C.UTF-8
  # No display: Wine stays headless.
  unset DISPLAY WAYLAND_DISPLAY
}

# Creates the prefix once. Safe to call from several processes at a time.
wine_prefix_init() {
  wine_env_defaults
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "[wine-env] creating prefix $WINEPREFIX" >&2
      # (9>&-: the server and services wineboot starts must not inherit the lock)
      "$SORVANE_WINE64" wineboot --init >/dev/null 2>&1 </dev/null 9>&- || true
      # wineboot returns before everything is written: wait for its server.
      "$SORVANE_WINESERVER" -w >/dev/null 2>&1 </dev/null 9>&- || true
      if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "[wine-env] error: prefix $WINEPREFIX was not created" >&2
        exit 1
      fi
    fi
  ) 9>"$WINEPREFIX.lock"
}

# Live (not zombie) wineservers serving $WINEPREFIX.
_wine_server_pids() {
  local p
  for p in $(pgrep -x wineserver64 2>/dev/null); do
    [ "$(awk '{print $3}' "/proc/$p/stat" 2>/dev/null)" = Z ] && continue
    tr '\0' '\n' < "/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$p"
  done
  return 0
}

# Starts a wineserver for $WINEPREFIX unless one runs already.
#   $1: persistence: "" = until wine_stop, N = exit N seconds after the last
#       Wine process has ended.
# The first Wine process also starts Wine's background services
# (services.exe, winedevice.exe, ...), which inherit its stdout/stderr and,
# with a persistent server, live on: ctest would then wait forever for the
# test's output pipe to close. So when this call starts the server, it also
# starts those services itself, with all output on /dev/null.
wine_server_start() {
  wine_env_defaults
  (
    flock 8
    # 8>&-: the daemons must not inherit (and so hold) the lock.
    if "$SORVANE_WINESERVER" -p"${1:-}" >/dev/null 2>&1 </dev/null 8>&-; then
      if ! "$SORVANE_WINE64" cmd /c exit 0 >/dev/null 2>&1 </dev/null 8>&-; then
        echo "[wine-env] error: wine64 does not start programs in $WINEPREFIX" >&2
        exit 1
      fi
    fi
  ) 8>"$WINEPREFIX.server.lock"
}

# A prefix booted once and kept in the user's cache folder, one per Wine
# version, with the package tests' settings; prints its path. Copying it
# costs far less than booting a new prefix.
wine_template_prefix() {
  local version dir
  version=$("$SORVANE_WINE64" --version 2>/dev/null | tr -c 'A-Za-z0-9.\n-' '_')
  dir="${XDG_CACHE_HOME:-$HOME/.cache}/sorvane/wine-template-$version"
  if [ ! -f "$dir/system.reg" ]; then
    mkdir -p "$(dirname "$dir")"
    rm -rf "$dir.new"
    (
      export WINEPREFIX="$dir.new" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
      "$SORVANE_WINE64" wineboot --init >/dev/null 2>&1 </dev/null || true
      "$SORVANE_WINESERVER" -w >/dev/null 2>&1 </dev/null || true
    )
    [ -f "$dir.new/system.reg" ] || { echo "[wine-env] error: no template prefix made" >&2; return 1; }
    rm -rf "$dir"
    mv "$dir.new" "$dir"
  fi
  echo "$dir"
}

wine_run64() { wine_env_defaults; "$SORVANE_WINE64" "$@"; }
wine_run32() { wine_env_defaults; "$SORVANE_WINE32" "$@"; }

# Stops the wineserver (and every Wine process) of $WINEPREFIX and waits until
# it is really gone: programs started while it is still shutting down fail.
wine_stop() {
  wine_env_defaults
  local i pids
  "$SORVANE_WINESERVER" -k >/dev/null 2>&1 </dev/null || true
  for i in $(seq 1 100); do
    pids=$(_wine_server_pids)
    [ -z "$pids" ] && return 0
    [ "$i" -eq 50 ] && kill -9 $pids 2>/dev/null
    sleep 0.1
  done
  echo "[wine-env] warning: wineserver $pids did not stop" >&2
  return 1
}

if [ "${SORVANE_WINE_ENV_LIB:-0}" != 1 ]; then
  wine_prefix_init && wine_server_start
fi
