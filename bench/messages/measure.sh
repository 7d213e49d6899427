#!/usr/bin/env bash
# The message window's parts under a warm Wine with a real display (Xvfb when none is set):
# bench/messages/wine/MessagesPaintBench.cpp paints a 1280 x 1024 list full of rows whose
# messages and answers carry both tags, and reports the median over N rounds (default 11) of:
#   one WM_PAINT by text length (100 to 30,000 bytes) and by what the rows can show (lines a
#   row, window width), against a frame (16 ms);
#   one row scrolled (pixels moved with ScrollDC and the area repainted) beside a full repaint;
#   the tooltip of a 30,000-byte text measured and drawn, and a popup opened on 1 MB of text.
# Not a test; run by hand:
#   bash bench/messages/measure.sh [N]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rounds=${1:-11}
out=${FW_BUILD_DIR:-build}
cd "$root"
bash scripts/build.sh win64 >/dev/null
export FW_WINEPREFIX="$root/$out/win64/wineprefix"
source "$root/scripts/display.sh"
"$root/tools/wine-run.sh" "$root/$out/win64/bench/messages/wine/MessagesPaintBench.exe" "$rounds"
