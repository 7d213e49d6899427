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
# A number free a moment ago may be taken by a script started beside this one: the display is
# ours only when our server says it is ready on it (-displayfd); when it ends instead, the
# next number is tried. Taking the other's display would share its clipboard and pointer.
if [ -z "${DISPLAY:-}" ]; then
  fw_ready=$(mktemp "${TMPDIR:-/tmp}/fw-display.XXXXXX")
  for n in $(seq 90 130); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    : >"$fw_ready"
    Xvfb ":$n" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fw_ready" >/dev/null 2>&1 &
    fw_xvfb_pid=$!
    for _ in $(seq 100); do
      [ -s "$fw_ready" ] || ! kill -0 "$fw_xvfb_pid" 2>/dev/null && break
      sleep 0.1
    done
    if [ -s "$fw_ready" ]; then
      export DISPLAY=":$n"
      break
    fi
    kill "$fw_xvfb_pid" 2>/dev/null || true
    wait "$fw_xvfb_pid" 2>/dev/null || true
    unset fw_xvfb_pid
  done
  rm -f "$fw_ready"
fi
