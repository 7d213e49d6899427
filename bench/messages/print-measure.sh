#!/usr/bin/env bash
# The message list printed under a warm Wine on the PDF printer of scripts/printer.sh (a print
# server of the run's own): bench/messages/wine/ListPrintBench.cpp prints 250, 500 and 1,000
# rows and reports the time from "印刷実行" to the finished PDF, in all and per page.
# Not a test; run by hand:
#   bash bench/messages/print-measure.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${FW_BUILD_DIR:-build}
cd "$root"
bash scripts/build.sh win64 >/dev/null
export FW_WINEPREFIX="$root/$out/win64/wineprefix"
source "$root/scripts/display.sh"
source "$root/scripts/printer.sh"
"$root/tools/wine-run.sh" "$root/$out/win64/bench/messages/wine/ListPrintBench.exe"
