#!/usr/bin/env bash
# The mail dialogs' heavy cases under a warm Wine with a real display (Xvfb when none is set):
# bench/messages/wine/MailDialogBench.cpp times the address book control over 1,000 and 5,000
# entries (made and loaded, a kana tab opened, one entry registered, one deleted), a 50 MB file
# and 255 small ones attached with the peak memory beside the files' size and the press on an
# entry, and dialog 4004 opened on a mail with 5 and 50 attachments, ROUNDS times (default 3).
# Not a test; run by hand:
#   bash bench/messages/mail-measure.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rounds=${1:-3}
out=${FW_BUILD_DIR:-build}
cd "$root"
FW_BUILD_TARGET=MailDialogBench bash scripts/build.sh win64 >/dev/null
export FW_WINEPREFIX="$root/$out/win64/wineprefix"
source "$root/scripts/display.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"; fw_cleanup' EXIT
cd "$work"
for round in $(seq "$rounds"); do
  echo "== round $round"
  "$root/tools/wine-run.sh" "$root/$out/win64/bench/messages/wine/MailDialogBench.exe"
done
