#!/usr/bin/env bash
# Mirrel.DLL's new-activity dialog over a root of 10 to 1,000 users and 5 or 50 sections,
# the list of 250 to 1,000 activities printed on the PDF printer of scripts/printer.sh (a
# print server of the run's own) and a start with 25 to 100 stored desktop labels, timed
# in-process under a warm Wine by bench/activity/wine/ActivityWindowsBench.cpp (PART: dialog,
# print, printer, labels or all).
# Not a test; run by hand:
#   bash bench/activity/measure-windows.sh [PART]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${FW_BUILD_DIR:-build}
cd "$root"
FW_BUILD_TARGET=ActivityWindowsBench bash scripts/build.sh win64 >/dev/null
# Unmanaged windows, as the tests have them: without a window manager Wine would wait up to
# 2 s for one at every show and hide of a managed window (a label, the dialog).
export FW_WINEPREFIX="$root/$out/win64/bench-wineprefix" FW_WINE_UNMANAGED=1
source "$root/scripts/display.sh"
source "$root/scripts/printer.sh"
work=$(mktemp -d)
cd "$work"
"$root/tools/wine-run.sh" "$root/$out/win64/bench/activity/wine/ActivityWindowsBench.exe" \
  "Z:$root/$out/win64/plugins/activity/window/Mirrel.DLL" "${1:-all}"
cd "$root"
rm -rf "$work"
