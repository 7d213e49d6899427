#!/usr/bin/env bash
# Builds the Windows x86_64 program and what the demo needs (the target "demo" of the
# top-level CMakeLists.txt, not the tests), installs it into demo/ (a program folder of its own)
# and starts Vantor.exe there under Wine. With a DISPLAY it runs there until it is closed;
# without one it runs on a virtual display, a screenshot is saved to demo/screenshot.png
# and the program is closed.
#
# Usage: scripts/run.sh [--logon USERID PASSWORD [--plugin N]]
#   --logon  logs the demo user USERID (docs/demo-organisation.md) on through the program's
#            logon dialog: USERID is entered as the last user (the registry value "UserID"
#            that the program keeps after every logon), so the dialog offers that user; the
#            password is typed into the dialog with xdotool and Enter pressed. The screenshot
#            then shows the desktop. Without --logon, on the virtual display the screenshot
#            shows the logon dialog.
#   --plugin  clicks the N-th tool button of the desktop before the screenshot, which shows
#            that plug-in: 1 the schedule (which the desktop shows at start, so the same as
#            without --plugin), 2 the activity list, 3 the messages.
# A first run on a fresh machine takes some minutes (README.md): each long step says so first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
logon_user=""
logon_password=""
plugin=""
usage="usage: scripts/run.sh [--logon USERID PASSWORD [--plugin N]]
  --plugin 1  the schedule (shown at start, as without --plugin)
  --plugin 2  the activity list
  --plugin 3  the messages"
if [ "${1:-}" = "--logon" ]; then
  if { [ $# -ne 3 ] && [ $# -ne 5 ]; } || ! [[ "$2" =~ ^[0-9]+$ ]]; then
    echo "$usage" >&2
    exit 2
  fi
  logon_user=$2
  logon_password=$3
  if [ $# -eq 5 ]; then
    if [ "$4" != --plugin ] || ! [[ "$5" =~ ^[1-3]$ ]]; then
      echo "$usage" >&2
      exit 2
    fi
    plugin=$5
  fi
elif [ $# -gt 0 ]; then
  echo "$usage" >&2
  exit 2
fi
bash scripts/setup.sh
out=${FW_BUILD_DIR:-build}
FW_BUILD_TARGET=demo bash scripts/build.sh win64
cmake --install "$out/win64" --prefix "$root/demo" >/dev/null
# The program does not start without an organisation; the demo one is written only once, so
# that changes made in the program stay.
if [ ! -f "$root/demo/Data/SECTION10" ]; then
  python3 scripts/make-demo-org.py demo/Data
fi
# A demo folder from before the logon slots gets its slot file alone.
if [ ! -f "$root/demo/Data/LOGON" ]; then
  python3 scripts/make-demo-org.py --only LOGON demo/Data
fi
# A demo folder from before the calendar gets the demo holiday table alone.
if [ ! -f "$root/demo/Data/calendar" ]; then
  python3 scripts/make-demo-org.py --only calendar demo/Data
fi
# A demo folder from before the assistant gets its users' assistant settings alone (help\ and
# SYS\Tobrin.DLL come with the install above).
if [ ! -f "$root/demo/Data/10002/Tobrin" ]; then
  python3 scripts/make-demo-org.py --only Tobrin demo/Data
fi
# The schedule, activity and messages plug-ins (Dravik.DLL, Mirrel.DLL, Quelm.DLL) and the
# organisation chart (SYS\Lunnet.DLL), installed above, took the places of the tests' stand-in
# plug-ins Sample1.DLL and Sample2.DLL and of the stand-in copied over SYS\Lunnet.DLL before.
rm -f "$root/demo/Sample1.DLL" "$root/demo/Sample2.DLL"
export FW_WINEPREFIX="$root/$out/win64/wineprefix"
# One display for every Wine program of the script, a virtual one without DISPLAY: a Wine program
# started on a virtual display of its own leaves Wine's background programs behind it, which
# report "X connection to :99 broken" as the display goes.
had_display=${DISPLAY:-}
source "$root/scripts/display.sh"
# The demo week of appointments around the day the demo folder was made, written once.
if [ ! -f "$root/demo/demo-week.txt" ]; then
  python3 scripts/make-demo-org.py --week demo/demo-week.txt
  (cd "$root/demo" && "$root/tools/wine-run.sh" "$root/$out/win64/tools/demoweek/StoreDemoWeek.exe" \
    Data demo-week.txt) || rm -f "$root/demo/demo-week.txt"
fi
# The demo activities between the demo users, written once through the same tool.
if [ ! -f "$root/demo/demo-activities.txt" ]; then
  python3 scripts/make-demo-org.py --activities demo/demo-activities.txt
  (cd "$root/demo" && "$root/tools/wine-run.sh" "$root/$out/win64/tools/demoweek/StoreDemoWeek.exe" \
    Data demo-activities.txt) || rm -f "$root/demo/demo-activities.txt"
fi
# The demo messages between the demo users, written once through the same tool.
if [ ! -f "$root/demo/demo-messages.txt" ]; then
  python3 scripts/make-demo-org.py --messages demo/demo-messages.txt
  (cd "$root/demo" && "$root/tools/wine-run.sh" "$root/$out/win64/tools/demoweek/StoreDemoWeek.exe" \
    Data demo-messages.txt) || rm -f "$root/demo/demo-messages.txt"
fi
cd "$root/demo"
screenshot="$root/demo/screenshot.png"

if [ -z "$logon_user" ] && [ -n "$had_display" ]; then
  exec "$root/tools/wine-run.sh" Vantor.exe
fi

source "$root/scripts/windows.sh"
if [ -n "$logon_user" ]; then fw_offer_user "" "$logon_user"; fi

"$root/tools/wine-run.sh" Vantor.exe >/dev/null 2>&1 &
program=$!
# Kills the program; its logon slot stays taken until the next start takes it back.
stop_program() {
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
}

first=$(fw_wait_for_first_window)
if [ -z "$first" ]; then
  echo "run: neither the logon dialog nor the main window appeared" >&2
  stop_program
  exit 1
fi

if [ -z "$logon_user" ]; then
  if [ "${first%% *}" = main ]; then
    window=$(fw_wait_for_desktop)
    key=alt+F4
  else
    window=${first#* }
    key=Escape
  fi
  sleep 1
  import -display "$DISPLAY" -window root "$screenshot"
  fw_close_program "$window" "$key"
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
main=$(fw_wait_for_desktop)
if [ -z "$main" ]; then
  echo "run: the desktop did not appear after the logon (a wrong password leaves a message box up)" >&2
  stop_program
  exit 1
fi
if [ -n "$plugin" ]; then
  # The tool buttons stand in the column at the desktop's left edge, one below the other.
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove $((X + 18)) $((Y + 18 + (plugin - 1) * 33)) click 1
  sleep 2
fi
sleep 1
import -display "$DISPLAY" -window root "$screenshot"
# A second shot a moment later: the assistant's character shows another frame.
sleep 0.6
import -display "$DISPLAY" -window root "${screenshot%.png}-2.png"
echo "desktop: $(xdotool getwindowname "$main")"
echo "screenshot: $screenshot and ${screenshot%.png}-2.png"
if [ -n "$had_display" ]; then
  wait "$program" || true
else
  fw_close_program "$main" alt+F4
fi
