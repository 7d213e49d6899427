#!/usr/bin/env bash
# Builds the Windows x86_64 program, installs it into demo/ (a program folder of its own)
# and starts Vantor.exe there under Wine. With a DISPLAY it runs there until it is closed;
# without one it runs on a virtual display, a screenshot is saved to demo/screenshot.png
# and the program is closed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
out=${FW_BUILD_DIR:-build}
bash scripts/build.sh win64
cmake --install "$out/win64" --prefix "$root/demo" >/dev/null
# The program does not start without an organisation; the demo one is written only once, so
# that changes made in the program stay.
if [ ! -f "$root/demo/Data/SECTION10" ]; then
  python3 scripts/make-demo-org.py demo/Data
fi
export FW_WINEPREFIX="$root/$out/win64/wineprefix"
cd "$root/demo"

if [ -n "${DISPLAY:-}" ]; then
  exec "$root/tools/wine-run.sh" Vantor.exe
fi

source "$root/scripts/display.sh"
"$root/tools/wine-run.sh" Vantor.exe >/dev/null 2>&1 &
program=$!
shown=""
for _ in $(seq 300); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"FERROWYN'; then shown=yes; break; fi
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$shown" ]; then
  echo "run: the main window did not appear" >&2
  exit 1
fi
sleep 1
import -display "$DISPLAY" -window root "$root/demo/screenshot.png"
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
echo "screenshot: $root/demo/screenshot.png"
