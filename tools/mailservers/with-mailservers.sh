#!/usr/bin/env bash
# Runs a command next to real mail servers on 127.0.0.1 and stops them afterwards by pid:
# dovecot as the POP3 server (passwd-file users, a Maildir per user) and an SMTP server that
# delivers into the same Maildirs, plus our fault server (faultserver.py). The command finds
# them through FW_POP3_PORT, FW_SMTP_PORT, FW_FAULT_PORT, FW_MAILDIR (the Maildirs, one
# folder per user), and FW_FAULT_DIR (where the file "scenario" picks the fault server's
# misbehaviour). Users: alice, bob, carol, dave, each with password "pw-<user>".
# FW_MAIL_STANDARD_PORTS=1 puts POP3 on port 110 and SMTP on port 25 (in a network namespace
# of the caller's own, where nothing else listens: tests/plugins/messages/quelm/in-mail-namespace.sh).
set -u
here=$(cd "$(dirname "$0")" && pwd)
py=/usr/bin/python3
state=$(mktemp -d "${TMPDIR:-/tmp}/fw-mailservers.XXXXXX")
chmod 755 "$state"
maildir="$state/mail"
mkdir -p "$maildir" "$state/dovecot" "$state/fault"
pids=()

stop() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$state"
}
fail() {
  echo "with-mailservers: $1" >&2
  for log in "$state"/*.log "$state"/dovecot/*.log; do
    [ -f "$log" ] && { echo "== $log" >&2; tail -20 "$log" >&2; }
  done
  stop
  exit 1
}

# Dovecot's login and mail processes refuse to run as root: as root they run as its own
# system users and the mail user; otherwise everything runs as the caller.
if [ "$(id -u)" -eq 0 ]; then
  login_user=dovenull internal_user=dovecot mail_user=mail
else
  login_user=$(id -un) internal_user=$(id -un) mail_user=$(id -un)
fi
pop3_port=$("$py" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
smtp_port=0
if [ "${FW_MAIL_STANDARD_PORTS:-0}" = 1 ]; then
  pop3_port=110 smtp_port=25
fi
: > "$state/dovecot/users"
for user in alice bob carol dave; do
  echo "$user:{PLAIN}pw-$user" >> "$state/dovecot/users"
  mkdir -p "$maildir/$user/new" "$maildir/$user/cur" "$maildir/$user/tmp"
done
chown -R "$mail_user:" "$maildir" 2>/dev/null
cat > "$state/dovecot/dovecot.conf" <<CONF
protocols = pop3
listen = 127.0.0.1
base_dir = $state/dovecot/run
state_dir = $state/dovecot/state
log_path = $state/dovecot/dovecot.log
ssl = no
disable_plaintext_auth = no
auth_mechanisms = plain
mail_location = maildir:$maildir/%u
default_login_user = $login_user
default_internal_user = $internal_user
passdb {
  driver = passwd-file
  args = scheme=PLAIN username_format=%u $state/dovecot/users
}
userdb {
  driver = static
  args = uid=$mail_user gid=$mail_user home=$maildir/%u
}
service pop3-login {
  chroot =
  inet_listener pop3 {
    address = 127.0.0.1
    port = $pop3_port
  }
}
service anvil {
  chroot =
}
pop3_uidl_format = %08Xu%08Xv
first_valid_uid = 1
first_valid_gid = 1
CONF
/usr/sbin/dovecot -F -c "$state/dovecot/dovecot.conf" >"$state/dovecot/stdout.log" 2>&1 &
pids+=($!)

"$py" "$here/smtp_maildir.py" --dir "$maildir" --owner "$mail_user" --idle 900 --port "$smtp_port" >"$state/smtp.log" 2>&1 &
pids+=($!)
"$py" "$here/faultserver.py" --dir "$state/fault" --idle 900 >"$state/fault.log" 2>&1 &
pids+=($!)

for _ in $(seq 1 200); do
  [ -s "$maildir/smtp-port" ] && [ -s "$state/fault/port" ] &&
    "$py" -c "import socket,sys; socket.create_connection(('127.0.0.1',$pop3_port),1)" 2>/dev/null && break
  sleep 0.05
done
[ -s "$maildir/smtp-port" ] || fail "the SMTP server did not start"
[ -s "$state/fault/port" ] || fail "the fault server did not start"
"$py" -c "import socket; socket.create_connection(('127.0.0.1',$pop3_port),1)" 2>/dev/null ||
  fail "dovecot did not start"

export FW_POP3_PORT=$pop3_port FW_MAILDIR="$maildir" FW_FAULT_DIR="$state/fault"
FW_SMTP_PORT=$(cat "$maildir/smtp-port")
FW_FAULT_PORT=$(cat "$state/fault/port")
export FW_SMTP_PORT FW_FAULT_PORT
"$@"
status=$?
[ $status -eq 0 ] || fail "the command failed ($status)"
stop
exit $status
