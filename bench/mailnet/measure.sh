#!/usr/bin/env bash
# Figures of the mail library's network half under a warm Wine, beside real servers on
# 127.0.0.1 (tools/mailservers/with-mailservers.sh). Not a test; run by hand:
#   bash bench/mailnet/measure.sh [RUNS]
# 1. A 10 MB mail fetched from dovecot: mailnet fetch beside Python's poplib, RUNS times
#    each (default 3, the mail put back before every fetch); medians and their ratio.
# 2. A 20 MB mail queued (about 342 parts), then sent to the SMTP server; and the time that
#    as many additions take when each rewrites the whole spool index.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${FW_BUILD_DIR:-build}
cd "$root"
bash scripts/build.sh win64 >/dev/null
export FW_WINEPREFIX="$root/$out/win64/wineprefix"
export FW_MAILNET_TOOL="$root/$out/win64/tools/mailnet/mailnet.exe"
export FW_RUNS=${1:-3}
work=$(mktemp -d)
cd "$work"
printf 'Bench_%s\r\n' "$$" > CustomKey.txt
bash "$root/tools/mailservers/with-mailservers.sh" bash "$root/bench/mailnet/run-inside.sh" "$root"
cd /
rm -rf "$work"
