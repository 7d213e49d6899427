#!/usr/bin/env bash
# Builds the Windows x86_64 program, installs it into demo/ (a program folder of its own)
# and starts Vantor.exe there under Wine. With a DISPLAY it runs there until it is closed;
# without one it runs on a virtual display, a screenshot is saved to demo/screenshot.png
# and the program is closed.
#
# Usage: scripts/run.sh [--logon USERID PASSWORD]
#   --logon  logs the demo user USERID (docs/demo-organisation.md) on through the program's
#            logon dialog: USERID is entered as the last user (the registry value "UserID"
#            that the program keeps after every logon), so the dialog offers that user; the
#            password is typed into the dialog with xdotool and Enter pressed. The screenshot
#            then shows the desktop. Without --logon, on the virtual display the screenshot
#            shows the logon dialog.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
logon_user=""
logon_password=""
if [ "${1:-}" = "--logon" ]; then
  if [ $# -ne 3 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
    echo "usage: scripts/run.sh [--logon USERID PASSWORD]" >&2
    exit 2
  fi
  logon_user=$2
  logon_password=$3
elif [ $# -gt 0 ]; then
  echo "usage: scripts/run.sh [--logon USERID PASSWORD]" >&2
  exit 2
fi
bash scripts/setup.sh
out=${FW_BUILD_DIR:-build}
bash scripts/build.sh win64
cmake --install "$out/win64" --prefix "$root/demo" >/dev/null
# The program does not start without an organisation; the demo one is written only once, so
# that changes made in the program stay.
if [ ! -f "$root/demo/Data/SECTION10" ]; then
  python3 scripts/make-demo-org.py demo/Data
fi
# Nor without a plug-in: until the plug-ins are built, the tests' stand-in plug-in shows an
# empty pane in their place.
if ! ls "$root"/demo/*.DLL >/dev/null 2>&1; then
  cp "$out/win64/tests/fixtures/fixture_plugin3.dll" "$root/demo/Sample.DLL"
fi
export FW_WINEPREFIX="$root/$out/win64/wineprefix"
cd "$root/demo"
screenshot="$root/demo/screenshot.png"

if [ -z "$logon_user" ] && [ -n "${DISPLAY:-}" ]; then
  exec "$root/tools/wine-run.sh" Vantor.exe
fi

had_display=${DISPLAY:-}
source "$root/scripts/display.sh"

if [ -n "$logon_user" ]; then
  # The value as the program writes it: 4 bytes, little-endian.
  hex=$(printf '%08x' "$logon_user" | sed 's/\(..\)\(..\)\(..\)\(..\)/\4\3\2\1/')
  "$root/tools/wine-run.sh" reg add 'HKCU\Software\Marrowick\FERROWYN\1.11\Vantor' \
    /v UserID /t REG_BINARY /d "$hex" /f >/dev/null 2>&1
fi

"$root/tools/wine-run.sh" Vantor.exe >/dev/null 2>&1 &
program=$!
stop_program() {
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
}

# The id of a viewable window whose name matches the awk pattern, or nothing. The main
# window's title starts with "FERROWYN - "; the splash window's is "FERROWYN".
find_window() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | awk "/$1/{print \$1}"); do
    if xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable'; then echo "$id"; return; fi
  done
}

# Waits up to 30 s for the logon dialog or the main window; prints "logon ID" or "main ID".
wait_for_first_window() {
  local id
  for _ in $(seq 300); do
    id=$(find_window '"ログオン"'); [ -n "$id" ] && { echo "logon $id"; return; }
    id=$(find_window '"FERROWYN - '); [ -n "$id" ] && { echo "main $id"; return; }
    kill -0 "$program" 2>/dev/null || return
    sleep 0.1
  done
}

# Waits up to 30 s for the main window with the splash window gone; prints its id.
wait_for_desktop() {
  local main
  for _ in $(seq 300); do
    main=$(find_window '"FERROWYN - ')
    if [ -n "$main" ] && [ -z "$(find_window '"FERROWYN":')" ]; then echo "$main"; return; fi
    kill -0 "$program" 2>/dev/null || return
    sleep 0.1
  done
}

first=$(wait_for_first_window)
if [ -z "$first" ]; then
  echo "run: neither the logon dialog nor the main window appeared" >&2
  stop_program
  exit 1
fi

if [ -z "$logon_user" ]; then
  [ "${first%% *}" = main ] && wait_for_desktop >/dev/null
  sleep 1
  import -display "$DISPLAY" -window root "$screenshot"
  stop_program
  echo "screenshot: $screenshot"
  exit 0
fi

if [ "${first%% *}" = logon ]; then
  dialog=${first#* }
  # The dialog puts the focus into the password field when it offers a user.
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 50 "$logon_password"
  xdotool key Return
else
  echo "run: the program started without a logon dialog" >&2
fi
if [ -z "$(wait_for_desktop)" ]; then
  echo "run: the desktop did not appear after the logon" >&2
  stop_program
  exit 1
fi
sleep 1
import -display "$DISPLAY" -window root "$screenshot"
echo "screenshot: $screenshot"
if [ -n "$had_display" ]; then
  wait "$program" || true
else
  stop_program
fi
