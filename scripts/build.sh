#!/usr/bin/env bash
# Configures and builds the three builds into build/: win64 (run under Wine), win32 (the
# users' 32-bit target and its few program tests), both optimised with debug information as
# users get them, and native (platform-free code with sanitizers, the check build).
# Usage: scripts/build.sh [win64|win32|native|fuzz|bench ...]   (default: the first three)
# FW_BUILD_TARGET=name builds that target of each build instead of all (scripts/run.sh: demo).
# FW_BUILD_TYPE=Debug builds win64 and win32 without optimisation, to step through them or to
# compare (with FW_BUILD_DIR to keep them apart); a build configured as another type is
# configured again.
# bench: the benchmarks, optimised, without sanitizers (built, not run).
# fuzz: clang with libFuzzer and sanitizers, platform-free code and fuzz targets only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=${FW_BUILD_DIR:-build}
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(native win64 win32)

# A compiler cache, when the machine has one, shares objects between work trees of this
# repository (paths are taken relative to the tree); CI starts from nothing and skips it.
# Precompiled headers and unity builds are for builds from nothing: an object compiled with
# one depends on its tree's own precompiled header, which no other tree's cache entry matches,
# and a batch of files misses the cache whenever any of its files changed, so builds with the
# cache compile file by file (cmake/Ferrowyn.cmake); FW_UNITY=ON|OFF chooses either way.
launcher=()
if command -v ccache >/dev/null 2>&1 && [ -z "${CI:-}" ]; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$root")} CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache -DFW_PCH=OFF)
fi
unity=()
[ -z "${FW_UNITY:-}" ] || unity=(-DFW_UNITY="$FW_UNITY")

# The Windows builds run the same native help tool: one build of it serves both.
mkdir -p "$out"
host_tools=(-DFW_HOST_TOOLS_DIR="$(cd "$out" && pwd)/host-tools")

for b in "${builds[@]}"; do
  case "$b" in
    win64)  toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" "${host_tools[@]}") ;;
    win32)  toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw32.cmake" "${host_tools[@]}") ;;
    native) toolchain=() ;;
    # In CI each fuzz target runs 10 s from its seeds, which still reaches what a change
    # breaks in it on two processors; runs by hand keep the longer default.
    fuzz)   toolchain=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ ${CI:+-DFW_FUZZ_SECONDS=10}) ;;
    bench)  toolchain=(-DFW_BENCH=ON) ;;
    *) echo "unknown build: $b" >&2; exit 2 ;;
  esac
  case "$b" in
    win64|win32) type=${FW_BUILD_TYPE:-RelWithDebInfo} ;;
    bench)       type=Release ;;
    *)           type=Debug ;;
  esac
  if [ ! -f "$out/$b/build.ninja" ] ||
    ! grep -qx "CMAKE_BUILD_TYPE:STRING=$type" "$out/$b/CMakeCache.txt"; then
    # Silent for up to a minute the first time, while CMake tries the compilers.
    echo "== configuring $b (about a minute the first time)"
    cmake -S . -B "$out/$b" -G Ninja -DCMAKE_BUILD_TYPE=$type "${toolchain[@]}" "${launcher[@]}" "${unity[@]}" >/dev/null
  fi
  echo "== building $b${FW_BUILD_TARGET:+ ($FW_BUILD_TARGET)}"
  cmake --build "$out/$b" ${FW_BUILD_TARGET:+--target "$FW_BUILD_TARGET"}
done
