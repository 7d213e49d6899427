#!/usr/bin/env bash
# Draws the messages plug-in's pictures with ImageMagick: the selector panes' 16 x 16,
# 16-colour row bitmaps (plugins/shared/selector/pictures): 2001 the arrow that opens a
# section or a list (a blue triangle pointing right), 2002 the same arrow held (pointing
# down), 2005 a section, a favourites list or an address book tab (three people behind a
# desk), 2007 a user or an address book entry (one person). The files are committed; run this
# only to redraw them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/plugins/shared/selector/pictures"
mkdir -p "$out"

bitmap() {  # name, drawing arguments...
  local name=$1; shift
  convert -size 16x16 xc:'#C0C0C0' "$@" -type Palette -colors 16 BMP3:"$out/$name.bmp"
}
bitmap Arrow -fill '#2040A0' -draw 'polygon 5,3 11,8 5,13'
bitmap ArrowPressed -fill '#2040A0' -draw 'polygon 3,5 13,5 8,11'
bitmap Section -fill '#207040' -draw 'circle 3,4 3,2' -draw 'circle 8,3 8,1' -draw 'circle 13,4 13,2' \
  -fill '#705030' -draw 'rectangle 0,8 15,10' -draw 'rectangle 1,11 2,15' -draw 'rectangle 13,11 14,15'
bitmap User -fill '#207040' -draw 'circle 8,4 8,1' -fill '#C04020' -draw 'rectangle 5,7 11,15'
echo "wrote $out"
