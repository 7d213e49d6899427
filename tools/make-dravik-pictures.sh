#!/usr/bin/env bash
# Draws the schedule plug-in's pictures with ImageMagick: its icon (resource 101, a page of a
# calendar: a white sheet with a red band and a grid, at 32 and 16 pixels) and the page
# buttons' bitmaps (120 up, 118 down: a dark triangle on grey, 16 x 12) and the appointment
# dialog's sixteen colour icons (Colour<red>_<green>_<blue>.ico: a framed swatch). The files are
# committed; run this only to redraw them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/plugins/schedule/window/pictures"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for size in 32 16; do
  band=$((size / 4))
  step=$((size / 4))
  grid=()
  for ((x = step; x < size - 1; x += step)); do
    grid+=(-draw "line $x,$band $x,$((size - 2))")
  done
  for ((y = band + step; y < size - 1; y += step)); do
    grid+=(-draw "line 1,$y $((size - 2)),$y")
  done
  convert -size ${size}x${size} xc:none \
    -fill white -stroke '#404040' -draw "rectangle 0,0 $((size - 1)),$((size - 1))" \
    -fill '#C83232' -stroke '#C83232' -draw "rectangle 1,1 $((size - 2)),$band" \
    -stroke '#8080A0' "${grid[@]}" \
    PNG32:"$tmp/icon$size.png"
done
convert "$tmp/icon32.png" "$tmp/icon16.png" "$out/Dravik.ico"
convert -size 16x12 xc:'#C0C0C0' -fill '#202020' -draw "polygon 2,9 13,9 8,2" BMP3:"$out/PageUp.bmp"
convert -size 16x12 xc:'#C0C0C0' -fill '#202020' -draw "polygon 2,2 13,2 8,9" BMP3:"$out/PageDown.bmp"
for rgb in 0,255,0 180,255,0 172,255,160 255,255,171 255,255,0 255,168,0 128,84,0 255,255,255 \
           255,0,115 255,0,255 255,128,255 173,255,255 0,255,214 0,200,200 156,156,255 192,192,192; do
  convert -size 16x16 xc:"rgb($rgb)" -fill none -stroke '#404040' -draw "rectangle 0,0 15,15" \
    PNG32:"$tmp/swatch.png"
  convert "$tmp/swatch.png" "$out/Colour${rgb//,/_}.ico"
done
echo "wrote $out"
