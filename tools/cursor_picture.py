"""Two-colour 32 x 32 cursor pictures and their .cur files, for the scripts that draw our cursors.

A picture is a grid of CLEAR, BLACK and WHITE pixels; `outline` gives the black strokes a white edge
so that a cursor shows on any colour.
"""
import struct

SIZE = 32
CENTRE = 15
CLEAR, BLACK, WHITE = 0, 1, 2


def blank():
    return [[CLEAR] * SIZE for _ in range(SIZE)]


def outline(grid):
    """Every clear pixel that touches black becomes white."""
    black = [(x, y) for y in range(SIZE) for x in range(SIZE) if grid[y][x] == BLACK]
    for x, y in black:
        for ny in range(y - 1, y + 2):
            for nx in range(x - 1, x + 2):
                if 0 <= nx < SIZE and 0 <= ny < SIZE and grid[ny][nx] == CLEAR:
                    grid[ny][nx] = WHITE
    return grid


def transpose(grid):
    return [[grid[x][y] for x in range(SIZE)] for y in range(SIZE)]


# Shapes the cursor scripts share: strokes, arrowheads and the arrows built from them.

def dot(grid, x, y):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        grid[y][x] = BLACK


def vertical(grid, x, top, bottom, width=1):
    for y in range(top, bottom + 1):
        for dx in range(width):
            dot(grid, x - width // 2 + dx, y)


def horizontal(grid, y, left, right, width=1):
    for x in range(left, right + 1):
        for dy in range(width):
            dot(grid, x, y - width // 2 + dy)


def head_up(grid, x, tip, depth=4):
    """A filled arrowhead pointing up, its tip at (x, tip)."""
    for d in range(depth + 1):
        horizontal(grid, tip + d, x - d, x + d)


def head_down(grid, x, tip, depth=4):
    for d in range(depth + 1):
        horizontal(grid, tip - d, x - d, x + d)


def up_down(grid, top, bottom, width=1):
    """A north-south double arrow on the centre column."""
    head_up(grid, CENTRE, top)
    head_down(grid, CENTRE, bottom)
    vertical(grid, CENTRE, top + 4, bottom - 4, width)


def four_arrows(solid):
    grid = blank()
    up_down(grid, 2, 28)
    grid = transpose(grid)
    up_down(grid, 2, 28)
    if solid:
        for y in range(CENTRE - 3, CENTRE + 4):
            horizontal(grid, y, CENTRE - 3, CENTRE + 3)
    return outline(grid)


def edge(drag):
    grid = blank()
    up_down(grid, 3, 27, 3 if drag else 1)
    horizontal(grid, CENTRE, 5, 25, 3 if drag else 1)
    return outline(grid)


def boundary(drag):
    """Left-right arrows across a column boundary: the transposed edge with a second bar."""
    grid = transpose(edge(drag))
    grid = [[BLACK if p == BLACK else 0 for p in row] for row in grid]
    if drag:
        vertical(grid, CENTRE - 4, 7, 23)
        vertical(grid, CENTRE + 4, 7, 23)
    return outline(grid)


def _mask_rows(grid, bit_of):
    """1-bit rows, bottom row first, each 32 bits wide (already a multiple of 4 bytes)."""
    data = b""
    for row in reversed(grid):
        bits = 0
        for x, pixel in enumerate(row):
            bits |= bit_of(pixel) << (SIZE - 1 - x)
        data += struct.pack(">I", bits)
    return data


def cursor_file(grid, hot_x=CENTRE, hot_y=CENTRE):
    colours = struct.pack("<4B4B", 0, 0, 0, 0, 255, 255, 255, 0)
    xor_mask = _mask_rows(grid, lambda p: 1 if p == WHITE else 0)  # colour index: white 1
    and_mask = _mask_rows(grid, lambda p: 1 if p == CLEAR else 0)  # 1 keeps the screen
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 1, 0,
                         len(xor_mask) + len(and_mask), 0, 0, 2, 0)
    image = header + colours + xor_mask + and_mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, hot_x, hot_y, len(image), 6 + 16)
    return directory + entry + image


def write_cursors(folder, pictures):
    for name, grid in pictures.items():
        with open(f"{folder}/{name}.cur", "wb") as f:
            f.write(cursor_file(grid))
