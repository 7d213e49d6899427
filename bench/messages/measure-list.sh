#!/usr/bin/env bash
# The message window's work inside the real program under a warm Wine, in folder mode: an
# organisation of 1,000 users, of whom section 200 holds 100 (10002 to 10101) with MESSAGES
# messages among them (default 10,000; nine in ten answered, all of the last five days), and
# the viewer 10001 (level 1, who may see them all) alone in section 100. A probe plug-in
# (bench/messages/wine/ListProbe.cpp, "Probe.DLL" beside Quelm.DLL) lays the message window over the maximised host window, picks section 200 as the
# organisation pane does (the window's first load of those users' stores), ticks it with
# nothing changed, sorts it by sender with a click on that column's title, and presses Page
# Down and scrolls one row, 20 times each. Over N runs (default 3; a warm-up run first) it reports
# the medians against the budgets: a tick under 20 ms, the sort under 300 ms, a key under a frame
# (16 ms), the keys with their 95th percentile (the runs' median) and their worst (of all runs,
# with the range of each run's worst): every frame is to be within the budget, not the median.
# Not a test; run by hand:
#   bash bench/messages/measure-list.sh [N] [MESSAGES]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-3}
messages=${2:-10000}
out=${FW_BUILD_DIR:-build}
cd "$root"
source "$root/bench/support/program-run.sh"
fw_bench_folder
# The messages plug-in and its probe, and no other.
fw_bench_plugins plugins/messages/quelm/Quelm.DLL=Quelm.DLL \
  bench/messages/wine/messages_list_probe.dll=Probe.DLL
fw_bench_write_organisation "$folder/Data" "
org.SECTIONS = [(org.ROOT, None, 'ベンチ商事'), (100, org.ROOT, '管理部')] + [
    (100 * s, org.ROOT, '第%d部' % s) for s in range(2, 12)]
org.USERS = [(10001, 100, '社員0000', 'bench01', 1, 1)] + [
    (10002 + i, 200 + 100 * (i // 100), '社員%04d' % (i + 1), 'bench01', 1 + i % 5, 0)
    for i in range(999)]"
printf 'BenchMessageList_%s\r\n' "$$" > "$folder/CustomKey.txt"
fw_bench_program "BenchMessageList_$$"
cd "$folder"
# The messages, as the demo's tool stores them through the data service and the entry codec.
python3 - "$messages" > messages.txt <<'PY'
import datetime, sys
count = int(sys.argv[1])
now = datetime.datetime.now().replace(second=0, microsecond=0)
stamp = lambda t: t.strftime("%Y-%m-%d %H:%M")
for i in range(count):
    sender = 10002 + i % 100
    receiver = 10002 + (i * 37 + 1 + i // 100) % 100
    if receiver == sender:
        receiver = 10002 + (receiver - 10002 + 1) % 100
    sent = now - datetime.timedelta(minutes=60 + (count - i) * 5 * 24 * 60 // count)
    fields = ["message", str(sender), str(receiver), stamp(sent), "0", "0", "連絡 %d" % i]
    if i % 10:
        fields += [stamp(sent + datetime.timedelta(minutes=30)), str(i % 2), "了解 %d" % i]
    sys.stdout.buffer.write("\t".join(fields).encode("cp932") + b"\r\n")
PY
"$root/tools/wine-run.sh" "$root/$out/win64/tools/demoweek/StoreDemoWeek.exe" Data messages.txt \
  >/dev/null
fw_offer_user "BenchMessageList_$$" 10001

fw_bench_rounds "$runs" 1 "the message window was not measured"
# The line's numbers in order: pick, painted, commands, data messages, rows; tick, its data
# messages; sort, painted, round trips; page down, its 95th percentile, worst; row, the same;
# width, height.
tail -n "$runs" bench.log | sed 's/p95//g; s/\([0-9]\)x\([0-9]\)/\1 \2/' | tr -c '0-9.\n' ' ' |
  awk 'function median(a, n,   i, j, t) {
         for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) {
           t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
         return a[int((n + 1) / 2)] }
       function worst(a, n,   i, w) { w = a[1]; for (i = 2; i <= n; i++) if (a[i] > w) w = a[i]; return w }
       function best(a, n,   i, b) { b = a[1]; for (i = 2; i <= n; i++) if (a[i] < b) b = a[i]; return b }
       { pick[NR] = $1; picked[NR] = $2; commands = $3; data = $4; rows = $5; tick[NR] = $6;
         tickData = $7; sort[NR] = $8; sorted[NR] = $9; trips = $10; page[NR] = $11;
         page95[NR] = $12; pageWorst[NR] = $13; row[NR] = $14; row95[NR] = $15; rowWorst[NR] = $16;
         width = $17; height = $18 }
       END {
         printf "first load of 100 users (%d rows): runs %d  median %.1f ms loaded, %.1f ms painted; organisation commands %d, data messages %d\n",
           rows, NR, median(pick, NR), median(picked, NR), commands, data;
         printf "tick, nothing changed: median %.2f ms  (budget 20 ms); data messages %d\n",
           median(tick, NR), tickData;
         printf "sort by sender: median %.1f ms sorted, %.1f ms painted  (budget 300 ms); host round trips %d\n",
           median(sort, NR), median(sorted, NR), trips;
         printf "Page Down on a %dx%d list: median %.2f ms, p95 %.2f ms, worst %.2f ms (each run'"'"'s worst %.2f-%.2f)  (budget 16 ms)\n",
           width, height, median(page, NR), median(page95, NR), worst(pageWorst, NR),
           best(pageWorst, NR), worst(pageWorst, NR);
         printf "one row scrolled: median %.2f ms, p95 %.2f ms, worst %.2f ms (each run'"'"'s worst %.2f-%.2f)  (budget 16 ms)\n",
           median(row, NR), median(row95, NR), worst(rowWorst, NR), best(rowWorst, NR),
           worst(rowWorst, NR) }'
