#!/usr/bin/env bash
# The activity plug-in's start under a warm Wine, in folder mode: a data folder of 100 users
# in five sections of 20, holding COUNT activities (default 5,000) among the 20 users of the
# first section, whose user 10001 (level 1) has that section as his saved selection. A probe
# plug-in (bench/activity/wine/ActivityProbe.cpp, "Bench.DLL", started just before Mirrel.DLL)
# times Mirrel.DLL's InitChildWindow3, from its call to its collection ready (its timer
# registration, the last step), and counts the data messages and organisation commands it
# sends meanwhile. Over N runs (default 5; a warm-up run first) it reports the time and the
# messages per activity.
# Not a test; run by hand:
#   bash bench/activity/measure.sh [N] [COUNT]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-5}
count=${2:-5000}
out=${FW_BUILD_DIR:-build}
cd "$root"
source "$root/bench/support/program-run.sh"
fw_bench_folder
# The probe and the activity plug-in are the only plug-ins, in that order.
fw_bench_plugins plugins/activity/window/Mirrel.DLL=Mirrel.DLL \
  bench/activity/wine/activity_bench_probe.dll=Bench.DLL
fw_bench_organisation "$folder/Data"
printf 'BenchActivity_%s\r\n' "$$" > "$folder/CustomKey.txt"
fw_bench_program "BenchActivity_$$"
cd "$folder"
"$root/tools/wine-run.sh" "$root/$out/win64/bench/activity/wine/MakeActivities.exe" Data \
  "$count" 10001 10020 10001 100
fw_offer_user "BenchActivity_$$" 10001

fw_bench_rounds "$runs" 1 "the activity plug-in did not start"
tail -n "$runs" bench.log |
  sed 's/init to ready \([0-9.]*\) ms, data messages \([0-9]*\), organisation commands \([0-9]*\)/\1 \2 \3/' |
  sort -n | awk -v count="$count" '{ v[NR] = $1; data = $2; org = $3; sum += $1 }
       END { printf "init to ready (%d activities): runs %d  min %.1f ms  median %.1f ms  mean %.1f ms  max %.1f ms  (budget 2000 ms)\n",
             count, NR, v[1], v[int((NR + 1) / 2)], sum / NR, v[NR];
             printf "per activity: %.3f data messages, %.2f organisation commands\n",
             data / count, org / count }'
