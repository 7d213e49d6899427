# Sourced by the scripts that need a display: when none is set, starts a virtual one
# (1280x1024x24) and stops it, with this build's wineserver, when the script exits.
fw_prefix=${FW_WINEPREFIX:-}
fw_cleanup() {
  if [ -n "$fw_prefix" ] && [ -d "$fw_prefix" ]; then
    WINEPREFIX="$fw_prefix" wineserver -k >/dev/null 2>&1 || true
  fi
  if [ -n "${fw_xvfb_pid:-}" ]; then
    kill "$fw_xvfb_pid" >/dev/null 2>&1 || true
    wait "$fw_xvfb_pid" 2>/dev/null || true
  fi
}
trap fw_cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 130); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    fw_xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    export DISPLAY=":$n"
    break
  done
fi
