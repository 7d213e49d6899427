# Sourced by the whole-process benchmarks that run Vantor.exe under Wine, after they set root
# (the top of the tree) and out (the build folder).
# fw_bench_install: builds the Windows x86_64 program and installs it into a new program
# folder, $folder, with the demo organisation in its "Data\".
# fw_bench_program KEY: a Wine prefix of the benchmarks' own, the display and window helpers,
# and, at exit, the program ($program) stopped, its registry key KEY removed and the folder
# deleted. The prefix is their own because on a display without a window manager Wine waits up
# to 2 s for one whenever a managed window is hidden (the logon dialog, the splash), which is no
# part of what is measured; unmanaged windows are hidden at once.
fw_bench_install() {
  bash "$root/scripts/build.sh" win64 >/dev/null
  folder=$(mktemp -d)
  cmake --install "$root/$out/win64" --prefix "$folder" >/dev/null
  python3 "$root/scripts/make-demo-org.py" "$folder/Data" >/dev/null
}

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

# Starts Vantor.exe ($program) in the current folder, logs the offered user on with the password
# $1 through the logon dialog and waits for the desktop, whose window id it leaves in $main;
# fails with a message when the dialog or the desktop does not come.
fw_bench_logon() {
  "$root/tools/wine-run.sh" Vantor.exe >/dev/null 2>&1 &
  program=$!
  local first
  first=$(fw_wait_for_first_window)
  if [ "${first%% *}" != logon ]; then
    echo "the logon dialog did not appear" >&2
    return 1
  fi
  xdotool windowfocus --sync "${first#* }"
  xdotool type --delay 20 "$1"
  xdotool key Return
  main=$(fw_wait_for_desktop)
  if [ -z "$main" ]; then
    echo "the desktop did not appear" >&2
    return 1
  fi
}
