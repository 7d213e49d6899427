#!/usr/bin/env bash
# Draws the organisation chart's pictures with ImageMagick: the 16 x 16, 16-colour bitmaps of
# its rows and arrows (a closed door at rest, an open door held, a section, a user) on the rows'
# light grey, and the chooser's icon. The files are committed; run this only to redraw them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/plugins/orgadmin/window/pictures"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

bitmap() {  # name, drawing arguments...
  local name=$1; shift
  convert -size 16x16 xc:'#C0C0C0' "$@" -type Palette -colors 16 BMP3:"$out/$name.bmp"
}
bitmap Door -fill '#6B3A1B' -draw 'rectangle 3,1 12,15' -fill '#A0683A' -draw 'rectangle 5,3 10,13' \
  -fill '#F0D000' -draw 'point 10,8' -draw 'point 10,9'
bitmap DoorOpen -fill '#202020' -draw 'rectangle 3,1 12,15' -fill '#F8F0C0' -draw 'rectangle 4,2 11,15' \
  -fill '#6B3A1B' -draw 'polygon 3,1 7,3 7,15 3,15'
bitmap Section -fill '#2050A0' -draw 'rectangle 2,3 13,14' -fill '#E8E8F8' \
  -draw 'rectangle 4,5 5,6' -draw 'rectangle 7,5 8,6' -draw 'rectangle 10,5 11,6' \
  -draw 'rectangle 4,9 5,10' -draw 'rectangle 10,9 11,10' -fill '#6B3A1B' -draw 'rectangle 7,11 8,14'
bitmap User -fill '#D08040' -draw 'circle 8,4 8,1' -fill '#208040' -draw 'polygon 3,15 5,8 11,8 13,15'

for size in 32 16; do
  convert -size ${size}x${size} xc:'#FFBFE1' -fill '#2050A0' \
    -draw "rectangle $((size*3/8)),$((size/16)) $((size*5/8)),$((size*5/16))" \
    -draw "rectangle $((size/16)),$((size*11/16)) $((size*5/16)),$((size*15/16))" \
    -draw "rectangle $((size*11/16)),$((size*11/16)) $((size*15/16)),$((size*15/16))" \
    -fill none -stroke '#202020' \
    -draw "polyline $((size/2)),$((size*5/16)) $((size/2)),$((size/2)) $((size*3/16)),$((size/2)) $((size*3/16)),$((size*11/16))" \
    -draw "line $((size/2)),$((size/2)) $((size*13/16)),$((size/2))" \
    -draw "line $((size*13/16)),$((size/2)) $((size*13/16)),$((size*11/16))" \
    PNG32:"$tmp/chart$size.png"
done
convert "$tmp/chart32.png" "$tmp/chart16.png" "$out/OrgChart.ico"
echo "wrote $out"
