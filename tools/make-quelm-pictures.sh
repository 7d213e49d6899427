#!/usr/bin/env bash
# Draws the messages plug-in's pictures:
# - the answer stamps of the list, 64 x 64 and stretched to the row: 2003 a red ring ("○", the
#   first answer) and 2004 a blue cross ("×", the second);
# - icons at 32 and 16 pixels: 5004 the delete confirmations' (a grey bin), 5005 and 5006 the
#   answer notices' (a green ring, a red cross), 5011 the popup message window's (a sheet with
#   lines); and the header's sort marks, drawn 10 x 10: 5010 ascending (a triangle up), 5009
#   descending (a triangle down);
# - the header's cursors, black on a white outline, 32 x 32, hot spot at the centre: 3002 on a
#   column boundary (a bar between left and right arrows), 3001 while dragging one (two bars);
#   the list's row-boundary cursors, the same turned upright: 3004 on a boundary between rows
#   (a bar between up and down arrows), 3003 while dragging one (two bars);
# - the mail dialogs' plain document, 32 and 16 pixels (plugins/messages/maildialogs/pictures):
#   4101 an attachment's icon where the system has none for its type (a sheet with a folded
#   corner and lines).
# The files are committed; run this only to redraw them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/plugins/messages/window/pictures"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

convert -size 64x64 xc:white -fill none -stroke '#DC2828' -strokewidth 8 \
  -draw "circle 32,32 32,8" -type TrueColor BMP3:"$out/StampYes.bmp"
convert -size 64x64 xc:white -stroke '#2828DC' -strokewidth 9 \
  -draw "line 14,14 50,50" -draw "line 50,14 14,50" -type TrueColor BMP3:"$out/StampNo.bmp"

icon() {  # file, then the drawing of a 32 x 32 picture
  local name=$1
  shift
  convert -size 32x32 xc:none "$@" PNG32:"$tmp/${name}32.png"
  convert "$tmp/${name}32.png" -resize 16x16 PNG32:"$tmp/${name}16.png"
  convert "$tmp/${name}32.png" "$tmp/${name}16.png" "${folder:-$out}/$name.ico"
}
icon Delete -fill '#A0A0A0' -stroke '#404040' -draw "rectangle 8,9 23,29" \
  -draw "rectangle 5,5 26,8" -draw "line 12,12 12,26" -draw "line 16,12 16,26" \
  -draw "line 20,12 20,26"
icon AnswerYes -fill none -stroke '#00A000' -strokewidth 5 -draw "circle 16,16 16,5"
icon AnswerNo -stroke '#D00000' -strokewidth 5 -draw "line 7,7 25,25" -draw "line 25,7 7,25"
icon Popup -fill white -stroke '#2050B0' -strokewidth 2 -draw "rectangle 5,3 26,28" \
  -strokewidth 1 -draw "line 9,10 22,10" -draw "line 9,15 22,15" -draw "line 9,20 18,20"
icon SortUp -fill '#303030' -draw "polygon 4,24 28,24 16,6"
icon SortDown -fill '#303030' -draw "polygon 4,8 28,8 16,26"
mkdir -p "$root/plugins/messages/maildialogs/pictures"
folder="$root/plugins/messages/maildialogs/pictures" icon Document -fill white -stroke '#505050' \
  -draw "polygon 6,2 20,2 26,8 26,29 6,29" -fill '#D8D8D8' -draw "polygon 20,2 20,8 26,8" \
  -stroke '#8090A8' -draw "line 10,13 22,13" -draw "line 10,17 22,17" -draw "line 10,21 22,21" \
  -draw "line 10,25 18,25"

PYTHONPATH="$root/tools" python3 - "$out" <<'PY'
import sys

from cursor_picture import BLACK, CENTRE, SIZE, blank, outline, transpose, write_cursors


def fill(grid, cells):
    for x, y in cells:
        if 0 <= x < SIZE and 0 <= y < SIZE:
            grid[y][x] = BLACK


def across(bars):
    """Left and right arrows on the middle row, out from vertical bars at the given columns."""
    grid = blank()
    left, right = min(bars), max(bars)
    cells = [(x, y) for x in bars for y in range(CENTRE - 8, CENTRE + 9)]
    cells += [(x, CENTRE) for x in range(3, left)] + [(x, CENTRE) for x in range(right + 1, 28)]
    for depth in range(5):
        cells += [(3 + depth, CENTRE + d) for d in range(-depth, depth + 1)]
        cells += [(27 - depth, CENTRE + d) for d in range(-depth, depth + 1)]
    fill(grid, cells)
    return outline(grid)


write_cursors(sys.argv[1], {
    "Boundary": across([CENTRE]),
    "Dragging": across([CENTRE - 2, CENTRE + 2]),
    "RowBoundary": transpose(across([CENTRE])),
    "RowDragging": transpose(across([CENTRE - 2, CENTRE + 2])),
})
PY
echo "wrote $out"
