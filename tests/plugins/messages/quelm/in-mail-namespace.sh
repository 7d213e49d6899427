#!/usr/bin/env bash
# Runs a test in a network namespace of its own (the test command runs as root) beside the
# test mail servers on 127.0.0.1 ports 25 and 110, the ports the program uses: nothing else
# listens there, and the program needs no seam for other ports. Wine's sockets are made by
# its wineserver, so the test gets a wineserver of its own inside the namespace, on a linked
# copy of the build's prefix (the registry files copied, as Wine rewrites them). Its name
# service is 127.0.0.53, where a test may listen: no name query leaves the machine.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
servers=$(cd "$here/../../../../tools/mailservers" && pwd)/with-mailservers.sh
shared=${FW_WINEPREFIX:-${WINEPREFIX:-$HOME/.ferrowyn-wine}}
# The build's emulator names the shared prefix in its command ("env FW_WINEPREFIX=..."): the
# command gets the copy instead.
args=()
for arg in "$@"; do
  case "$arg" in
    FW_WINEPREFIX=*) shared=${arg#FW_WINEPREFIX=} ;;
    *) args+=("$arg") ;;
  esac
done
prefix=$(mktemp -d "${TMPDIR:-/tmp}/fw-mailprefix.XXXXXX")
cleanup() {
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  rm -rf "$prefix" "$prefix.resolv"
}
trap cleanup EXIT
if [ -d "$shared" ]; then
  cp -al "$shared/." "$prefix/"
  for reg in "$prefix"/*.reg; do
    [ -f "$reg" ] && cp --remove-destination "$shared/$(basename "$reg")" "$reg"
  done
fi
export FW_WINEPREFIX="$prefix" WINEPREFIX="$prefix" FW_RESOLV="$prefix.resolv"
echo "nameserver 127.0.0.53" > "$prefix.resolv"
unshare -n -m bash -c 'ip link set lo up && mount --bind "$FW_RESOLV" /etc/resolv.conf &&
  FW_MAIL_STANDARD_PORTS=1 exec "$0" "$@"' "$servers" "${args[@]}"
