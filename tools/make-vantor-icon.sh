#!/usr/bin/env bash
# Draws the main program's icon (resource 122) with ImageMagick: a violet tile with a white
# "F", at 32 and 16 pixels. The .ico is committed; run this only to redraw it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/host/shell/Vantor.ico"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for size in 32 16; do
  stroke=$((size / 8))
  convert -size ${size}x${size} xc:'#7A3FA0' \
    -fill white -draw "rectangle $((size*3/10)),$((size/5)) $((size*3/10+stroke)),$((size*4/5))" \
    -draw "rectangle $((size*3/10)),$((size/5)) $((size*7/10)),$((size/5+stroke))" \
    -draw "rectangle $((size*3/10)),$((size/2-stroke/2)) $((size*3/5)),$((size/2+stroke/2))" \
    PNG32:"$tmp/icon$size.png"
done
convert "$tmp/icon32.png" "$tmp/icon16.png" "$out"
echo "wrote $out"
