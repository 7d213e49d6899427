#!/usr/bin/env bash
# Start-up time of Vantor.exe under a warm Wine: starts the program N times (default 10) in a
# program folder of its own and reports the time from the start to the main window being
# shown on the display, and to the splash window gone, which frees the main window (both
# polled with xwininfo every 10 ms). Not a test; run by hand:
#   bash bench/startup/measure.sh [N]
# The splash window stays up at least 2000 ms (held to 2500 ms), so the second figure is
# about 2.5 s more than the program's own work.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-10}
out=${FW_BUILD_DIR:-build}
cd "$root"
bash scripts/build.sh win64 >/dev/null
folder=$(mktemp -d)
cmake --install "$out/win64" --prefix "$folder" >/dev/null
python3 scripts/make-demo-org.py "$folder/Data" >/dev/null
# The program does not start without a plug-in; until the plug-ins are built, the tests'
# stand-in plug-in takes their place.
if ! ls "$folder"/*.DLL >/dev/null 2>&1; then
  cp "$out/win64/tests/fixtures/fixture_plugin3.dll" "$folder/Sample.DLL"
fi
echo "Bench_$$" > "$folder/CustomKey.txt"
export FW_WINEPREFIX="$root/$out/win64/wineprefix"
source "$root/scripts/display.sh"
cleanup() {
  [ -n "${program:-}" ] && kill "$program" 2>/dev/null || true
  fw_cleanup
  rm -rf "$folder"
}
trap cleanup EXIT
cd "$folder"

# A viewable window whose title matches the awk pattern: the main window's title starts with
# "FERROWYN - ", the splash window's is "FERROWYN".
shown_window() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | awk "/$1/{print \$1}"); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' && return 0
  done
  return 1
}

# One start to bring up the wineserver and fill the caches; it stays up between runs.
WINEPREFIX="$FW_WINEPREFIX" wineserver -p >/dev/null 2>&1 || true
times=()
ready_times=()
for i in $(seq 0 "$runs"); do
  start=$(date +%s%N)
  "$root/tools/wine-run.sh" Vantor.exe >/dev/null 2>&1 &
  program=$!
  shown=""
  ready=""
  for _ in $(seq 3000); do
    if [ -z "$shown" ] && shown_window '"FERROWYN - '; then shown=$(date +%s%N); fi
    if [ -n "$shown" ] && ! shown_window '"FERROWYN":'; then ready=$(date +%s%N); break; fi
    kill -0 "$program" 2>/dev/null || break
    sleep 0.01
  done
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  program=""
  if [ -z "$ready" ]; then
    echo "run $i: the main window did not appear" >&2
    exit 1
  fi
  ms=$(( (shown - start) / 1000000 ))
  ready_ms=$(( (ready - start) / 1000000 ))
  if [ "$i" -eq 0 ]; then echo "warm-up: shown $ms ms, splash gone $ready_ms ms"; continue; fi
  times+=("$ms")
  ready_times+=("$ready_ms")
  echo "run $i: shown $ms ms, splash gone $ready_ms ms"
done
summary() {
  sort -n | awk -v what="$1" '
    { v[NR] = $1; sum += $1 }
    END { printf "%-18s runs %d  min %d ms  median %d ms  mean %.0f ms  max %d ms\n",
          what, NR, v[1], v[int((NR + 1) / 2)], sum / NR, v[NR] }'
}
printf '%s\n' "${times[@]}" | summary "main window shown"
printf '%s\n' "${ready_times[@]}" | summary "splash gone"
