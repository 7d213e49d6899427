# Sourced by the benchmark scripts that time Windows code under Wine: fw_release_build ROOT OUT
# TARGET builds the win64 build and then TARGET optimised, in a build of its own
# (OUT/win64-bench; the test builds are debug builds).
fw_release_build() {
  local root=$1 out=$2 target=$3
  (cd "$root" && bash scripts/build.sh win64 >/dev/null)
  if [ ! -f "$root/$out/win64-bench/build.ninja" ]; then
    cmake -S "$root" -B "$root/$out/win64-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" >/dev/null
  fi
  cmake --build "$root/$out/win64-bench" --target "$target" >/dev/null
}
