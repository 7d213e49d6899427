#!/usr/bin/env bash
# A mail with a 10 MB attachment through the message window's mail loop under a warm Wine,
# beside Python's smtplib and poplib doing the same transfer against the same servers
# (tools/mailservers/with-mailservers.sh: the SMTP server delivering into bob's Maildir,
# dovecot serving it), in the same run. Not a test; run by hand:
#   bash bench/messages/mail-loop-measure.sh [ROUNDS] [BYTES]
# Each round, in turn and in a new order: MailLoopBench.exe (bench/messages/wine) queues the
# mail with the mail library and sends it, then, in a second process, fetches it as bob and
# stores it through the window's writes into a data folder, comparing the stored attachment
# with the sent one; Python builds the same mail with its email package and sends it with
# smtplib, then fetches it with poplib, parses it and writes the attachment to a file,
# comparing its bytes. Printed: each round's send side (queue and send) and fetch side (fetch
# and store) beside Python's with their ratios, then the medians of each phase, the ratios of
# the sides' medians, each side's whole process, and each side's peak memory over its start
# beside the mail's size.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${FW_BUILD_DIR:-build}
if [ "${1:-}" = --inside ]; then
  shift
  exec /usr/bin/python3 - "$@" <<'PY'
import os, random, statistics, subprocess, sys, time

rounds, size, tool, wine = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
smtp, pop3 = os.environ["FW_SMTP_PORT"], os.environ["FW_POP3_PORT"]

PY_SEND = r'''
import os, resource, smtplib, sys, time
from email.message import EmailMessage
start = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
data = os.urandom(int(sys.argv[2]))
begin = time.perf_counter()
mail = EmailMessage()
mail["From"], mail["To"], mail["Subject"] = "alice@example.jp", "bob@example.jp", "見積書の送付"
mail.set_content("添付の見積書をご確認ください。\n")
mail.add_attachment(data, maintype="application", subtype="octet-stream", filename="見積書.bin")
built = time.perf_counter()
with smtplib.SMTP("127.0.0.1", int(sys.argv[1])) as server:
    server.send_message(mail)
sent = time.perf_counter()
open("python-sent.bin", "wb").write(data)
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
print("queue %.3f send %.3f peak %d over %d" % (built - begin, sent - built, peak, peak - start))
'''
PY_FETCH = r'''
import email, email.policy, poplib, resource, sys, time
start = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
begin = time.perf_counter()
box = poplib.POP3("127.0.0.1", int(sys.argv[1]))
box.user("bob"); box.pass_("pw-bob")
count, _ = box.stat()
lines = [box.retr(n)[1] for n in range(1, count + 1)]
for n in range(1, count + 1):
    box.dele(n)
box.quit()
fetched = time.perf_counter()
stored = []
for raw in lines:
    mail = email.message_from_bytes(b"\r\n".join(raw), policy=email.policy.default)
    for part in mail.iter_attachments():
        data = part.get_content()
        open("python-fetched.bin", "wb").write(data)
        stored.append(data)
done = time.perf_counter()
if count != 1 or stored != [open("python-sent.bin", "rb").read()]:
    sys.exit("python: the fetched attachment differs from the sent one")
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
print("fetch %.3f store %.3f peak %d over %d" % (fetched - begin, done - fetched, peak, peak - start))
'''

def run(command):
    begin = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.PIPE, text=True)
    elapsed = time.perf_counter() - begin
    if result.returncode != 0:
        sys.exit("failed: " + " ".join(command))
    words = result.stdout.split()
    figures = {words[i]: float(words[i + 1]) for i in range(0, len(words) - 1, 2)}
    figures["process"] = elapsed
    return figures

sides = {
    "ours": ([wine, tool, "send", smtp, str(size)], [wine, tool, "fetch", pop3, str(size)]),
    "python": ([sys.executable, "-c", PY_SEND, smtp, str(size)],
               [sys.executable, "-c", PY_FETCH, pop3]),
}
figures = {(side, way): [] for side in sides for way in ("send", "fetch")}
run(sides["ours"][0]); run(sides["ours"][1])  # warms Wine and the servers
for _ in range(rounds):
    order = list(sides)
    random.shuffle(order)
    for side in order:
        figures[(side, "send")].append(run(sides[side][0]))
        figures[(side, "fetch")].append(run(sides[side][1]))

def median(side, way, key):
    return statistics.median(f[key] for f in figures[(side, way)])

print("attachment %d bytes, %d rounds" % (size, rounds))
for n in range(rounds):
    row = []
    for way, phases in (("send", ("queue", "send")), ("fetch", ("fetch", "store"))):
        ours = sum(figures[("ours", way)][n][p] for p in phases)
        python = sum(figures[("python", way)][n][p] for p in phases)
        row.append("%s ours %.3f s, python %.3f s, ratio %.2f" % (way, ours, python, ours / python))
    print("round %d: %s" % (n + 1, "; ".join(row)))
for side in sides:
    print("%-6s queue %.3f s, send %.3f s (process %.3f s, peak over start %.1f MB); "
          "fetch %.3f s, store %.3f s (process %.3f s, peak over start %.1f MB)" % (
              side, median(side, "send", "queue"), median(side, "send", "send"),
              median(side, "send", "process"), median(side, "send", "over") / 1e6,
              median(side, "fetch", "fetch"), median(side, "fetch", "store"),
              median(side, "fetch", "process"), median(side, "fetch", "over") / 1e6))
for way, phases in (("send", ("queue", "send")), ("fetch", ("fetch", "store"))):
    ours = statistics.median(sum(f[p] for p in phases) for f in figures[("ours", way)])
    python = statistics.median(sum(f[p] for p in phases) for f in figures[("python", way)])
    print("%s side (%s): ours %.3f s, python %.3f s, ratio %.2f; ours' peak over start %.2f x the "
          "attachment, python's %.2f x" % (way, " + ".join(phases), ours, python, ours / python,
          median("ours", way, "over") / size, median("python", way, "over") / size))
print("load at the end: %.2f %.2f %.2f" % os.getloadavg())
PY
fi
rounds=${1:-5}
size=${2:-10000000}
cd "$root"
bash scripts/build.sh win64 >/dev/null
export FW_WINEPREFIX="$root/$out/win64/wineprefix"
work=$(mktemp -d)
cd "$work"
printf 'Bench_%s\r\n' "$$" > CustomKey.txt
echo "load: $(uptime)"
bash "$root/tools/mailservers/with-mailservers.sh" bash "$root/bench/messages/mail-loop-measure.sh" \
  --inside "$rounds" "$size" "$root/$out/win64/bench/messages/wine/MailLoopBench.exe" \
  "$root/tools/wine-run.sh"
cd /
rm -rf "$work"
