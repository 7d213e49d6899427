#!/usr/bin/env bash
# A pick of the organisation's root as the plug-in in use sees it, under a warm Wine, in folder
# mode, on the charts' organisation of 10,000 users (fw_bench_chart_organisation) as user 11000
# sees it (level 1, who may see everybody: the root stands for every user). PLUGIN is schedule
# (Dravik.DLL) or messages (Quelm.DLL), the only plug-in beside the probe
# (bench/org/wine/PickProbe.cpp, "Zbench.DLL"), which clicks the root's row in the real chart
# and times the chart's share (to its notice reaching the host) and the pick to the plug-in's
# window painted. Over N runs (default 3; a warm-up run first) it reports the medians against
# the budget: the first paint within 1 s. With "sorted" (messages only) the list is sorted by
# sender (its title clicked) before the pick.
# Not a test; run by hand:
#   bash bench/org/measure-pick.sh [N] [schedule|messages] [sorted]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-3}
plugin=${2:-schedule}
case "$plugin" in
  schedule) dll=plugins/schedule/window/Dravik.DLL=Dravik.DLL ;;
  messages) dll=plugins/messages/quelm/Quelm.DLL=Quelm.DLL ;;
  *) echo "usage: measure-pick.sh [N] [schedule|messages] [sorted]" >&2; exit 2 ;;
esac
case "${3:-}" in
  '') ;;
  sorted) [ "$plugin" = messages ] || { echo "sorted: messages only" >&2; exit 2; }
          export FW_PICK_SORT=sender; plugin="messages sorted by sender" ;;
  *) echo "usage: measure-pick.sh [N] [schedule|messages] [sorted]" >&2; exit 2 ;;
esac
user=11000
out=${FW_BUILD_DIR:-build}
cd "$root"
source "$root/bench/support/program-run.sh"
fw_bench_install
fw_bench_plugins "$dll" bench/org/wine/pick_bench_probe.dll=Zbench.DLL
printf 'BenchPick_%s\r\n' "$$" > "$folder/CustomKey.txt"
fw_bench_program "BenchPick_$$"
cd "$folder"
fw_bench_chart_organisation "$user"

fw_bench_rounds "$runs" 1 "the pick was not measured" "pw$((user - 10000))"
# The line's numbers in order: told, painted, organisation commands and the host's time
# answering them, data messages and the same, one message sent to the host, the chart's own
# organisation commands.
tail -n "$runs" bench.log | tr -c '0-9.\n' ' ' |
  awk -v plugin="$plugin" 'function median(a, n,   i, j, t) {
         for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) {
           t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
         return a[int((n + 1) / 2)] }
       { told[NR] = $1; painted[NR] = $2; own[NR] = $2 - $1; commands = $3; org[NR] = $4; data = $5; dat[NR] = $6; null[NR] = $7; chart[NR] = $8 }
       END {
         printf "pick the root with the %s: runs %d  median %.1f ms told (the chart), %.1f ms to the first paint  (budget 1 s: %.2f of it), the plug-in'"'"'s share %.1f ms; organisation commands %d (host %.1f ms; the chart'"'"'s %d), data messages %d (host %.1f ms); a message to the host %.1f us\n",
           plugin, NR, median(told, NR), median(painted, NR), median(painted, NR) / 1000, median(own, NR), commands, median(org, NR), median(chart, NR), data, median(dat, NR), median(null, NR) }'
