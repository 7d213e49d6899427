#!/usr/bin/env bash
# Runs a Windows program under wine64 the way the tests expect it: the build's own prefix,
# the Japanese locale (ANSI code page 932) and a display. Used as CMake's cross-compiling
# emulator, so `ctest` in the Windows x86_64 build runs every test through it.
set -u
here=$(cd "$(dirname "$0")" && pwd)
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEPREFIX=${FW_WINEPREFIX:-${WINEPREFIX:-$HOME/.ferrowyn-wine}}

# A prefix is made once; later runs only wait on the lock for an instant.
if [ ! -f "$WINEPREFIX/.ferrowyn-ready" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.ferrowyn-ready" ]; then
      wineboot -i >/dev/null 2>&1
      wineserver -w
      touch "$WINEPREFIX/.ferrowyn-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
# The tests' prefixes (FW_WINE_UNMANAGED=1) have unmanaged windows: on a display without a
# window manager Wine waits up to 2 s for one whenever a managed window is shown or hidden,
# while unmanaged windows are shown and hidden at once. Other prefixes (the demo's, on a real
# desktop) keep the window manager's frames.
if [ "${FW_WINE_UNMANAGED:-}" = 1 ] && [ ! -f "$WINEPREFIX/.ferrowyn-unmanaged" ]; then
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.ferrowyn-unmanaged" ]; then
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 &&
        touch "$WINEPREFIX/.ferrowyn-unmanaged"
    fi
  ) 9>"$WINEPREFIX.lock"
fi

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$@"
fi
exec wine "$@"
