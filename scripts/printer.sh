# Sourced by the test command: starts a print server of its own (a private cupsd in a temporary
# folder, listening only on a socket there) with one PDF printer made the default, so that
# Wine's printing becomes PDF files in a folder of this run. Wine's CUPS client finds it
# through CUPS_SERVER; FW_PRINT_OUT names the folder the PDFs land in, FW_PRINTER_PPD the
# printer's description with its defaults. Stopped, by the pid
# recorded here, when the script exits. The machine's own print server and its settings are
# left alone; the one file written outside the folder is the PDF driver's per-printer settings
# file (the driver reads its settings only from /etc/cups), removed again at the end.
fw_printer_stop() {
  if [ -n "${fw_cupsd_pid:-}" ]; then
    kill "$fw_cupsd_pid" >/dev/null 2>&1 || true
    wait "$fw_cupsd_pid" 2>/dev/null || true
    fw_cupsd_pid=""
  fi
  [ -n "${fw_pdf_conf:-}" ] && rm -f "$fw_pdf_conf"
  [ -n "${fw_print_dir:-}" ] && rm -rf "$fw_print_dir"
  fw_pdf_conf=""
  fw_print_dir=""
}

fw_printer_start() {
  local cupsd=/usr/sbin/cupsd backend=/usr/lib/cups/backend/cups-pdf
  local ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  if [ ! -x "$cupsd" ] || [ ! -x "$backend" ] || [ ! -f "$ppd" ] || [ ! -w /etc/cups ]; then
    echo "printer: cupsd, the PDF driver or write access to /etc/cups is missing: no printer"
    return 1
  fi
  fw_print_dir=$(mktemp -d /tmp/ferrowyn-print.XXXXXX)
  local d=$fw_print_dir queue
  queue=ferrowyn-$(basename "$d" | sed 's/.*\.//' | tr 'A-Z' 'a-z')
  mkdir -p "$d/etc" "$d/spool/tmp" "$d/cache" "$d/state" "$d/log" "$d/pdf" "$d/pdf-spool"
  chmod 755 "$d" "$d/pdf"
  cat >"$d/etc/cups-files.conf" <<EOF
ServerRoot $d/etc
RequestRoot $d/spool
TempDir $d/spool/tmp
CacheDir $d/cache
StateDir $d/state
AccessLog $d/log/access_log
ErrorLog $d/log/error_log
PageLog $d/log/page_log
Printcap /dev/null
EOF
  cat >"$d/etc/cupsd.conf" <<EOF
LogLevel warn
Listen $d/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  fw_pdf_conf=/etc/cups/cups-pdf-$queue.conf
  cat >"$fw_pdf_conf" <<EOF
Out $d/pdf
Spool $d/pdf-spool
Log $d/log
EOF
  "$cupsd" -f -c "$d/etc/cupsd.conf" -s "$d/etc/cups-files.conf" >"$d/log/cupsd.out" 2>&1 &
  fw_cupsd_pid=$!
  for _ in $(seq 100); do [ -S "$d/cups.sock" ] && break; sleep 0.1; done
  export CUPS_SERVER=$d/cups.sock
  if ! lpadmin -p PDF -E -v "cups-pdf:/$queue" -P "$ppd" >/dev/null 2>&1 || ! lpadmin -d PDF; then
    echo "printer: the PDF printer could not be added (see $d/log)"
    fw_printer_stop
    unset CUPS_SERVER
    return 1
  fi
  export FW_PRINT_OUT=$d/pdf FW_PRINTER_PPD=$d/etc/ppd/PDF.ppd
  echo "printer: PDF printer on $CUPS_SERVER, output in $FW_PRINT_OUT"
}

fw_printer_chain=$(trap -p EXIT | sed -n "s/^trap -- '\(.*\)' EXIT$/\1/p")
trap "fw_printer_stop; ${fw_printer_chain}" EXIT
fw_printer_start || true
