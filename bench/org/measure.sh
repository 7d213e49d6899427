#!/usr/bin/env bash
# The organisation chart's panes under a warm Wine, in folder mode: the chart benchmarks'
# organisation of 10,000 users (bench/org/BenchOrganisation, written by
# MakeChartOrganisation.exe), whose section 100 holds 1,000 users and 20 child sections, and
# the organisation chart (SYS\Lunnet.DLL, as installed) showing its panes at the root to user
# 11002 (level 3, secretary of two of that section's users), and no assistant. A
# probe plug-in (bench/org/wine/ChartProbe.cpp, "Bench.DLL", the only other plug-in) opens
# section 100 in the panes as its arrow does, timed to laid out and to painted, with the
# organisation commands sent meanwhile; then it times 100 single-row scroll steps of the user
# list, each to laid out and to painted, and 20 page steps (a click on the bar below its thumb).
# Over N runs (default 5; a warm-up run first) it reports
# the medians against the budgets: 200 ms to open, 16 ms a scroll step, the step with its 95th
# percentile (the runs' median) and its worst (of all runs, with the range of each run's worst):
# every step is to be within the budget, not the median.
# Not a test; run by hand:
#   bash bench/org/measure.sh [N]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-5}
out=${FW_BUILD_DIR:-build}
cd "$root"
source "$root/bench/support/program-run.sh"
# The demo data folder, for its LOGON; the maker then replaces the organisation.
fw_bench_install
fw_bench_plugins bench/org/wine/org_bench_probe.dll=Bench.DLL
# Without the assistant, whose pane would take part of the organisation pane's height: the
# user list shows 8 rows, as when the budgets were set.
rm -f "$folder/SYS/Tobrin.DLL"
printf 'BenchOrg_%s\r\n' "$$" > "$folder/CustomKey.txt"
fw_bench_program "BenchOrg_$$"
cd "$folder"
fw_bench_chart_organisation

fw_bench_rounds "$runs" 1 "the chart's panes were not measured" pw1002
# The line's numbers in order: open, painted, commands, their answers, rows; a step laid out,
# painted, its 95th percentile, the worst, commands a step, their answers; a page step laid
# out, painted, its 95th percentile, the worst.
tail -n "$runs" bench.log | sed 's/p95//g' | tr -c '0-9.\n' ' ' |
  awk 'function median(a, n,   i, j, t) {
         for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) {
           t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
         return a[int((n + 1) / 2)] }
       { open[NR] = $1; painted[NR] = $2; commands = $3; answers[NR] = $4; rows = $5;
         step[NR] = $6; stepPainted[NR] = $7; step95[NR] = $8;
         if (NR == 1 || $9 > worst) worst = $9; if (NR == 1 || $9 < best) best = $9;
         stepCommands = $10; stepAnswers[NR] = $11;
         page[NR] = $12; pagePainted[NR] = $13; page95[NR] = $14;
         if (NR == 1 || $15 > pageWorst) pageWorst = $15 }
       END {
         printf "open section 100 (1,000 users, 20 sections; %d rows shown): runs %d  median %.1f ms laid out, %.1f ms painted  (budget 200 ms); organisation commands %d, answered in %.1f ms\n",
           rows, NR, median(open, NR), median(painted, NR), commands, median(answers, NR);
         printf "one scroll step: median %.2f ms laid out, %.2f ms painted, p95 %.2f ms, worst %.2f ms (each run'"'"'s worst %.2f-%.2f)  (budget 16 ms); organisation commands %.1f a step, answered in %.2f ms\n",
           median(step, NR), median(stepPainted, NR), median(step95, NR), worst, best, worst,
           stepCommands, median(stepAnswers, NR);
         printf "one page step: median %.2f ms laid out, %.2f ms painted, p95 %.2f ms, worst %.2f ms  (budget 16 ms)\n",
           median(page, NR), median(pagePainted, NR), median(page95, NR), pageWorst }'
