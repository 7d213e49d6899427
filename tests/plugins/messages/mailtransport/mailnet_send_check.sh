#!/usr/bin/env bash
# mailnet send against the fault server (run inside tools/mailservers/with-mailservers.sh):
# a part whose only recipient the server refuses for good is set aside, and mailnet counts
# it apart from the parts sent and ends with the failure code. Arguments: the command that
# runs mailnet.exe (the Wine runner and the program).
set -u
work=$(mktemp -d "${TMPDIR:-/tmp}/fw-mailnet-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
echo "mailnet-send-check-$$-$(date +%s%N)" > CustomKey.txt
"$@" queue 100 >queue.log 2>&1 || { cat queue.log; exit 1; }
echo smtp-rcpt-550 > "$FW_FAULT_DIR/scenario"
"$@" send "$FW_FAULT_PORT" >send.log 2>&1
status=$?
cat send.log
grep -q "^sent 0 of 1 parts in .* s, 1 set aside (failure code 1)" send.log || {
  echo "mailnet_send_check: the part set aside was counted as sent" >&2
  exit 1
}
[ "$status" -eq 1 ] || { echo "mailnet_send_check: exit code $status, not 1" >&2; exit 1; }
echo "mailnet_send_check: passed"
