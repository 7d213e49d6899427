#!/usr/bin/env bash
# Draws the calendar's pictures with ImageMagick: the 24 month numerals (90 x 90, a light
# numeral on white, grey for the months shown and yellow for the month of today) and the
# previous-month and next-month icons. The files are committed; run this only to redraw them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/plugins/calendar/window/pictures"
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

numeral() {  # file, colour, month
  convert -size 90x90 xc:white -font "$font" -pointsize 62 -fill "$2" -gravity center \
    -annotate +0+2 "$3" -type Palette -colors 16 BMP3:"$out/$1.bmp"
}
for month in $(seq 1 12); do
  name=$(printf '%02d' "$month")
  numeral "Grey$name" '#DCDCDC' "$month"
  numeral "Yellow$name" '#FFEB8C' "$month"
done

arrow() {  # file, triangle points at 16 x 16
  convert -size 16x16 xc:none -fill '#202020' -draw "polygon $2" PNG32:"$tmp/$1.png"
  convert "$tmp/$1.png" "$out/$1.ico"
}
arrow Previous '10,3 10,12 5,7'
arrow Next '5,3 5,12 10,7'
echo "wrote $out"
