#!/usr/bin/env bash
# Draws the splash picture (bitmap resource 182) with ImageMagick: the product name on a
# pale violet band with the icon's violet tile, as an 8-bit palette bitmap so that the
# splash window draws it through its own palette. The .bmp is committed; run this only to
# redraw it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/host/shell/SplashWindow.bmp"
font=/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
convert -size 400x240 gradient:'#FFBFE1-#FFFFFF' \
  -fill '#7A3FA0' -draw 'rectangle 0,0 399,11' -draw 'rectangle 0,228 399,239' \
  -draw 'roundrectangle 40,70 100,130 8,8' \
  -fill white -draw 'rectangle 58,80 65,120' -draw 'rectangle 58,80 84,87' \
  -draw 'rectangle 58,97 78,103' \
  -font "$font" -fill '#4A1F66' -pointsize 44 -annotate +118+118 'FERROWYN' \
  -pointsize 16 -fill '#5A2A78' -annotate +120+160 'グループウェア  Version 1.11' \
  -colors 64 -type Palette -compress None BMP3:"$out"
echo "wrote $out"
