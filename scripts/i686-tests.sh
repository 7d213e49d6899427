#!/usr/bin/env bash
# Builds and runs the i686 build's program tests (label i686, target i686_tests,
# cmake/Ferrowyn.cmake) under 32-bit Wine, in the build's own 32-bit prefix and on a virtual
# display of their own, so that they neither wait on the x86_64 tests' display nor move its
# pointer. On a machine that runs no 32-bit program (a kernel or virtual machine without 32-bit
# support, no 32-bit Wine) one line says that the tests were not run and why, nothing is built
# and the script succeeds; a tiny 32-bit program of the build run first shows that Wine runs
# one. A test that fails is run once more, as in the x86_64 run.
set -euo pipefail
shopt -s extglob
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build="$root/${FW_BUILD_DIR:-build}/win32"

not_run() {
  echo "i686 tests NOT RUN: $1"
  exit 0
}
# scripts/setup.sh installs 32-bit Wine only where the 32-bit C library's loader runs.
loader_error=$(/lib/ld-linux.so.2 --version 2>&1 >/dev/null) ||
  not_run "this machine runs no 32-bit program (${loader_error##*: line +([0-9]): })"
[ -x /usr/lib/wine/wine ] || not_run "32-bit Wine (wine32:i386) is not installed"

# Beside the other tests, at their builds' priority.
FW_BUILD_TARGET=i686_tests nice -n 19 bash scripts/build.sh win32

export FW_WINEPREFIX="$build/test-wineprefix" FW_WINE_UNMANAGED=1 WINEARCH=win32
unset DISPLAY
source scripts/display.sh

# Making the prefix is the first thing a Wine that cannot run the program fails at; the
# probe then shows that a 32-bit Windows program of the build runs.
probe=0
probe_output=$(timeout 300 tools/wine-run.sh "$build/tests/support/wine32_probe.exe" 2>&1) ||
  probe=$?
if [ $probe -ne 0 ]; then
  reason=$(printf '%s\n' "$probe_output" | grep -v '^\s*$' | tail -n 1)
  [ -n "$reason" ] || reason="exit code $probe"
  [ -f "$FW_WINEPREFIX/.ferrowyn-ready" ] || reason="Wine could not make a 32-bit prefix ($reason)"
  not_run "this machine does not run a 32-bit program under Wine: $reason"
fi
printf '%s\n' "$probe_output" | tail -n 1

# One server for the whole run, its background programs started by a program of our own, and
# the desktop held by a command prompt, as in scripts/test.sh.
WINEPREFIX="$FW_WINEPREFIX" wineserver -p
tools/wine-run.sh cmd /c exit >/dev/null 2>&1 || true
exec {fw_desktop_hold}> >(exec tools/wine-run.sh cmd /k >/dev/null 2>&1)

cd "$build"
ctest -L i686 --output-on-failure -j "${FW_I686_JOBS:-4}" --repeat until-pass:2
