#!/usr/bin/env bash
# The organisation chart (the real SYS\Lunnet.DLL) under a warm Wine, in folder mode, on the
# charts' organisation of 10,000 users (fw_bench_chart_organisation) as USER sees it (default
# 11002, level 3, who may see some users: the root's pick selects them one by one; 11000,
# level 1, may see everybody: the root is selected whole, and the deselection splits it). A
# probe plug-in (bench/org/wine/LunnetProbe.cpp, "Bench.DLL", the only other plug-in) picks the
# root with several picks allowed, deselects the last user under it, and adds a user to a
# section through the add dialog in edit mode (see the probe for what each figure spans). Over
# N runs (default 5; a warm-up run first) it reports the medians against the budgets: 1 s to
# pick the root, 1 s to deselect, 2 s to add a user.
# Not a test; run by hand:
#   bash bench/org/measure-lunnet.sh [N] [USER]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-5}
user=${2:-11002}
out=${FW_BUILD_DIR:-build}
cd "$root"
source "$root/bench/support/program-run.sh"
fw_bench_install
fw_bench_plugins bench/org/wine/lunnet_bench_probe.dll=Bench.DLL
printf 'BenchLunnet_%s\r\n' "$$" > "$folder/CustomKey.txt"
fw_bench_program "BenchLunnet_$$"
cd "$folder"
fw_bench_chart_organisation "$user"

fw_bench_rounds "$runs" 1 "the chart was not measured" "pw$((user - 10000))"
# The line's numbers in order: the root picked told, painted, commands, selected; the user
# deselected told, painted, commands, selected; the add, its change, its save, the refresh, the
# paint, its commands and their answers.
tail -n "$runs" bench.log | tr -c '0-9.\n' ' ' |
  awk 'function median(a, n,   i, j, t) {
         for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) {
           t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
         return a[int((n + 1) / 2)] }
       { told[NR] = $1; painted[NR] = $2; commands = $3; selected = $4;
         dtold[NR] = $5; dpainted[NR] = $6; dcommands = $7; dselected = $8;
         add[NR] = $9; change[NR] = $10; save[NR] = $11; refresh[NR] = $12; paint[NR] = $13;
         acommands = $14; aanswers[NR] = $15 }
       END {
         printf "pick the root: runs %d  median %.1f ms told, %.1f ms painted  (budget 1 s); organisation commands %d, selected %d\n",
           NR, median(told, NR), median(painted, NR), commands, selected;
         printf "deselect a user under it: median %.1f ms told, %.1f ms painted  (budget 1 s); organisation commands %d, selected %d\n",
           median(dtold, NR), median(dpainted, NR), dcommands, dselected;
         printf "add a user: median %.1f ms from OK to the chart painted  (budget 2 s); the host change %.1f ms, its save %.1f ms, the dialog'"'"'s end and the chart'"'"'s rebuild %.1f ms, its paint %.1f ms; organisation commands %d, answered in %.1f ms\n",
           median(add, NR), median(change, NR), median(save, NR), median(refresh, NR), median(paint, NR), acommands, median(aanswers, NR) }'
