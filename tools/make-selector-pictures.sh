#!/usr/bin/env bash
# Draws the organisation selector's pictures with ImageMagick: the 16 x 16, 16-colour row
# bitmaps 165 to 169 and the organisation icon 164. The files are committed; run this only to
# redraw them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/plugins/shared/orgselect/pictures"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

bitmap() {  # name, drawing arguments...
  local name=$1; shift
  convert -size 16x16 xc:'#E1BFFF' "$@" -type Palette -colors 16 BMP3:"$out/$name.bmp"
}
bitmap User -fill '#3050C0' -draw 'circle 8,4 8,2' -draw 'rectangle 5,7 11,14'
bitmap Door -fill '#8B5A2B' -draw 'rectangle 4,1 12,15' -fill '#FFD700' -draw 'rectangle 10,8 11,9'
bitmap DoorOpen -fill black -draw 'rectangle 4,1 12,15' -fill '#8B5A2B' -draw 'polygon 4,1 8,3 8,15 4,15'
bitmap Section -fill '#3050C0' -draw 'circle 4,4 4,2' -draw 'circle 11,4 11,2' \
  -fill '#8B5A2B' -draw 'rectangle 1,9 14,11' -draw 'rectangle 2,12 3,15' -draw 'rectangle 12,12 13,15'
cp "$out/Section.bmp" "$out/CurrentSection.bmp"

for size in 32 16; do
  convert -size ${size}x${size} xc:'#E1BFFF' -fill '#3050C0' \
    -draw "rectangle $((size*3/8)),$((size/8)) $((size*5/8)),$((size*3/8))" \
    -draw "rectangle $((size/8)),$((size*5/8)) $((size*3/8)),$((size*7/8))" \
    -draw "rectangle $((size*5/8)),$((size*5/8)) $((size*7/8)),$((size*7/8))" \
    -draw "line $((size/2)),$((size*3/8)) $((size/2)),$((size/2))" \
    -draw "line $((size/4)),$((size/2)) $((size*3/4)),$((size/2))" \
    -draw "line $((size/4)),$((size/2)) $((size/4)),$((size*5/8))" \
    -draw "line $((size*3/4)),$((size/2)) $((size*3/4)),$((size*5/8))" \
    PNG32:"$tmp/org$size.png"
done
convert "$tmp/org32.png" "$tmp/org16.png" "$out/Organisation.ico"
echo "wrote $out"
