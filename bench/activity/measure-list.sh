#!/usr/bin/env bash
# The activity list's work under a warm Wine, in folder mode: an organisation whose section 200
# holds USERS users (default 500, 10002 on) with 20 activities each among them, and the viewer
# 10001 (level 1, who may see them all) alone in section 100 with himself as his saved
# selection. A probe plug-in (bench/activity/wine/ListProbe.cpp, "Probe.DLL", initialised
# after Mirrel.DLL, the first plug-in) lays the list over the maximised host window, picks
# section 200 as the organisation pane does, ticks the list with nothing changed, sorts it by
# requester with a click on that column's button and repaints it. Over N runs (default 3; a
# warm-up run first) it reports the medians against the budgets: the pick under 5 s, a tick
# under 0.5 s, the sort under 300 ms, a paint of the whole list under 16 ms. Run it with a few
# USERS counts for the growth (5 users hold 100 activities, 250 users 5,000).
# Not a test; run by hand:
#   bash bench/activity/measure-list.sh [N] [USERS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-3}
users=${2:-500}
out=${FW_BUILD_DIR:-build}
cd "$root"
source "$root/bench/support/program-run.sh"
fw_bench_folder
# The activity plug-in first, its probe second, and no other.
fw_bench_plugins plugins/activity/window/Mirrel.DLL=Mirrel.DLL \
  bench/activity/wine/activity_list_probe.dll=Probe.DLL
fw_bench_write_organisation "$folder/Data" "
org.SECTIONS = [(org.ROOT, None, 'ベンチ商事'), (100, org.ROOT, '管理部'), (200, org.ROOT, '営業部')]
org.USERS = [(10001, 100, '社員000', 'bench01', 1, 1)] + [
    (10002 + i, 200, '社員%03d' % (i + 1), 'bench01', 1 + i % 5, 0) for i in range($users)]"
printf 'BenchActivityList_%s\r\n' "$$" > "$folder/CustomKey.txt"
fw_bench_program "BenchActivityList_$$"
cd "$folder"
"$root/tools/wine-run.sh" "$root/$out/win64/bench/activity/wine/MakeActivities.exe" Data \
  $((users * 20)) 10002 $((10001 + users)) 10001 10001 >/dev/null
fw_offer_user "BenchActivityList_$$" 10001

fw_bench_rounds "$runs" 1 "the activity list was not measured"
# The line's numbers in order: pick, painted, commands, data messages, rows; tick, its data
# messages; sort, painted, order answers; paint width, height, time.
tail -n "$runs" bench.log | sed 's/\([0-9]\)x\([0-9]\)/\1 \2/' | tr -c '0-9.\n' ' ' |
  awk -v users="$users" 'function median(a, n,   i, j, t) {
         for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) {
           t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
         return a[int((n + 1) / 2)] }
       { pick[NR] = $1; picked[NR] = $2; commands = $3; data = $4; rows = $5; tick[NR] = $6;
         tickData = $7; sort[NR] = $8; sorted[NR] = $9; answers = $10; width = $11;
         height = $12; paint[NR] = $13 }
       END {
         printf "pick of %d users (%d rows): runs %d  median %.1f ms loaded, %.1f ms painted  (budget 5000 ms); organisation commands %d, data messages %d\n",
           users, rows, NR, median(pick, NR), median(picked, NR), commands, data;
         printf "tick, nothing changed: median %.2f ms  (budget 500 ms); data messages %d\n",
           median(tick, NR), tickData;
         printf "sort by requester: median %.1f ms sorted, %.1f ms painted  (budget 300 ms); order answers %d\n",
           median(sort, NR), median(sorted, NR), answers;
         printf "paint of the whole %dx%d list: median %.2f ms  (budget 16 ms)\n",
           width, height, median(paint, NR) }'
