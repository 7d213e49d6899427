#!/usr/bin/env bash
# Start-up time of Vantor.exe under a warm Wine, on the demo organisation in a program folder
# of its own. Each run starts the program, waits for the logon dialog, types the demo user's
# password and presses Enter, waits for the desktop, and closes the program with Alt+F4 so
# that its logon slot is free for the next run. Reports, over N runs (default 10):
#   logon dialog   from the process start to the logon dialog shown;
#   desktop        from Enter in the dialog to the main window shown with the splash gone.
# Windows are found with xwininfo every 10 ms. The splash stays up at least 2000 ms (held to
# 2500 ms), so the second figure is about that much more than the program's own work.
# With --without-assistant the program folder has no SYS\Tobrin.DLL, for the assistant's share;
# with --without-organisation none of SYS\Lunnet.DLL, for the organisation chart's. With
# --large-organisation the user logged on is 11002 of the charts' organisation of 10,000 users
# (fw_bench_chart_organisation) in place of the demo's 10002.
# Not a test; run by hand:
#   bash bench/startup/measure.sh [N] [--without-assistant] [--without-organisation]
#                                     [--large-organisation]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-10}
options=" ${*:2} "
out=${FW_BUILD_DIR:-build}
cd "$root"
source "$root/bench/support/program-run.sh"
fw_bench_install
if [[ $options == *" --without-assistant "* ]]; then
  rm -f "$folder/SYS/Tobrin.DLL"
fi
if [[ $options == *" --without-organisation "* ]]; then
  rm -f "$folder/SYS/Lunnet.DLL"
fi
# The program does not start without a plug-in; until the plug-ins are built, the tests'
# stand-in plug-in takes their place.
if ! ls "$folder"/*.DLL >/dev/null 2>&1; then
  cp "$out/win64/tests/fixtures/fixture_plugin3.dll" "$folder/Sample1.DLL"
  cp "$out/win64/tests/fixtures/fixture_plugin3.dll" "$folder/Sample2.DLL"
fi
printf 'Bench_%s\r\n' "$$" > "$folder/CustomKey.txt"
fw_bench_program "Bench_$$"
cd "$folder"
# The dialog offers the demo user 10002, whose password is "user02", or 11002 of the large
# organisation, whose password is "pw1002".
password=user02
if [[ $options == *" --large-organisation "* ]]; then
  fw_bench_chart_organisation
  password=pw1002
else
  fw_offer_user "Bench_$$" 10002
fi

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# The first run brings up the wineserver and fills the caches; it is not counted.
dialog_times=()
desktop_times=()
for i in $(seq 0 "$runs"); do
  start=$(now_ms)
  "$root/tools/wine-run.sh" Vantor.exe >/dev/null 2>&1 &
  program=$!
  first=$(fw_wait_for_first_window)
  if [ "${first%% *}" != logon ]; then
    echo "run $i: the logon dialog did not appear" >&2
    exit 1
  fi
  shown=$(now_ms)
  dialog=${first#* }
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 20 "$password"
  ok=$(now_ms)
  xdotool key Return
  main=$(fw_wait_for_desktop)
  if [ -z "$main" ]; then
    echo "run $i: the desktop did not appear" >&2
    exit 1
  fi
  ready=$(now_ms)
  fw_close_program "$main" alt+F4
  program=""
  if [ "$i" -eq 0 ]; then
    echo "warm-up: logon dialog $((shown - start)) ms, desktop $((ready - ok)) ms"
    continue
  fi
  dialog_times+=($((shown - start)))
  desktop_times+=($((ready - ok)))
  echo "run $i: logon dialog $((shown - start)) ms, desktop $((ready - ok)) ms"
done
summary() {
  sort -n | awk -v what="$1" '
    { v[NR] = $1; sum += $1 }
    END { printf "%-14s runs %d  min %d ms  median %d ms  mean %.0f ms  max %d ms\n",
          what, NR, v[1], v[int((NR + 1) / 2)], sum / NR, v[NR] }'
}
printf '%s\n' "${dialog_times[@]}" | summary "logon dialog"
printf '%s\n' "${desktop_times[@]}" | summary "desktop"
