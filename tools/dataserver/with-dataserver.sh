#!/usr/bin/env bash
# Runs a command next to a fresh test data server on 127.0.0.1 and stops the server afterwards.
# The command finds it through FW_DATASERVER_PORT and FW_DATASERVER_DIR (its state folder,
# where a "control" file makes it misbehave; see dataserver.py).
set -u
here=$(cd "$(dirname "$0")" && pwd)
state=$(mktemp -d "${TMPDIR:-/tmp}/fw-dataserver.XXXXXX")
python3 "$here/dataserver.py" --state "$state" --idle 300 >"$state/server.log" 2>&1 &
server=$!
for _ in $(seq 1 100); do
  [ -s "$state/port" ] && break
  sleep 0.05
done
if [ ! -s "$state/port" ]; then
  echo "the test data server did not start:" >&2
  cat "$state/server.log" >&2
  kill "$server" 2>/dev/null
  rm -rf "$state"
  exit 1
fi
export FW_DATASERVER_PORT FW_DATASERVER_DIR="$state"
FW_DATASERVER_PORT=$(cat "$state/port")
"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$state"
exit $status
