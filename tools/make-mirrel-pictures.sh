#!/usr/bin/env bash
# Draws the activity plug-in's pictures with ImageMagick and tools/cursor_picture.py:
# - its own icon (resource 103, the first, which the host shows on the plug-in's tool button: a
#   note with ticked lines, at 32 and 16 pixels) and the check mark of completed rows (113, a
#   green tick, 16 pixels);
# - 107, the picture of the question before a delete: a waste basket (32 and 16 pixels);
# - 108 and 109, the column header's ascending and descending sort marks (16 pixels);
# - the list's cursors: 104 on a row boundary and 102 while a row's height is dragged (up-down
#   arrows across a line); the header's 106 on a column boundary and 105 while resizing
#   (left-right arrows across a bar), 118 while a button is pressed (a pointer with a sort mark)
#   and 119 while a column is moved (four arrows). The desktop labels' dividing line takes
#   102 and 104 too. Black on a white outline, 32 x 32.
# The files are committed; run this only to redraw them.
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
  convert -size ${size}x${size} xc:none -strokewidth "$s" \
    -fill '#B0B8C0' -stroke '#404850' \
    -draw "polygon $((3 * s)),$((4 * s)) $((13 * s)),$((4 * s)) $((12 * s)),$((15 * s)) $((4 * s)),$((15 * s))" \
    -draw "line $((2 * s)),$((3 * s)) $((14 * s)),$((3 * s))" \
    -draw "rectangle $((6 * s)),$((1 * s)) $((10 * s)),$((2 * s))" \
    -draw "line $((6 * s)),$((6 * s)) $((6 * s)),$((13 * s))" \
    -draw "line $((8 * s)),$((6 * s)) $((8 * s)),$((13 * s))" \
    -draw "line $((10 * s)),$((6 * s)) $((10 * s)),$((13 * s))" \
    PNG32:"$tmp/basket$size.png"
done
convert "$tmp/icon32.png" "$tmp/icon16.png" "$out/Mirrel.ico"
convert "$tmp/basket32.png" "$tmp/basket16.png" "$out/Delete.ico"
convert -size 16x16 xc:none -stroke '#1E9040' -strokewidth 2 -fill none \
  -draw "polyline 3,8 6,12 13,3" PNG32:"$tmp/check.png"
convert "$tmp/check.png" "$out/Check.ico"
convert -size 16x16 xc:none -fill '#303030' -stroke none -draw "polygon 8,4 13,11 3,11" \
  PNG32:"$tmp/up.png"
convert "$tmp/up.png" "$out/SortUp.ico"
convert -size 16x16 xc:none -fill '#303030' -stroke none -draw "polygon 3,5 13,5 8,12" \
  PNG32:"$tmp/down.png"
convert "$tmp/down.png" "$out/SortDown.ico"
PYTHONPATH="$root/tools" python3 - "$out" <<'PY'
import sys

from cursor_picture import (blank, boundary, cursor_file, edge, four_arrows, head_down, horizontal,
                            outline, write_cursors)


def pointer():
    """An arrow pointer with a small sort mark below its right."""
    grid = blank()
    for y in range(2, 19):
        horizontal(grid, y, 2, 2 + (y - 2) * 2 // 3)
    for y in range(14, 24):
        horizontal(grid, y, 6 + (y - 14) // 2, 8 + (y - 14) // 2)
    head_down(grid, 22, 28)
    return outline(grid)


write_cursors(sys.argv[1], {
    "RowBoundary": edge(False),
    "RowDrag": edge(True),
    "ColumnBoundary": boundary(False),
    "ColumnResize": boundary(True),
    "ColumnMove": four_arrows(False),
})
# The pointer's hot spot is its tip.
with open(sys.argv[1] + "/ColumnPress.cur", "wb") as f:
    f.write(cursor_file(pointer(), 2, 2))
PY
echo "wrote $out"
