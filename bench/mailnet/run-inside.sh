#!/usr/bin/env bash
# The body of measure.sh, run next to the servers (FW_POP3_PORT, FW_SMTP_PORT, FW_MAILDIR).
set -euo pipefail
root=$1
wine=("$root/tools/wine-run.sh" "$FW_MAILNET_TOOL")
py=/usr/bin/python3
mail=$(mktemp)
"$py" - "$mail" <<'PY'
import base64, os, sys
data = os.urandom(7_600_000)
lines = base64.encodebytes(data).replace(b"\n", b"\r\n")
head = (b"From: <alice@example.jp>\r\nTo: <bob@example.jp>\r\nSubject: ten megabytes\r\n"
        b"MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
        b"Content-Type: text/plain\r\n\r\nhello\r\n--b\r\nContent-Type: application/octet-stream; name=\"d.bin\"\r\n"
        b"Content-Transfer-Encoding: base64\r\n\r\n")
open(sys.argv[1], "wb").write(head + lines + b"--b--\r\n")
PY
echo "mail: $(stat -c %s "$mail") bytes"

drop() {
  local name="$FW_MAILDIR/bob/new/bench.$RANDOM$RANDOM"
  cp "$mail" "$name"
  [ "$(id -u)" -ne 0 ] || chown mail: "$name"
}

poplib_times=()
ours_times=()
for _ in $(seq 1 "$FW_RUNS"); do
  drop
  poplib_times+=("$("$py" - <<PY
import os, poplib, time
start = time.perf_counter()
box = poplib.POP3("127.0.0.1", int(os.environ["FW_POP3_PORT"]))
box.user("bob"); box.pass_("pw-bob")
count, _ = box.stat()
for n in range(1, count + 1):
    box.retr(n); box.dele(n)
box.quit()
print("%.3f" % (time.perf_counter() - start))
PY
)")
  drop
  line=$("${wine[@]}" fetch "$FW_POP3_PORT" bob pw-bob)
  echo "  mailnet: $line"
  ours_times+=("$(echo "$line" | sed -n 's/.* in \([0-9.]*\) s.*/\1/p')")
done
"$py" - "${poplib_times[*]}" "${ours_times[*]}" "$(stat -c %s "$mail")" <<'PY'
import statistics, sys
poplib = statistics.median(float(t) for t in sys.argv[1].split())
ours = statistics.median(float(t) for t in sys.argv[2].split())
size = int(sys.argv[3])
print("fetch of %.1f MB: poplib %.3f s (%.1f MB/s), mailnet %.3f s (%.1f MB/s), mailnet/poplib time %.2f"
      % (size / 1e6, poplib, size / poplib / 1e6, ours, size / ours / 1e6, ours / poplib))
PY

echo "queue of a 20 MB mail:"
"${wine[@]}" queue 15350000
"${wine[@]}" send "$FW_SMTP_PORT"
"${wine[@]}" rewrite 342
rm -f "$mail"
