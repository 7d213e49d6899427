# Sourced by the whole-process benchmarks that run Vantor.exe under Wine, after they set root
# (the top of the tree) and out (the build folder).
# fw_bench_folder: builds the Windows x86_64 program and installs it into a new program
# folder, $folder.
# fw_bench_install: the same, with the demo organisation in its "Data\".
# fw_bench_plugins BUILT=NAME...: the program folder's plug-ins replaced by the ones given, each
# a DLL under the build's win64 folder copied in as NAME, in the order given.
# fw_bench_program KEY: a Wine prefix of the benchmarks' own, the display and window helpers,
# and, at exit, the program ($program) stopped, its registry key KEY removed and the folder
# deleted. The prefix is their own because on a display without a window manager Wine waits up
# to 2 s for one whenever a managed window is hidden (the logon dialog, the splash), which is no
# part of what is measured; unmanaged windows are hidden at once (tools/wine-run.sh).
fw_bench_folder() {
  bash "$root/scripts/build.sh" win64 >/dev/null
  folder=$(mktemp -d)
  cmake --install "$root/$out/win64" --prefix "$folder" >/dev/null
}

fw_bench_install() {
  fw_bench_folder
  python3 "$root/scripts/make-demo-org.py" "$folder/Data" >/dev/null
}

fw_bench_plugins() {
  local plugin
  rm -f "$folder"/*.DLL
  for plugin in "$@"; do cp "$root/$out/win64/${plugin%%=*}" "$folder/${plugin#*=}"; done
}

fw_bench_program() {
  bench_key=$1
  export FW_WINEPREFIX="$root/$out/win64/bench-wineprefix" FW_WINE_UNMANAGED=1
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

# fw_bench_write_organisation DATA_FOLDER LAYOUT: an organisation written by the demo's own
# writer; LAYOUT is Python that sets org.SECTIONS and org.USERS. Every user gets the
# assistant's settings too, so that no first start holds the desktop back.
fw_bench_write_organisation() {
  python3 - "$root/scripts/make-demo-org.py" "$1" "$2" <<'PY'
import importlib.util, os, sys
spec = importlib.util.spec_from_file_location("demo_org", sys.argv[1])
org = importlib.util.module_from_spec(spec)
spec.loader.exec_module(org)
exec(sys.argv[3])
folder = sys.argv[2]
os.makedirs(folder, exist_ok=True)
files = {"SECTION10": org.section_file(), "USER10": org.user_file(),
         "RELATION10": org.relation_file(org.relations()), "AUTHOR10": org.AUTHORITIES,
         "LOGON": org.logon_file()}
files.update(org.assistant_records())
for name, content in files.items():
    os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(content)
PY
}

# fw_bench_organisation DATA_FOLDER: the benchmarks' organisation, 100 users in five sections of
# 20 (10001-10020 in section 100, and so on), every password "bench01"; user 10001, level 1,
# may see everybody.
fw_bench_organisation() {
  fw_bench_write_organisation "$1" '
org.SECTIONS = [(org.ROOT, None, "ベンチ商事")] + [(100 * s, org.ROOT, "第%d部" % s) for s in range(1, 6)]
org.USERS = [(10001 + i, 100 * (1 + i // 20), "社員%03d" % (i + 1), "bench01", 1 + (i % 5 if i else 0),
              1 if i == 0 else 0) for i in range(100)]'
}

# fw_bench_chart_organisation [USER]: in the program folder (the current one), the organisation
# charts' organisation of 10,000 users (bench/org/BenchOrganisation, written by
# MakeChartOrganisation.exe) in place of the demo's, with the assistant's settings of the
# measured user USER (default 11002, level 3; user 1xxxx has the password "pwxxxx" and level
# 1 + xxxx % 5) (beginner, the first character, chatter on), so that no first start holds the
# desktop back; the logon dialog offers that user.
fw_bench_chart_organisation() {
  local user=${1:-11002}
  "$root/tools/wine-run.sh" "$root/$out/win64/bench/org/wine/MakeChartOrganisation.exe" Data
  mkdir -p "Data/$user" && printf '000100000001' > "Data/$user/Tobrin"
  fw_offer_user "$bench_key" "$user"
}

# fw_bench_logon RUN [PASSWORD]: starts Vantor.exe in the current folder ($program), logs the
# offered user on with PASSWORD (default "bench01") and sets $main to the desktop's window; run
# RUN is named when the dialog or the desktop does not come. With FW_PROGRAM_TRACE set to a file,
# the program starts the prefix's Wine server anew with WINEDEBUG=+server: that server writes
# every request it serves to the program's error output, appended to the file.
fw_bench_logon() {
  if [ -n "${FW_PROGRAM_TRACE:-}" ]; then
    WINEPREFIX=$FW_WINEPREFIX wineserver -w
    WINEDEBUG=+server "$root/tools/wine-run.sh" Vantor.exe >/dev/null 2>>"$FW_PROGRAM_TRACE" &
  else
    "$root/tools/wine-run.sh" Vantor.exe >/dev/null 2>&1 &
  fi
  program=$!
  first=$(fw_wait_for_first_window)
  if [ "${first%% *}" != logon ]; then
    echo "run $1: the logon dialog did not appear" >&2
    exit 1
  fi
  dialog=${first#* }
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 20 "${2:-bench01}"
  xdotool key Return
  main=$(fw_wait_for_desktop)
  if [ -z "$main" ]; then
    echo "run $1: the desktop did not appear" >&2
    exit 1
  fi
}

# fw_bench_rounds RUNS LINES FAILURE [PASSWORD]: a warm-up round and RUNS rounds, each starting
# Vantor.exe in the current folder, logging the offered user on, waiting up to 60 s for the
# probe's LINES new lines in "bench.log", closing the program and printing the round's last
# line. A round whose lines do not come stops the script with "run N: FAILURE".
fw_bench_rounds() {
  local i before line
  for i in $(seq 0 "$1"); do
    fw_bench_count_lines
    before=$bench_lines
    fw_bench_logon "$i" "${4:-bench01}"
    fw_bench_wait_lines $((before + $2))
    fw_close_program "$main" alt+F4
    program=""
    fw_bench_count_lines
    if [ "$bench_lines" -lt $((before + $2)) ]; then
      echo "run $i: $3" >&2
      exit 1
    fi
    line=$(tail -n 1 bench.log)
    if [ "$i" -eq 0 ]; then echo "warm-up: $line"; else echo "run $i: $line"; fi
  done
}

# fw_bench_wait_lines COUNT: waits up to 60 s for "bench.log" to hold COUNT lines without starting
# a process (a poll with wc and sleep started three processes ten times a second): the probe times
# frames meanwhile, each a chain of round trips to Wine's server that a process started beside it
# delays.
fw_bench_wait_lines() {
  local sleeper i
  exec {sleeper}<> <(:)
  for ((i = 0; i < 600; i++)); do
    fw_bench_count_lines
    [ "$bench_lines" -ge "$1" ] && break
    read -rt 0.1 -u "$sleeper" || true
  done
  exec {sleeper}<&-
}

# fw_bench_count_lines: sets bench_lines to the whole lines in "bench.log" (0 without it), with
# shell builtins alone; a line still being written is not counted yet.
fw_bench_count_lines() {
  local lines=()
  bench_lines=0
  [ -f bench.log ] || return 0
  mapfile lines < bench.log
  bench_lines=${#lines[@]}
  if [ "$bench_lines" -gt 0 ] && [[ ${lines[bench_lines - 1]} != *$'\n' ]]; then
    bench_lines=$((bench_lines - 1))
  fi
}
