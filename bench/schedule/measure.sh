#!/usr/bin/env bash
# The schedule's first view under a warm Wine: a data folder holding one year of
# appointments from today (three a day) for 100 users, the logged-on user's settings showing
# his section's 20 users at the day scale (or SCALE minutes per row: 43200 is the month view,
# whose 13 months from today hold the whole year), so that the first view is their week and
# more. A probe plug-in (bench/schedule/wine/ScheduleProbe.cpp, "Bench.DLL") inside Vantor.exe
# counts the data messages from the schedule's first query on and notes when the appointment
# area has finished its first paint. Over N runs (default 5; a warm-up run first) it reports:
#   first query to painted   milliseconds, from the first UM_DATA_QUERY to the end of the
#                            area's first WM_PAINT;
#   data messages            all data messages sent meanwhile, and the queries among them, and
#                            the time the host took to answer them;
#   without the splash hold  the same less the host's first WM_SIZE, which holds its splash
#                            window (up at least 2000 ms, else held to 2500 ms) and lays the
#                            desktop out: the schedule loads during the host's start-up, so
#                            the hold falls inside the first figure, and so does the start of
#                            the other plug-ins and the desktop between the two;
#   the schedule's own share its load (from its first query to the end of the last of the
#                            columns' load) and its area's first paint.
# With SCALE 43200 the native month view's load of the same year (schedule_columns_bench of the
# bench build, the users' items held as the program has them from its cache) runs beside it, and
# the own share's median is given as a ratio to it.
# With MODE drag, the day scale shows 6 users side by side, about 200 appointments (11 days of
# three), and the probe then drags a box of the first column over the area: 400 mouse moves,
# each sent to the area and timed (frame, time tips, cursor); the drag ends as a lost capture,
# storing nothing. It reports the time per move against a frame (16 ms).
# Not a test; run by hand:
#   bash bench/schedule/measure.sh [N] [SCALE] [MODE]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-5}
scale=${2:-1440}
mode=${3:-first}
shown=()
if [ "$mode" = drag ]; then
  shown=(6)
  export FW_BENCH_DRAG=1
fi
out=${FW_BUILD_DIR:-build}
cd "$root"
bash scripts/build.sh win64 >/dev/null
[ "$scale" = 43200 ] && bash scripts/build.sh bench >/dev/null
folder=$(mktemp -d)
cmake --install "$out/win64" --prefix "$folder" >/dev/null
cp "$out/win64/bench/schedule/wine/schedule_bench_probe.dll" "$folder/Bench.DLL"
# The schedule is measured alone: the other plug-ins would start beside it.
rm -f "$folder/Mirrel.DLL"
# 100 users in five sections of 20; user 10001 (level 1, who may see everybody) logs on.
source "$root/bench/support/program-run.sh"
fw_bench_organisation "$folder/Data"
printf 'BenchSchedule_%s\r\n' "$$" > "$folder/CustomKey.txt"
fw_bench_program "BenchSchedule_$$"
cd "$folder"
"$root/tools/wine-run.sh" "$root/$out/win64/bench/schedule/wine/MakeScheduleYear.exe" Data \
  "$scale" "${shown[@]}"
fw_offer_user "BenchSchedule_$$" 10001

# The probe writes one line a run, two with the drag.
per_run=1
[ "$mode" = drag ] && per_run=2
fw_bench_rounds "$runs" "$per_run" "the schedule was not painted"
if [ "$mode" = drag ]; then
  grep '^drag feedback' bench.log | tail -n "$runs" |
    sed 's/.*mean \([0-9.]*\) ms, median \([0-9.]*\) ms, max \([0-9.]*\) ms.*/\1 \2 \3/' |
    awk '{ mean += $1; if ($3 > max) max = $3 }
         END { printf "drag feedback per mouse move: runs %d  mean %.3f ms  worst %.3f ms  (a frame: 16 ms)\n",
               NR, mean / NR, max }'
  exit 0
fi
# Prints the runs' figures of one kind (its label, then one number a line).
fw_summary() {
  sort -n | awk -v label="$1" '{ v[NR] = $1; sum += $1 }
       END { printf "%s: runs %d  min %.1f ms  median %.1f ms  mean %.1f ms  max %.1f ms\n",
             label, NR, v[1], v[int((NR + 1) / 2)], sum / NR, v[NR] }'
}
tail -n "$runs" bench.log | sed 's/first query to painted \([0-9.]*\) ms.*/\1/' |
  fw_summary "first query to painted"
tail -n "$runs" bench.log |
  sed 's/first query to painted \([0-9.]*\) ms.*splash hold \([0-9.]*\) ms.*/\1 \2/' |
  awk '{ printf "%.1f\n", $1 - $2 }' | fw_summary "without the splash hold"
tail -n "$runs" bench.log | sed 's/.*answered in \([0-9.]*\) ms.*/\1/' |
  fw_summary "the host's answers to the data messages"
tail -n "$runs" bench.log |
  sed 's/.*schedule load \([0-9.]*\) ms.*area paint \([0-9.]*\) ms.*/\1 \2/' |
  awk '{ printf "%.1f\n", $1 + $2 }' | fw_summary "the schedule's own share" | tee own-share.txt
[ "$scale" = 43200 ] || exit 0
# The native load in the same run.
native=$(cd "$folder" && "$root/$out/bench/bench/schedule/schedule_columns_bench" \
  --benchmark_filter=MonthViewLoadItemsHeld --benchmark_format=csv 2>/dev/null |
  awk -F, '/MonthViewLoadItemsHeld/ { print $3 }')
awk -v native="$native" '{ for (i = 1; i <= NF; ++i) if ($i == "median") median = $(i + 1) }
  END { printf "the native month view load, items held: %.1f ms; own share / native: %.2f\n",
        native, median / native }' own-share.txt
