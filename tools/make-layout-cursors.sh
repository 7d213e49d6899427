#!/usr/bin/env bash
# Draws the desktop layout's cursors (resources 135 to 138): a hollow bar with arrows while the
# pointer rests on the splitter or a divider, a solid bar with short arrows while it drags.
# Black on a white outline, 32 x 32, two colours, hot spot at the bar's centre (15, 15). The
# .cur files are committed; run this only to redraw them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/host/shell/LayoutCursors"
mkdir -p "$out"
PYTHONPATH="$root/tools" python3 - "$out" <<'EOF'
import sys

from cursor_picture import BLACK, CENTRE, blank, outline, transpose, write_cursors


def arrow(grid, tip, shaft_end, step):
    """A horizontal arrow at the centre row, its head 9 pixels high with the tip at x = tip."""
    for d in range(5):
        for y in range(CENTRE - d, CENTRE + d + 1):
            grid[y][tip + step * d] = BLACK
    for x in range(tip + step * 5, shaft_end + step, step):
        grid[CENTRE][x] = BLACK


def splitter(drag):
    """West-east picture; the north-south one is its transpose."""
    grid = blank()
    if drag:
        for y in range(5, 26):
            for x in range(CENTRE - 1, CENTRE + 2):
                grid[y][x] = BLACK
        arrow(grid, 6, 12, 1)
        arrow(grid, 24, 18, -1)
    else:
        for y in range(6, 25):
            grid[y][CENTRE - 1] = BLACK
            grid[y][CENTRE + 1] = BLACK
        arrow(grid, 3, 12, 1)
        arrow(grid, 27, 18, -1)
    return outline(grid)


write_cursors(sys.argv[1], {
    "SplitterHover": splitter(False),
    "SplitterDrag": splitter(True),
    "DividerHover": transpose(splitter(False)),
    "DividerDrag": transpose(splitter(True)),
})
EOF
echo "wrote $out"
