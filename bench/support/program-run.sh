# Sourced by the whole-process benchmarks that run Vantor.exe under Wine, after they set root
# (the top of the tree), out (the build folder) and folder (the program folder they laid out).
# fw_bench_program KEY: a Wine prefix of the benchmarks' own, the display and window helpers,
# and, at exit, the program ($program) stopped, its registry key KEY removed and the folder
# deleted. The prefix is their own because on a display without a window manager Wine waits up
# to 2 s for one whenever a managed window is hidden (the logon dialog, the splash), which is no
# part of what is measured; unmanaged windows are hidden at once.
fw_bench_program() {
  bench_key=$1
  export FW_WINEPREFIX="$root/$out/win64/bench-wineprefix"
  "$root/tools/wine-run.sh" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N \
    /f >/dev/null 2>&1
  source "$root/scripts/display.sh"
  source "$root/scripts/windows.sh"
  program=""
  trap fw_bench_cleanup EXIT
}

fw_bench_cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  "$root/tools/wine-run.sh" reg delete "HKCU\\Software\\Marrowick\\FERROWYN\\1.11\\$bench_key" \
    /f >/dev/null 2>&1 || true
  fw_cleanup
  rm -rf "$folder"
}
