#!/usr/bin/env bash
# Runs every test: the native sanitizer tests, the Windows x86_64 tests under Wine, and the
# i686 build and the benchmarks (compiled and linked, not run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
out=${FW_BUILD_DIR:-build}
bash scripts/build.sh native win64 win32 fuzz bench

jobs=$(nproc)
echo "== native tests (AddressSanitizer, UndefinedBehaviorSanitizer)"
(cd $out/native && ctest --output-on-failure -j "$jobs")

echo "== fuzz targets (libFuzzer, bounded time each)"
(cd $out/fuzz && ctest --output-on-failure -j "$jobs")

echo "== Windows x86_64 tests under Wine"
export FW_WINEPREFIX="$root/$out/win64/wineprefix"
source scripts/display.sh
# The first Wine program against a server starts Wine's own background programs, and they keep
# its output open for as long as the server runs: a test that happened to be that program hung
# until the whole run was done. So the prefix is made, one server kept for the whole run (stopped
# by display.sh), and those programs started by a first program of our own with its output
# discarded, before the tests.
tools/wine-run.sh cmd /c exit >/dev/null 2>&1 || true
WINEPREFIX="$FW_WINEPREFIX" wineserver -w
WINEPREFIX="$FW_WINEPREFIX" wineserver -p
tools/wine-run.sh cmd /c exit >/dev/null 2>&1 || true
# The Wine tests share one display and start against one wineserver; a test that hangs or fails
# is run once more, and fails only when it fails twice.
(cd $out/win64 && ctest --output-on-failure -j "$jobs" --repeat until-pass:2)
