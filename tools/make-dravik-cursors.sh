#!/usr/bin/env bash
# Draws the schedule plug-in's cursors and its header icon:
# - the appointment area: 195 move (four arrows) and 197 while moving (four arrows round a block),
#   141 on a box's top or bottom edge (up-down arrows across an edge) and 140 while dragging it;
# - the user header: 159 on a column boundary (left-right arrows across a bar), 160 while resizing;
# - the time ruler: 163 over its body (up-down arrows between two rows: stretch the rows) and 132
#   while zooming, 134 over its time strip (up-down arrows round a ring: scroll) and 133 while
#   scrolling;
# - icon 175 (64 x 64), shown in the header for users whose schedule may only be read: a padlock.
# Cursors are black on a white outline, 32 x 32, hot spot at the centre. The files are committed;
# run this only to redraw them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/plugins/schedule/window/pictures"
mkdir -p "$out"
PYTHONPATH="$root/tools" python3 - "$out" <<'PY'
import sys

from cursor_picture import (BLACK, CENTRE, SIZE, blank, boundary, dot, edge, four_arrows, head_down,
                            head_up, horizontal, outline, up_down, vertical, write_cursors)


def stretch(drag):
    """Up-down arrows between two row lines."""
    grid = blank()
    up_down(grid, 1, 29, 3 if drag else 1)
    for y in (CENTRE - 5, CENTRE + 5):
        horizontal(grid, y, 6, 24, 2 if drag else 1)
    return outline(grid)


def scroll(drag):
    """Up-down arrows round a ring."""
    grid = blank()
    head_up(grid, CENTRE, 1)
    head_down(grid, CENTRE, 29)
    vertical(grid, CENTRE, 5, 9)
    vertical(grid, CENTRE, 21, 25)
    for y in range(SIZE):
        for x in range(SIZE):
            distance = (x - CENTRE) ** 2 + (y - CENTRE) ** 2
            if 20 <= distance <= 36 or (drag and distance < 20):
                dot(grid, x, y)
    return outline(grid)


write_cursors(sys.argv[1], {
    "Move": four_arrows(False),
    "Moving": four_arrows(True),
    "Edge": edge(False),
    "EdgeDrag": edge(True),
    "Boundary": boundary(False),
    "Resize": boundary(True),
    "Zoom": stretch(False),
    "Zooming": stretch(True),
    "Scroll": scroll(False),
    "Scrolling": scroll(True),
})
PY
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert -size 64x64 xc:none \
  -fill none -stroke '#505050' -strokewidth 7 -draw "arc 18,6 46,40 180,360" \
  -draw "line 18,23 18,30" -draw "line 46,23 46,30" \
  -fill '#D8A020' -stroke '#604000' -strokewidth 2 -draw "roundrectangle 10,28 54,60 4,4" \
  -fill '#303030' -stroke none -draw "circle 32,41 32,37" -draw "rectangle 30,42 34,52" \
  PNG32:"$tmp/lock.png"
convert "$tmp/lock.png" "$out/ReadOnly.ico"
echo "wrote $out"
