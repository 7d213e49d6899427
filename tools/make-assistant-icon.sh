#!/usr/bin/env bash
# Draws the help frame's icon (resource 110 of the assistant library) and the character
# choice's (109) with ImageMagick: a teal
# tile with a white speech balloon holding a "?", at 32 and 16 pixels. The .ico is committed;
# run this only to redraw it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/plugins/assistant/window/pictures/Contents.ico"
mkdir -p "$(dirname "$out")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for size in 32 16; do
  s=$size
  convert -size ${s}x${s} xc:'#1F8A8A' \
    -fill white -draw "roundrectangle $((s/8)),$((s/6)) $((s*7/8)),$((s*2/3)) $((s/6)),$((s/6))" \
    -draw "polygon $((s/4)),$((s*3/5)) $((s/5)),$((s*7/8)) $((s/2)),$((s*3/5))" \
    -fill '#1F8A8A' \
    -draw "rectangle $((s*12/32)),$((s*7/32)) $((s*19/32)),$((s*8/32))" \
    -draw "rectangle $((s*12/32)),$((s*7/32)) $((s*13/32)),$((s*9/32))" \
    -draw "rectangle $((s*18/32)),$((s*7/32)) $((s*19/32)),$((s*12/32))" \
    -draw "rectangle $((s*15/32)),$((s*11/32)) $((s*19/32)),$((s*12/32))" \
    -draw "rectangle $((s*15/32)),$((s*11/32)) $((s*16/32)),$((s*15/32))" \
    -draw "rectangle $((s*15/32)),$((s*17/32)) $((s*16/32)),$((s*18/32))" \
    PNG32:"$tmp/icon$s.png"
done
convert "$tmp/icon32.png" "$tmp/icon16.png" "$out"
echo "wrote $out"

# The character choice's icon (resource 109): three round faces on an olive tile.
out="$root/plugins/assistant/window/pictures/Characters.ico"
for size in 32 16; do
  s=$size
  convert -size ${s}x${s} xc:'#808000' \
    -fill '#00FFFF' -draw "circle $((s/2)),$((s*3/8)) $((s/2)),$((s/8))" \
    -fill '#FFD6AD' -draw "circle $((s/5)),$((s*3/4)) $((s/5)),$((s*9/16))" \
    -draw "circle $((s*4/5)),$((s*3/4)) $((s*4/5)),$((s*9/16))" \
    PNG32:"$tmp/chars$s.png"
done
convert "$tmp/chars32.png" "$tmp/chars16.png" "$out"
echo "wrote $out"
