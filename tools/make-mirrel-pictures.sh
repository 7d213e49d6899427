#!/usr/bin/env bash
# Draws the activity plug-in's pictures with ImageMagick: its own icon (resource 103, the first,
# which the host shows on the plug-in's tool button and the desktop labels' owner takes: a note
# with ticked lines, at 32 and 16 pixels), the check mark of completed rows (resource 113, a
# green tick, 16 pixels), and the desktop labels' two cursors of their dividing line, 32 pixels
# with the hot spot in the middle: a double arrow up and down through a bar while the line is
# dragged (102), through two bars where a press would grip it (104). The files are committed;
# run this only to redraw them.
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
# Black shapes with a white rim, so that the cursor shows on any label colour; the bars are
# the arguments after the name.
cursor() {
  local name=$1
  shift
  convert -size 32x32 xc:none -fill black -stroke white -strokewidth 1 \
    -draw "polygon 16,2 22,9 18,9 18,23 22,23 16,30 10,23 14,23 14,9 10,9" \
    "$@" PNG32:"$tmp/$name.png"
  convert "$tmp/$name.png" "$out/$name.cur"
  # ImageMagick writes an icon's header: the file's type (byte 2) becomes 2, a cursor, and
  # the directory entry's bytes 10 and 12 the hot spot, the middle, where the line is.
  printf '\x02' | dd of="$out/$name.cur" bs=1 seek=2 conv=notrunc status=none
  printf '\x10\x00\x10\x00' | dd of="$out/$name.cur" bs=1 seek=10 conv=notrunc status=none
}
cursor SplitDrag -draw "rectangle 3,14 28,17"
cursor SplitGrip -draw "rectangle 3,10 28,13" -draw "rectangle 3,18 28,21"
echo "wrote $out"
