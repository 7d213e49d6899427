#!/usr/bin/env bash
# Draws the desktop layout's cursors (resources 135 to 138): a hollow bar with arrows while the
# pointer rests on the splitter or a divider, a solid bar with short arrows while it drags.
# Black on a white outline, 32 x 32, two colours, hot spot at the bar's centre (15, 15). The
# .cur files are committed; run this only to redraw them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/host/shell/LayoutCursors"
mkdir -p "$out"
python3 - "$out" <<'EOF'
import struct
import sys

SIZE = 32
CENTRE = 15
CLEAR, BLACK, WHITE = 0, 1, 2


def arrow(grid, tip, shaft_end, step):
    """A horizontal arrow at the centre row, its head 9 pixels high with the tip at x = tip."""
    for d in range(5):
        for y in range(CENTRE - d, CENTRE + d + 1):
            grid[y][tip + step * d] = BLACK
    for x in range(tip + step * 5, shaft_end + step, step):
        grid[CENTRE][x] = BLACK


def splitter(drag):
    """West-east picture; the north-south one is its transpose."""
    grid = [[CLEAR] * SIZE for _ in range(SIZE)]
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
    outline(grid)
    return grid


def outline(grid):
    """Every clear pixel that touches black becomes white, so the cursor shows on any colour."""
    black = [(x, y) for y in range(SIZE) for x in range(SIZE) if grid[y][x] == BLACK]
    for x, y in black:
        for ny in range(y - 1, y + 2):
            for nx in range(x - 1, x + 2):
                if 0 <= nx < SIZE and 0 <= ny < SIZE and grid[ny][nx] == CLEAR:
                    grid[ny][nx] = WHITE


def transpose(grid):
    return [[grid[x][y] for x in range(SIZE)] for y in range(SIZE)]


def mask_rows(grid, bit_of):
    """1-bit rows, bottom row first, each 32 bits wide (already a multiple of 4 bytes)."""
    data = b""
    for row in reversed(grid):
        bits = 0
        for x, pixel in enumerate(row):
            bits |= bit_of(pixel) << (SIZE - 1 - x)
        data += struct.pack(">I", bits)
    return data


def cursor_file(grid):
    colours = struct.pack("<4B4B", 0, 0, 0, 0, 255, 255, 255, 0)
    xor_mask = mask_rows(grid, lambda p: 1 if p == WHITE else 0)  # colour index: white 1
    and_mask = mask_rows(grid, lambda p: 1 if p == CLEAR else 0)  # 1 keeps the screen
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 1, 0,
                         len(xor_mask) + len(and_mask), 0, 0, 2, 0)
    image = header + colours + xor_mask + and_mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, CENTRE, CENTRE, len(image), 6 + 16)
    return directory + entry + image


pictures = {
    "SplitterHover": splitter(False),
    "SplitterDrag": splitter(True),
    "DividerHover": transpose(splitter(False)),
    "DividerDrag": transpose(splitter(True)),
}
for name, grid in pictures.items():
    with open(f"{sys.argv[1]}/{name}.cur", "wb") as f:
        f.write(cursor_file(grid))
EOF
echo "wrote $out"
