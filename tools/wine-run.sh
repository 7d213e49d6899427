#!/usr/bin/env bash
# Runs a Windows program under Wine the way the tests expect it: the build's own prefix, the
# Japanese locale (ANSI code page 932) and a display. Used as CMake's cross-compiling emulator,
# so `ctest` in the Windows builds runs every test through it (the i686 build's in a 32-bit
# prefix, WINEARCH=win32, under 32-bit Wine).
set -u
here=$(cd "$(dirname "$0")" && pwd)
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEPREFIX=${FW_WINEPREFIX:-${WINEPREFIX:-$HOME/.ferrowyn-wine}}

# A prefix is made once; later runs only wait on the lock for an instant. It is marked made
# only when Wine could make it (a Wine that cannot start leaves none to keep).
if [ ! -f "$WINEPREFIX/.ferrowyn-ready" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.ferrowyn-ready" ]; then
      echo "wine-run: making the Wine prefix $WINEPREFIX (once, about a minute)" >&2
      wineboot -i >/dev/null 2>&1 && wineserver -w && touch "$WINEPREFIX/.ferrowyn-ready"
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

# The programs of a prefix share its wineserver and so its desktop program, whose windows lie on
# the display it started on; a program that loses the foreground unmaps one of them (the
# cursor's clip window), and on another display that fails (X BadWindow) and ends the program.
# So where no display is named, the programs of a prefix share one virtual display of the
# prefix's own, started by the first of them, which ends by itself a minute after its last
# client (-terminate); a client of ours holds it for the next minute as a program starts.
prefix_display() {
  local number pid ready
  if read -r number pid 2>/dev/null <"$WINEPREFIX.display" && kill -0 "$pid" 2>/dev/null &&
    xdpyinfo -display ":$number" >/dev/null 2>&1; then
    echo ":$number"
    return 0
  fi
  ready=$(mktemp "${TMPDIR:-/tmp}/fw-display.XXXXXX") || return 1
  for number in $(seq 140 200); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
    : >"$ready"
    setsid Xvfb ":$number" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -terminate 60 \
      3>"$ready" 9>&- </dev/null >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 100); do
      [ -s "$ready" ] || ! kill -0 "$pid" 2>/dev/null && break
      sleep 0.1
    done
    if [ -s "$ready" ]; then
      rm -f "$ready"
      echo "$number $pid" >"$WINEPREFIX.display"
      echo ":$number"
      return 0
    fi
    kill "$pid" 2>/dev/null
  done
  rm -f "$ready"
  return 1
}
# The lock is opened inside the substitution: a redirection written after it is made only once
# the substitution has run, and flock then found no file to lock.
if [ -z "${DISPLAY:-}" ]; then
  DISPLAY=$(
    exec 9>"$WINEPREFIX.display.lock" && flock 9 && prefix_display
  ) || {
    echo "wine-run: no virtual display could be started for $WINEPREFIX" >&2
    exit 1
  }
  export DISPLAY
fi
# A test's output is read by its runner (ctest) through pipes, and the runner waits until no
# process holds them. Wine's own programs started on a program's behalf (the desktop program
# when the desktop had closed, a service started on demand) get its output and may live on long
# after it ended. So a test program writes into a file, which is copied to the runner as it
# grows until that program alone has ended: its exit code, hang or time-out as before.
if [ "${FW_WINE_UNMANAGED:-}" = 1 ] && { [ -p /dev/stdout ] || [ -p /dev/stderr ]; }; then
  output=$(mktemp "${TMPDIR:-/tmp}/fw-wine-output.XXXXXX") || exit 1
  wine "$@" >"$output" 2>&1 </dev/null &
  program=$!
  tail -c +1 -s 0.2 -f --pid="$program" "$output" &
  copier=$!
  trap 'kill -KILL "$program" 2>/dev/null; wait "$copier"; rm -f "$output"; exit 143' TERM INT HUP
  status=0
  wait "$program" || status=$?
  wait "$copier"
  # A program that ends before its first line (Wine that could not start it, a crash in its
  # start-up) leaves its runner nothing to show: say so, with the status.
  if [ "$status" != 0 ] && [ ! -s "$output" ]; then
    echo "wine-run: $1 ended with status $status and wrote nothing" >&2
  fi
  rm -f "$output"
  exit "$status"
fi
exec wine "$@"
