#!/usr/bin/env bash
# The assistant's cost at rest: the CPU time of Vantor.exe over SECONDS (default 60) left idle
# on the desktop under a warm Wine, once with the assistant animating in its pane (and chatting,
# the user being idle) and once with its pane hidden (the assistant then runs no timer), on the
# demo organisation in a program folder of its own. Reports both runs' CPU time and the
# difference as a share of one core (the budget is 2 %). The program's own process is measured,
# not the wineserver's or the X server's. Not a test; run by hand:
#   bash bench/assistant/measure.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
out=${FW_BUILD_DIR:-build}
cd "$root"
source "$root/bench/support/program-run.sh"
fw_bench_install
printf 'Bench_%s\r\n' "$$" > "$folder/CustomKey.txt"
fw_bench_program "Bench_$$"
cd "$folder"
fw_offer_user "Bench_$$" 10002
key="HKCU\\Software\\Marrowick\\FERROWYN\\1.11\\Bench_$$\\Vantor"
ticks_per_second=$(getconf CLK_TCK)

# The desktop's arrangement ("RATIO", eight little-endian int32): the pane bits first, 7 with
# the assistant's pane, 3 without it.
set_panes() {
  local hex="" value
  for value in "$1" 0 500 500 666 600 1 500; do
    hex+=$(printf '%08x' "$value" | sed 's/\(..\)\(..\)\(..\)\(..\)/\4\3\2\1/')
  done
  "$root/tools/wine-run.sh" reg add "$key" /v RATIO /t REG_BINARY /d "$hex" /f >/dev/null 2>&1
}

# The pid of the Windows process among the descendants of $program.
vantor_pid() {
  local pending=("$program") pid child
  while [ ${#pending[@]} -gt 0 ]; do
    pid=${pending[0]}
    pending=("${pending[@]:1}")
    if tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -q 'Vantor.exe'; then
      echo "$pid"
      return
    fi
    for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do pending+=("$child"); done
  done
}

# User and system time of a process, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

measure() {
  set_panes "$1"
  fw_bench_logon "with panes $1" user02
  # The start settles, and the pointer rests away from the character.
  xdotool mousemove 0 0
  sleep 5
  local pid before after
  pid=$(vantor_pid)
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  fw_close_program "$main" alt+F4
  program=""
  echo $((after - before))
}

# A first run brings up the wineserver and fills the caches; it is not counted.
measure 7 >/dev/null
animating=$(measure 7)
hidden=$(measure 3)
awk -v a="$animating" -v h="$hidden" -v s="$seconds" -v t="$ticks_per_second" 'BEGIN {
  printf "animating: %.2f s of CPU in %d s (%.2f %% of one core)\n", a / t, s, 100 * a / t / s
  printf "hidden:    %.2f s of CPU in %d s (%.2f %% of one core)\n", h / t, s, 100 * h / t / s
  printf "the assistant costs %.2f %% of one core (budget 2 %%)\n", 100 * (a - h) / t / s
}'
