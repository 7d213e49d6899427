#!/usr/bin/env bash
# Draws the activity plug-in's icons with ImageMagick: its own icon (resource 103, the first,
# which the host shows on the plug-in's tool button: a note with ticked lines, at 32 and 16
# pixels) and the check mark of completed rows (resource 113, a green tick, 16 pixels). The
# files are committed; run this only to redraw them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/plugins/activity/window/pictures"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for size in 32 16; do
  s=$((size / 16))
  lines=()
  for row in 1 2 3; do
    y=$((row * size / 4 + s))
    lines+=(-stroke '#2E8B57' -draw "line $((3 * s)),$((y - s)) $((4 * s)),$y"
            -draw "line $((4 * s)),$y $((6 * s)),$((y - 2 * s))"
            -stroke '#505070' -draw "line $((8 * s)),$y $((13 * s)),$y")
  done
  convert -size ${size}x${size} xc:none \
    -fill '#FFF8C0' -stroke '#806020' -draw "rectangle $s,0 $((size - 1 - s)),$((size - 1))" \
    -strokewidth "$s" "${lines[@]}" \
    PNG32:"$tmp/icon$size.png"
done
convert "$tmp/icon32.png" "$tmp/icon16.png" "$out/Mirrel.ico"
convert -size 16x16 xc:none -stroke '#1E9040' -strokewidth 2 -fill none \
  -draw "polyline 3,8 6,12 13,3" PNG32:"$tmp/check.png"
convert "$tmp/check.png" "$out/Check.ico"
echo "wrote $out"
