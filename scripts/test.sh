#!/usr/bin/env bash
# Runs every test: the Windows x86_64 tests under Wine, the native sanitizer tests, the fuzz
# targets and the i686 build's program tests under 32-bit Wine (scripts/i686-tests.sh; on a
# machine that runs no 32-bit program, one line says they were not run), and builds the
# benchmarks (not run).
# First it checks that every tracked C/C++ source follows the tree's .clang-format.
# The Wine tests mostly wait on programs and windows, so they start as soon as their build
# stands, with more of them at once than there are processors, and the other builds and
# tests run beside them at a lower priority (nice), taking the processors while they wait.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
out=${FW_BUILD_DIR:-build}
jobs=$(nproc)

# Each build's tests run in a short folder of its own outside the tree, which build/<build>/testrun
# links to (cmake/Ferrowyn.cmake): what an earlier run left there goes first, and what this run
# leaves goes at its end when every test passed.
remove_test_folders() {
  local link folder
  for link in "$out"/*/testrun; do
    [ -L "$link" ] || continue
    folder=$(readlink "$link")
    [ -n "$folder" ] && [ "$folder" != / ] && rm -rf "$folder"
  done
  return 0
}
remove_test_folders

# As many Wine tests at once as on an 8-processor machine with one each, and more there.
wine_jobs=$((jobs + 6))
background=19

echo "== format (clang-format)"
# A batch of files at a time, each of its files again only when the batch has one that fails.
unformatted=$(git ls-files -z -- '*.h' '*.cpp' '*.c' |
  xargs -0 -r -n 50 -P "$jobs" sh -c '
    clang-format --dry-run --Werror "$@" >/dev/null 2>&1 && exit 0
    for f; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' format)
if [ -n "$unformatted" ]; then
  echo "These files do not follow .clang-format (clang-format -i FILE...):" >&2
  echo "$unformatted" | sort >&2
  exit 1
fi

bash scripts/build.sh win64

export FW_WINEPREFIX="$root/$out/win64/test-wineprefix" FW_WINE_UNMANAGED=1
source scripts/display.sh
# A PDF printer of this run's own, set up before the first Wine program so that every Wine
# program of the run sees it; the tests that print fail, rather than skip, without it.
source scripts/printer.sh
export FW_PRINTER_REQUIRED=1
# The first Wine program against a server starts Wine's own background programs, and they keep
# its output open for as long as the server runs: a test that happened to be that program hung
# until the whole run was done. So the prefix is made, one server kept for the whole run (stopped
# by display.sh), and those programs started by a first program of our own with its output
# discarded, before the tests.
tools/wine-run.sh cmd /c exit >/dev/null 2>&1 || true
WINEPREFIX="$FW_WINEPREFIX" wineserver -w
WINEPREFIX="$FW_WINEPREFIX" wineserver -p
tools/wine-run.sh cmd /c exit >/dev/null 2>&1 || true
# Wine ends its desktop program a second after the last program on the desktop, and the next
# program starts it again, paying its start-up and handing it its output. A command prompt
# that waits on this script's input holds the desktop until the script ends.
exec {fw_desktop_hold}> >(exec tools/wine-run.sh cmd /k >/dev/null 2>&1)

# The Wine tests share one display and start against one wineserver; a test that hangs or fails
# is run once more, and fails only when it fails twice. Their report follows the others', and
# the tests that passed only at their retry are listed at the end.
# In a session of their own, so that an early end of this script stops all of them.
wine_log="$root/$out/win64/wine-tests.log"
(cd "$out/win64" && exec setsid ctest --output-on-failure -j "$wine_jobs" --repeat until-pass:2) \
  >"$wine_log" 2>&1 &
wine_tests=$!
fw_wine_tests_stop() { kill -- -"$wine_tests" 2>/dev/null || true; }
fw_wine_chain=$(trap -p EXIT | sed -n "s/^trap -- '\(.*\)' EXIT$/\1/p")
trap "fw_wine_tests_stop; ${fw_wine_chain}" EXIT

nice -n $background bash scripts/build.sh native fuzz win32

# The i686 tests beside the rest, on a display and in a prefix of their own; their programs are
# built only where they can run.
i686_log="$root/$out/win32/wine-tests.log"
setsid bash scripts/i686-tests.sh >"$i686_log" 2>&1 &
i686_tests=$!
fw_i686_tests_stop() { kill -- -"$i686_tests" 2>/dev/null || true; }
trap "fw_i686_tests_stop; fw_wine_tests_stop; ${fw_wine_chain}" EXIT

nice -n $background bash scripts/build.sh bench

echo "== native tests (AddressSanitizer, UndefinedBehaviorSanitizer)"
(cd "$out/native" && nice -n $background ctest --output-on-failure -j "$jobs")

echo "== fuzz targets (libFuzzer, bounded time each)"
(cd "$out/fuzz" && nice -n $background ctest --output-on-failure -j "$jobs")

# The x86_64 report comes last: its summary closes the output.
echo "== Windows i686 tests under 32-bit Wine"
status=0
wait "$i686_tests" || status=1
cat "$i686_log"

echo "== Windows x86_64 tests under Wine"
wait "$wine_tests" || status=$?
cat "$wine_log"
python3 scripts/retried-tests.py "$wine_log" "$i686_log"
if [ $status -eq 0 ]; then
  remove_test_folders
else
  echo "The tests' folders are kept for a look: $out/<build>/testrun"
fi
exit $status
