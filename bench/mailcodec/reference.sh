#!/usr/bin/env bash
# Reference figures beside mailcodec_bench: nkf for the Japanese conversions and coreutils
# base64, on the same 10 MB Shift_JIS sample. Best of three runs, MB/s of input (decoded
# bytes for base64). Usage: bench/mailcodec/reference.sh [bench build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/mailcodec/mailcodec_bench" --write-sample "$work/sample.sjis"
iconv -f CP932 -t ISO-2022-JP "$work/sample.sjis" > "$work/sample.jis"
iconv -f CP932 -t EUC-JP-MS "$work/sample.sjis" > "$work/sample.euc"
base64 -w 76 "$work/sample.sjis" > "$work/sample.b64"

# best_rate BYTES COMMAND...: runs COMMAND three times, prints MB/s for the fastest run.
best_rate() {
  local bytes=$1 best=""
  shift
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$@" > /dev/null
    end=$(date +%s.%N)
    best=$(echo "$start $end ${best:-0}" | awk '{ t = $2 - $1; if ($3 == 0 || t < $3) print t; else print $3 }')
  done
  echo "$bytes $best" | awk '{ printf "%8.1f MB/s  (%.3f s)\n", $1 / 1048576 / $2, $2 }'
}

size() { stat -c %s "$1"; }
s=$work/sample
printf '%-26s' "nkf sjis -> jis";  best_rate "$(size $s.sjis)" nkf -x -S -j "$s.sjis"
printf '%-26s' "nkf jis -> sjis";  best_rate "$(size $s.jis)" nkf -x -J -s "$s.jis"
printf '%-26s' "nkf sjis -> euc";  best_rate "$(size $s.sjis)" nkf -x -S -e "$s.sjis"
printf '%-26s' "nkf euc -> sjis";  best_rate "$(size $s.euc)" nkf -x -E -s "$s.euc"
printf '%-26s' "coreutils base64 encode"; best_rate "$(size $s.sjis)" base64 -w 76 "$s.sjis"
printf '%-26s' "coreutils base64 decode"; best_rate "$(size $s.sjis)" base64 -d "$s.b64"
