# Sourced by the scripts that drive Vantor.exe on a display: they find its windows by title
# with xwininfo. $root is the project folder, $program the pid of the started program; the
# waits give up when it ends.
# The logon dialog's title is "ログオン", the main window's starts with "FERROWYN - " and
# the splash window's is "FERROWYN".

# The id of a viewable window whose name matches the awk pattern, or nothing.
fw_find_window() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | awk "/$1/{print \$1}"); do
    if xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable'; then echo "$id"; return; fi
  done
}

# Waits up to 30 s for the logon dialog or the main window; prints "logon ID" or "main ID".
fw_wait_for_first_window() {
  local id
  for _ in $(seq 3000); do
    id=$(fw_find_window '"ログオン"'); [ -n "$id" ] && { echo "logon $id"; return; }
    id=$(fw_find_window '"FERROWYN - '); [ -n "$id" ] && { echo "main $id"; return; }
    kill -0 "$program" 2>/dev/null || return
    sleep 0.01
  done
}

# Waits up to 30 s for the main window with the splash window gone; prints its id.
fw_wait_for_desktop() {
  local main
  for _ in $(seq 3000); do
    main=$(fw_find_window '"FERROWYN - ')
    if [ -n "$main" ] && [ -z "$(fw_find_window '"FERROWYN":')" ]; then echo "$main"; return; fi
    kill -0 "$program" 2>/dev/null || return
    sleep 0.01
  done
}

# Closes the program the way a user does, so that it sets its logon slot free: the key goes
# to the window (Escape cancels the logon dialog, Alt+F4 closes the main window). Kills it
# when it has not ended within 15 s; its slot then stays taken until the next start in that
# folder takes it back.
fw_close_program() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key "$2"
  for _ in $(seq 150); do
    kill -0 "$program" 2>/dev/null || { wait "$program" 2>/dev/null || true; return; }
    sleep 0.1
  done
  echo "the program did not close; stopped it" >&2
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
}

# Makes the logon dialog offer the user: the registry value "UserID" that the program keeps
# after every logon (4 bytes, little-endian), in the program's settings key; $1 is the key's
# prefix from the folder's CustomKey.txt, or "" for none.
fw_offer_user() {
  local key='HKCU\Software\Marrowick\FERROWYN\1.11\'
  [ -n "$1" ] && key="$key$1\\"
  local hex
  hex=$(printf '%08x' "$2" | sed 's/\(..\)\(..\)\(..\)\(..\)/\4\3\2\1/')
  "$root/tools/wine-run.sh" reg add "${key}Vantor" /v UserID /t REG_BINARY /d "$hex" /f \
    >/dev/null 2>&1
}
