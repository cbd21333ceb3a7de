#!/usr/bin/env python3
"""Lays out levels 61 and up from drawn shapes: channels, overhangs, stone shelves, cups and
cages around goal items, Rounded rings, hanging pillars, zigzag shelves and twin vaults. Writes
assets/levels/N.txt (or DIR/N.txt) with placeholder moves and stars; the autoplay bot's --tune
then sets both. Run from the repository root:

    scripts/levelgen.py [FIRST [LAST]] [--out DIR]      # default 61 200

Every board it writes must pass `bubbles --check-levels --strict`; look at each one with
`bubbles --level N --screenshot F --frames 60` before keeping it.
"""
import sys

COLS = 11
BLUE, GREEN, RED, VIOLET, YELLOW = 1, 2, 3, 4, 5
RANDOM, CENTRE, LPANDA, LKEY, STONE = 6, 7, 13, 19, 20
PLUS3, FIRE, THUNDER, WATER, SILVER = 31, 32, 33, 34, 35
VERTICAL, ROUNDED, ANIMALS, KEY = 0, 1, 2, 3


def panda(colour): return 7 + colour
def key(colour): return 13 + colour
def chain(colour): return 20 + colour
def spider(colour): return 25 + colour


def cube(r, c):
    # Odd rows sit half a cell to the right.
    x = c - (r - (r & 1)) // 2
    return x, -x - r, r


def dist(a, b):
    (ax, ay, az), (bx, by, bz) = cube(*a), cube(*b)
    return max(abs(ax - bx), abs(ay - by), abs(az - bz))


def cells(rows):
    for r in range(rows):
        for c in range(COLS - (r & 1)):
            yield r, c


class Board:
    def __init__(self, rows, palette, pattern="bands"):
        self.rows = rows
        self.palette = palette
        self.g = [[0] * COLS for _ in range(rows)]
        self.pattern = pattern

    def colour(self, r, c):
        k = len(self.palette)
        p = self.pattern
        if p == "bands":        # diagonal pairs of columns
            i = (c + (r // 2)) // 2
        elif p == "stripes":    # upright pairs of columns
            i = c // 2
        elif p == "rows":       # two rows a colour
            i = r // 2
        elif p == "checks":     # 2x2 blocks, shifted every pair of rows
            i = c // 2 + r // 2
        elif p == "chevron":    # V shapes pointing down
            i = (abs(c - 5) + r) // 2
        else:                   # "rings": by distance from a centre cell
            i = dist((r, c), p) // 1
        return self.palette[i % k]

    def fill(self, r0=0, r1=None, c0=0, c1=COLS - 1):
        for r in range(r0, self.rows if r1 is None else r1 + 1):
            for c in range(c0, min(c1, COLS - 1 - (r & 1)) + 1):
                self.g[r][c] = self.colour(r, c)

    def other(self, r, c):
        # A colour two steps along the palette from the cell's own.
        return self.palette[(self.palette.index(self.colour(r, c)) + 2) % len(self.palette)]

    def hide(self, captive, r, c):
        # A goal item in a colour its surroundings do not share: no one shot reaches and frees it.
        self.g[r][c] = captive(self.other(r, c)) if callable(captive) else captive

    def put(self, code, *where):
        for r, c in where:
            if 0 <= r < self.rows and 0 <= c < COLS - (r & 1):
                self.g[r][c] = code(self.colour(r, c)) if callable(code) else code

    def clear(self, *where):
        for r, c in where:
            self.g[r][c] = 0

    def mirror(self, r, c):
        # The cell mirrored across the middle of the board.
        return (r, COLS - 1 - c) if r % 2 == 0 else (r, COLS - 2 - c)

    def sym(self, code, *where):
        for r, c in where:
            self.put(code, (r, c), self.mirror(r, c))


def channel(b, col, depth):
    # An empty upright channel from the bottom up `depth` rows, one cell wide.
    for r in range(b.rows - depth, b.rows):
        c = col if r % 2 == 0 else col - (1 if col > 5 else 0)
        b.clear((r, c))


OUT = "assets/levels"


def write(number, mode, board, target, colours, moves):
    lines = [f"MODE {mode}", f"SIZE 11/{board.rows}", f"LIMIT 0/{moves}", f"COLOR LIMIT {colours}",
             "STARS 1000/2000/3000", f"TARGET {target}"]
    for r, row in enumerate(board.g):
        lines.append(" ".join(str(v) for v in row))
    with open(f"{OUT}/{number}.txt", "w") as f:
        f.write("\n".join(lines) + "\n")


def count(board, pred):
    return sum(1 for row in board.g for v in row if pred(v))


def goal_count(mode, board):
    if mode == VERTICAL:
        return sum(1 for v in board.g[0] if v > 0 and v != STONE)
    if mode == ROUNDED:
        return 1
    if mode == ANIMALS:
        return count(board, lambda v: 8 <= v <= 13)
    return count(board, lambda v: 14 <= v <= 19)


# ---- level shapes -------------------------------------------------------------------------

def v_channels(pal, rows, chans, depth, extra):
    b = Board(rows, pal, "stripes")
    b.fill()
    for c in chans:
        channel(b, c, depth)
    extra(b)
    return b


def v_overhang(pal, extra, crown=3):
    # A wide crown, a narrow stem, and a heavy block hanging under it: cut the stem. A deeper crown
    # leaves more to clear once the block has fallen, so one move is worth fewer games.
    b = Board(crown + 8, pal, "rows")
    b.fill(0, crown - 1)
    b.fill(crown, crown + 2, 4, 6)
    b.fill(crown + 3, crown + 7, 1, 9)
    extra(b)
    return b


def v_shelves(pal, extra):
    # Stone shelves with a gap at alternate ends: the lower rows are reached by banking.
    b = Board(12, pal, "bands")
    b.fill()
    for c in range(0, 8):
        b.put(STONE, (4, c))
    for c in range(2, 10):
        b.put(STONE, (8, c))
    extra(b)
    return b


def v_funnel(pal, extra):
    # A funnel narrowing to the bottom: the sides are bank shots into the crown.
    b = Board(10, pal, "chevron")
    for r in range(10):
        b.fill(r, r, r // 2, COLS - 1 - r // 2 - (r & 1))
    extra(b)
    return b


def cup(b, r, c, inside, wall=STONE):
    # A wall over and beside a goal item, open below.
    b.hide(inside, r, c)
    for rr, cc in ((r, c - 1), (r, c + 1), (r - 1, c - (1 if r % 2 == 0 else 0)),
                   (r - 1, c + (0 if r % 2 == 0 else 1))):
        b.put(wall, (rr, cc))


def cage(b, r, c, inside):
    # A ring of chained bubbles around a goal item.
    shift = 0 if r % 2 == 1 else -1
    for rr, cc in ((r, c - 1), (r, c + 1), (r - 1, c + shift), (r - 1, c + shift + 1),
                   (r + 1, c + shift), (r + 1, c + shift + 1)):
        b.put(chain, (rr, cc))
    b.hide(inside, r, c)


def goal_board(pattern, around):
    # A full board of `pattern` with goal items placed by `around` (a cup, a cage, or bare).
    def make(pal, rows, spots, extra, captive=panda):
        b = Board(rows, pal, pattern)
        b.fill()
        for r, c in spots:
            around(b, r, c, captive)
        extra(b)
        return b
    return make


a_cups = goal_board("checks", cup)
a_cages = goal_board("bands", cage)
# Goal items deep in the board, some behind stone walls the level adds.
a_hidden = goal_board("stripes", lambda b, r, c, captive: b.hide(captive, r, c))


def k_vault(pal, extra, big=False):
    # Keys held in a stone-walled vault under the crown; its door is on the side, for bank shots.
    b = Board(12, pal, "rows")
    b.fill()
    for c in range(2, 9):
        b.put(STONE, (5, c))
        b.put(STONE, (9, c))
    for r in range(6, 9):
        b.put(STONE, (r, 2))
    for r, c in ((7, 4), b.mirror(7, 4), (6, 5), (8, 5)):
        b.hide(key, r, c)
    if big:
        b.put(LKEY, (7, 5))
    extra(b)
    return b


def rounded(pal, layers, extra, rows=13, centre=(6, 5)):
    # Rings around the centre bubble; `layers` maps a ring (1 = next to the centre) to what it is.
    b = Board(rows, pal, centre)
    for r, c in cells(rows):
        d = dist((r, c), centre)
        if d == 0:
            b.g[r][c] = CENTRE
        elif d in layers:
            kind = layers[d]
            if kind == "colour":
                b.g[r][c] = b.colour(r, c)
            elif kind == "split":   # halves of two colours
                b.g[r][c] = pal[(0 if c < centre[1] else 1 + (r < centre[0])) % len(pal)]
            elif kind == "chain":
                b.g[r][c] = chain(b.colour(r, c))
            elif kind == "stone":   # a stone ring with gaps every third cell
                b.g[r][c] = STONE if (r + c) % 3 else b.colour(r, c)
            elif kind == "spokes":  # colour with stone spokes
                b.g[r][c] = STONE if (r == centre[0] or c == centre[1]) and d % 2 == 0 else b.colour(r, c)
    extra(b)
    return b


def v_pillars(pal, rows, extra):
    # A crown with pillars hanging from it: a pillar falls whole once its root is cut.
    b = Board(rows, pal, "rows")
    b.fill(0, 2)
    for c0 in (0, 4, 8):
        b.fill(3, rows - 1, c0, c0 + 2)
    extra(b)
    return b


def v_zigzag(pal, rows, extra):
    # Stone shelves slanting left and right in turn: each floor is reached by a bank shot.
    b = Board(rows, pal, "bands")
    b.fill()
    for k, r in enumerate(range(4, rows - 1, 4)):
        for i in range(5):
            c = i + (0 if k % 2 == 0 else 6)
            b.put(STONE, (r, c))
    extra(b)
    return b


def k_twin_vaults(pal, extra, big=False):
    # Two stone vaults left and right, each opening toward the middle.
    b = Board(12, pal, "bands")
    b.fill()
    for c in range(0, 4):
        b.put(STONE, (4, c), b.mirror(4, c), (9, c), b.mirror(9, c))
    for r in range(5, 9):
        b.put(STONE, (r, 0), b.mirror(r, 0))
    for r, c in ((6, 2), (7, 1)):
        b.hide(key, r, c)
        rr, cc = b.mirror(r, c)
        b.hide(key, rr, cc)
    if big:
        b.put(LKEY, (2, 5))
    extra(b)
    return b


# ---- the levels, in play order --------------------------------------------------------------

P3 = [RED, YELLOW, BLUE]
P3b = [GREEN, VIOLET, RED]
P4 = [BLUE, RED, YELLOW, GREEN]
P4b = [VIOLET, GREEN, YELLOW, RED]
P5 = [RED, BLUE, YELLOW, GREEN, VIOLET]


def none(b): pass


# Breathers: short boards, few colours, goal items in plain view.
def small_v(pal, rows, extra=none, pattern="stripes"):
    # Upright stripes clear their top row in the same five shots nearly every game: one move then
    # decides most games; diagonal bands leave more to luck.
    b = Board(rows, pal, pattern)
    b.fill()
    extra(b)
    return b


def small_goals(pal, rows, spots, captive=panda, extra=none):
    b = Board(rows, pal, "bands")
    b.fill()
    for r, c in spots:
        b.hide(captive, r, c)
    extra(b)
    return b


LEVELS = [
    # 61-70: the second journey opens with the known pieces, one at a time, on new shapes.
    (VERTICAL, lambda: v_channels(P4, 8, [2, 8], 4, lambda b: b.sym(PLUS3, (3, 2)))),
    (ANIMALS, lambda: a_cups(P3b, 9, [(4, 2), (4, 8), (7, 5)], none)),
    (ROUNDED, lambda: rounded(P3, {1: "colour", 2: "colour", 3: "split", 4: "colour"}, none)),
    (KEY, lambda: a_cages(P3, 9, [(3, 2), (3, 8), (6, 5)], none, captive=key)),
    (VERTICAL, lambda: v_overhang(P4, lambda b: b.put(FIRE, (4, 5)))),
    (ANIMALS, lambda: a_hidden(P4, 10, [(5, 1), (5, 9), (8, 5)], lambda b: b.put(LPANDA, (2, 5)))),
    (ROUNDED, lambda: rounded(P4, {1: "colour", 2: "chain", 3: "colour", 4: "colour"}, none)),
    (KEY, lambda: k_vault(P3b, none)),
    (VERTICAL, lambda: v_shelves(P4b, lambda b: b.sym(THUNDER, (10, 1)))),
    (ANIMALS, lambda: a_cages(P4, 10, [(3, 2), (3, 7), (7, 5)], lambda b: b.sym(WATER, (9, 1)))),
    # 71-80: two pieces together.
    (VERTICAL, lambda: v_funnel(P3b, lambda b: b.sym(spider, (5, 3)))),
    (KEY, lambda: a_cups(P4b, 10, [(3, 2), (3, 8), (7, 4)], lambda b: b.put(LKEY, (8, 8)), captive=key)),
    (ROUNDED, lambda: rounded(P4b, {1: "colour", 2: "stone", 3: "colour", 4: "colour"},
                              lambda b: b.put(FIRE, (2, 5)))),
    (ANIMALS, lambda: a_hidden(P4b, 11, [(4, 2), (4, 8), (9, 3), (9, 7)],
                               lambda b: b.sym(SILVER, (6, 1)))),
    (VERTICAL, lambda: v_channels(P4, 10, [1, 5, 9], 5, lambda b: b.sym(chain, (6, 3), (7, 4)))),
    (KEY, lambda: a_cages(P4b, 10, [(3, 3), (3, 7), (7, 5)], lambda b: b.sym(THUNDER, (9, 0)), captive=key)),
    (ROUNDED, lambda: rounded(P3b, {1: "chain", 2: "colour", 3: "colour", 4: "spokes"},
                              lambda b: b.put(PLUS3, (10, 5)))),
    (ANIMALS, lambda: a_cups(P4, 11, [(4, 1), (4, 9), (8, 5)], lambda b: b.put(LPANDA, (1, 5)))),
    (VERTICAL, lambda: v_overhang(P4b, lambda b: b.sym(WATER, (10, 2)), crown=5)),
    (KEY, lambda: k_vault(P4, lambda b: b.sym(FIRE, (10, 3)), big=True)),
    # 81-90: more colours, deeper walls.
    (ROUNDED, lambda: rounded(P5, {1: "colour", 2: "colour", 3: "stone", 4: "colour", 5: "colour"}, none)),
    (ANIMALS, lambda: a_cages(P5, 11, [(3, 2), (3, 8), (7, 2), (7, 8)], lambda b: b.put(RANDOM, (5, 5), (9, 5)))),
    (VERTICAL, lambda: v_shelves(P4, lambda b: (b.put(spider, (2, 1)), b.put(spider(YELLOW), (6, 5))))),
    (KEY, lambda: a_hidden(P5, 11, [(5, 0), (5, 10), (9, 5)],
                           lambda b: (b.put(STONE, (4, 0), (4, 1), (6, 0), (4, 10), (4, 9), (6, 9)),
                                      b.put(PLUS3, (2, 5))), captive=key)),
    (ROUNDED, lambda: rounded(P4, {1: "colour", 2: "chain", 3: "stone", 4: "colour"},
                              lambda b: b.put(THUNDER, (3, 5)))),
    (VERTICAL, lambda: v_funnel(P4, lambda b: (b.sym(RANDOM, (1, 2), (3, 3)), b.put(FIRE, (6, 5))))),
    (ANIMALS, lambda: a_cups(P5, 12, [(3, 2), (3, 8), (7, 5), (10, 2), (10, 8)], lambda b: b.sym(SILVER, (6, 1)))),
    (KEY, lambda: a_cages(P5, 11, [(3, 5), (6, 2), (6, 8)], lambda b: b.put(LKEY, (9, 5)), captive=key)),
    (ROUNDED, lambda: rounded(P5, {1: "colour", 2: "chain", 3: "colour", 4: "stone", 5: "colour"},
                              lambda b: b.sym(WATER, (11, 3)))),
    (VERTICAL, lambda: v_channels(P5, 12, [2, 8], 4, lambda b: b.sym(THUNDER, (5, 0)))),
    # 91-100: every piece meets every other.
    (ANIMALS, lambda: a_hidden(P5, 12, [(3, 5), (6, 1), (6, 9), (10, 5)],
                               lambda b: (b.put(LPANDA, (1, 5)), b.sym(spider, (8, 3))))),
    (KEY, lambda: k_vault(P5, lambda b: b.sym(SILVER, (3, 1)))),
    (ROUNDED, lambda: rounded(P4b, {1: "colour", 2: "spokes", 3: "colour", 4: "chain"},
                              lambda b: b.put(RANDOM, (1, 5), (11, 5)))),
    (VERTICAL, lambda: v_overhang(P5, lambda b: (b.sym(chain, (9, 2), (11, 2)), b.put(PLUS3, (6, 5))), crown=5)),
    (ANIMALS, lambda: a_cages(P4b, 12, [(3, 3), (3, 7), (8, 5)],
                              lambda b: b.sym(FIRE, (10, 1)), captive=panda)),
    (KEY, lambda: a_cups(P5, 12, [(4, 2), (4, 8), (8, 5)], lambda b: b.sym(WATER, (10, 2)), captive=key)),
    (ROUNDED, lambda: rounded(P5, {1: "chain", 2: "colour", 3: "stone", 4: "colour", 5: "colour"},
                              lambda b: b.sym(spider, (4, 2)))),
    (VERTICAL, lambda: v_shelves(P4, lambda b: (b.put(PLUS3, (6, 9)), b.sym(FIRE, (2, 4))))),
    (ANIMALS, lambda: a_hidden(P5, 12, [(4, 2), (4, 8), (9, 1), (9, 9)],
                               lambda b: (b.put(STONE, (3, 2), (3, 3), (3, 7), (3, 8)), b.put(THUNDER, (7, 5))))),
    (KEY, lambda: a_cages(P4, 12, [(3, 2), (3, 8), (8, 5)], lambda b: b.put(LKEY, (5, 5)), captive=key)),
    # 101-110: the hard stretch, with a breather every fifth level.
    (ROUNDED, lambda: rounded(P3b, {1: "colour", 2: "colour", 3: "colour", 4: "colour"},
                              lambda b: b.put(PLUS3, (9, 5)))),
    (VERTICAL, lambda: v_channels(P5, 12, [1, 5, 9], 8, lambda b: (b.sym(SILVER, (4, 2)), b.sym(chain, (2, 4))))),
    (ANIMALS, lambda: a_cups(P5, 12, [(3, 1), (3, 9), (6, 5), (10, 3), (10, 7)], lambda b: b.put(LPANDA, (1, 5)))),
    (KEY, lambda: k_vault(P5, lambda b: (b.sym(THUNDER, (10, 1)), b.sym(spider, (2, 3))), big=True)),
    (ROUNDED, lambda: rounded(P5, {1: "chain", 2: "colour", 3: "stone", 4: "spokes", 5: "colour"},
                              lambda b: b.put(FIRE, (1, 5)))),
    (VERTICAL, lambda: v_funnel(P5, lambda b: (b.sym(WATER, (2, 1)), b.sym(chain, (4, 3)),
                                               b.put(spider(YELLOW), (6, 5))))),
    (ANIMALS, lambda: a_cages(P5, 12, [(3, 2), (3, 8), (6, 5), (9, 2), (9, 8)], lambda b: b.sym(SILVER, (11, 4)))),
    (KEY, lambda: a_hidden(P5, 12, [(4, 5), (7, 1), (7, 9), (10, 5)],
                           lambda b: (b.put(STONE, (3, 4), (3, 5), (3, 6)), b.put(FIRE, (8, 5))), captive=key)),
    (ROUNDED, lambda: rounded(P5, {1: "colour", 2: "stone", 3: "chain", 4: "colour", 5: "spokes"},
                              lambda b: b.sym(THUNDER, (11, 3)))),
    (VERTICAL, lambda: v_overhang(P5, lambda b: (b.sym(spider, (8, 3)), b.put(RANDOM, (1, 5), (2, 5))))),
    # 111-120: the finale.
    (ANIMALS, lambda: a_hidden(P4, 12, [(4, 3), (4, 7), (9, 5)], lambda b: b.sym(PLUS3, (6, 1)))),
    (KEY, lambda: a_cups(P5, 13, [(3, 2), (3, 8), (7, 5), (11, 2), (11, 8)], lambda b: b.put(LKEY, (9, 5)), captive=key)),
    (ROUNDED, lambda: rounded(P5, {1: "chain", 2: "stone", 3: "colour", 4: "chain", 5: "colour"},
                              lambda b: b.sym(SILVER, (2, 3)))),
    (VERTICAL, lambda: v_shelves(P5, lambda b: (b.sym(WATER, (6, 0)), b.sym(THUNDER, (10, 4))))),
    (ANIMALS, lambda: a_cages(P5, 13, [(3, 5), (6, 2), (6, 8), (10, 5)],
                              lambda b: (b.put(LPANDA, (1, 5)), b.sym(FIRE, (8, 0))))),
    (KEY, lambda: k_vault(P5, lambda b: (b.sym(chain, (2, 2), (3, 3)), b.sym(WATER, (11, 2))))),
    (ROUNDED, lambda: rounded(P4, {1: "colour", 2: "chain", 3: "colour", 4: "stone", 5: "colour"},
                              lambda b: b.put(RANDOM, (6, 0), (6, 10)))),
    (VERTICAL, lambda: v_channels(P5, 13, [3, 7], 9, lambda b: (b.sym(spider, (3, 1)), b.sym(SILVER, (6, 4)),
                                                               b.put(PLUS3, (8, 5))))),
    (ANIMALS, lambda: a_cups(P5, 13, [(3, 2), (3, 8), (7, 2), (7, 8), (11, 5)],
                             lambda b: (b.put(THUNDER, (9, 5)), b.sym(chain, (5, 4))))),
    (KEY, lambda: a_cages(P5, 13, [(3, 2), (3, 8), (7, 5), (10, 2), (10, 8)],
                          lambda b: (b.put(LKEY, (5, 5)), b.sym(SILVER, (12, 4))), captive=key)),
    # 121-130: the third journey: hanging pillars, zigzag shelves and twin vaults.
    (VERTICAL, lambda: v_pillars(P4, 10, lambda b: b.sym(FIRE, (2, 2)))),
    (ANIMALS, lambda: a_cups(P4b, 11, [(3, 2), (3, 8), (7, 5), (9, 2)], lambda b: b.sym(WATER, (10, 1)))),
    (ROUNDED, lambda: rounded(P4, {1: "colour", 2: "split", 3: "chain", 4: "colour"}, lambda b: b.put(PLUS3, (10, 5)))),
    (KEY, lambda: k_twin_vaults(P4, none)),
    (VERTICAL, lambda: small_v(P3, 6, lambda b: b.sym(THUNDER, (5, 2)))),
    (ANIMALS, lambda: a_cages(P5, 11, [(3, 3), (3, 7), (7, 2), (7, 8)], lambda b: b.put(LPANDA, (1, 5)))),
    (VERTICAL, lambda: v_zigzag(P4b, 12, lambda b: b.sym(WATER, (2, 2)))),
    (ROUNDED, lambda: rounded(P5, {1: "colour", 2: "colour", 3: "spokes", 4: "chain", 5: "colour"}, none)),
    (KEY, lambda: a_hidden(P4, 12, [(4, 2), (4, 8), (8, 5), (10, 1)],
                           lambda b: b.put(STONE, (3, 1), (3, 2), (3, 8), (3, 9)), captive=key)),
    (ANIMALS, lambda: small_goals(P3b, 7, [(3, 2), (3, 8)])),
    # 131-140
    (VERTICAL, lambda: v_pillars(P5, 11, lambda b: (b.sym(chain, (6, 1)), b.put(PLUS3, (1, 5))))),
    (KEY, lambda: k_twin_vaults(P5, lambda b: b.sym(THUNDER, (11, 2)), big=True)),
    (ROUNDED, lambda: rounded(P4b, {1: "chain", 2: "colour", 3: "stone", 4: "colour", 5: "split"},
                              lambda b: b.sym(FIRE, (2, 3)))),
    (ANIMALS, lambda: a_hidden(P5, 12, [(3, 1), (3, 9), (7, 5), (10, 3), (10, 7)], lambda b: b.sym(SILVER, (5, 3)))),
    (ROUNDED, lambda: rounded(P3, {1: "colour", 2: "colour", 3: "colour"}, lambda b: b.put(PLUS3, (8, 5)), rows=11, centre=(5, 5))),
    (VERTICAL, lambda: v_zigzag(P4, 11, lambda b: (b.sym(WATER, (6, 1)), b.put(FIRE, (1, 5))))),
    (KEY, lambda: a_cages(P5, 12, [(3, 2), (3, 8), (6, 5), (9, 2), (9, 8)], lambda b: b.put(RANDOM, (1, 5)), captive=key)),
    (ANIMALS, lambda: a_cups(P5, 12, [(3, 5), (6, 2), (6, 8), (10, 5)], lambda b: b.sym(spider, (8, 1)))),
    (VERTICAL, lambda: v_channels(P5, 12, [2, 5, 8], 6, lambda b: b.sym(SILVER, (3, 3)))),
    (KEY, lambda: small_goals(P3, 7, [(2, 3), (2, 7), (4, 5)], captive=key)),
    # 141-150
    (ROUNDED, lambda: rounded(P5, {1: "colour", 2: "chain", 3: "colour", 4: "spokes", 5: "colour"},
                              lambda b: b.sym(RANDOM, (6, 1)))),
    (ANIMALS, lambda: a_cages(P5, 12, [(3, 2), (3, 8), (8, 2), (8, 8)], lambda b: (b.put(LPANDA, (5, 5)), b.sym(WATER, (11, 2))))),
    (VERTICAL, lambda: v_pillars(P5, 12, lambda b: (b.sym(spider, (8, 1)), b.sym(THUNDER, (11, 4))))),
    (KEY, lambda: k_vault(P5, lambda b: (b.sym(FIRE, (2, 1)), b.sym(chain, (10, 3))), big=True)),
    (VERTICAL, lambda: small_v(P4, 7, lambda b: b.put(FIRE, (5, 5)), pattern="bands")),
    (ANIMALS, lambda: a_hidden(P5, 12, [(4, 3), (4, 7), (8, 1), (8, 9), (11, 5)],
                               lambda b: (b.put(STONE, (3, 3), (3, 7)), b.put(THUNDER, (6, 5))))),
    (ROUNDED, lambda: rounded(P5, {1: "chain", 2: "stone", 3: "colour", 4: "chain", 5: "colour"},
                              lambda b: b.sym(WATER, (12, 3)))),
    (KEY, lambda: k_twin_vaults(P5, lambda b: (b.sym(spider, (2, 2)), b.put(PLUS3, (11, 5))))),
    (VERTICAL, lambda: v_zigzag(P4b, 12, lambda b: (b.sym(chain, (5, 2)), b.sym(SILVER, (9, 4))))),
    (ROUNDED, lambda: rounded(P4, {1: "colour", 2: "colour", 3: "colour", 4: "colour"}, lambda b: b.put(FIRE, (2, 5)))),
    # 151-160: a fourth journey: everything, with more rows.
    (ANIMALS, lambda: a_cups(P4, 12, [(3, 2), (3, 8), (7, 5), (10, 2), (10, 8)], lambda b: b.put(THUNDER, (9, 5)))),
    (VERTICAL, lambda: v_funnel(P5, lambda b: (b.sym(SILVER, (3, 3)), b.put(PLUS3, (7, 5))))),
    (KEY, lambda: a_cups(P5, 12, [(3, 2), (3, 8), (7, 5), (10, 2), (10, 8)], lambda b: b.sym(FIRE, (5, 0)), captive=key)),
    (ROUNDED, lambda: rounded(P5, {1: "colour", 2: "stone", 3: "chain", 4: "colour", 5: "spokes"},
                              lambda b: b.sym(spider, (3, 3)))),
    (ANIMALS, lambda: small_goals(P4, 8, [(3, 2), (3, 8), (5, 5)], extra=lambda b: b.sym(FIRE, (6, 1)))),
    (VERTICAL, lambda: v_overhang(P5, lambda b: (b.sym(WATER, (9, 1)), b.sym(chain, (11, 3))), crown=5)),
    (KEY, lambda: a_hidden(P5, 13, [(4, 2), (4, 8), (8, 5), (11, 2), (11, 8)],
                           lambda b: (b.put(STONE, (3, 2), (3, 8)), b.put(LKEY, (6, 5))), captive=key)),
    (ANIMALS, lambda: a_cages(P5, 13, [(3, 5), (6, 2), (6, 8), (10, 3), (10, 7)], lambda b: b.sym(SILVER, (12, 2)))),
    (VERTICAL, lambda: v_shelves(P5, lambda b: (b.sym(FIRE, (2, 2)), b.put(THUNDER, (10, 5))))),
    (ROUNDED, lambda: rounded(P4b, {1: "colour", 2: "colour", 3: "chain", 4: "colour"}, lambda b: b.put(PLUS3, (10, 5)))),
    # 161-170
    (KEY, lambda: k_twin_vaults(P5, lambda b: (b.sym(WATER, (11, 1)), b.sym(chain, (2, 3))), big=True)),
    (VERTICAL, lambda: v_pillars(P5, 13, lambda b: (b.sym(FIRE, (9, 1)), b.sym(SILVER, (12, 4))))),
    (ANIMALS, lambda: a_hidden(P5, 13, [(3, 5), (6, 1), (6, 9), (10, 3), (10, 7)],
                               lambda b: (b.put(LPANDA, (1, 5)), b.sym(THUNDER, (8, 2))))),
    (ROUNDED, lambda: rounded(P5, {1: "chain", 2: "colour", 3: "spokes", 4: "stone", 5: "colour"},
                              lambda b: b.sym(FIRE, (1, 3)))),
    (KEY, lambda: small_goals(P4b, 8, [(3, 2), (3, 8), (6, 5)], captive=key, extra=lambda b: b.put(PLUS3, (7, 3)))),
    (VERTICAL, lambda: v_zigzag(P4b, 12, lambda b: (b.sym(spider, (1, 1)), b.sym(WATER, (10, 1))))),
    (ANIMALS, lambda: a_cups(P5, 13, [(3, 2), (3, 8), (7, 2), (7, 8), (11, 5)], lambda b: b.sym(chain, (9, 3)))),
    (KEY, lambda: a_cages(P5, 13, [(3, 3), (3, 7), (7, 5), (10, 2), (10, 8)], lambda b: b.put(THUNDER, (12, 5)), captive=key)),
    (ROUNDED, lambda: rounded(P5, {1: "colour", 2: "chain", 3: "stone", 4: "colour", 5: "chain"},
                              lambda b: b.put(RANDOM, (1, 5), (11, 5)))),
    (VERTICAL, lambda: small_v(P4b, 8, lambda b: b.sym(THUNDER, (6, 1)))),
    # 171-180
    (ANIMALS, lambda: a_cages(P5, 13, [(3, 2), (3, 8), (6, 5), (10, 2), (10, 8)],
                              lambda b: (b.put(LPANDA, (1, 5)), b.sym(spider, (12, 3))))),
    (KEY, lambda: k_vault(P5, lambda b: (b.sym(WATER, (2, 2)), b.sym(SILVER, (11, 3))), big=True)),
    (VERTICAL, lambda: v_channels(P5, 13, [1, 4, 7, 9], 7, lambda b: (b.sym(chain, (3, 2)), b.put(FIRE, (5, 5))))),
    (ROUNDED, lambda: rounded(P4, {1: "colour", 2: "colour", 3: "chain", 4: "colour", 5: "spokes"},
                              lambda b: b.sym(THUNDER, (11, 2)))),
    (ANIMALS, lambda: small_goals(P4, 8, [(2, 2), (2, 8), (6, 5)], extra=lambda b: b.put(THUNDER, (7, 5)))),
    (KEY, lambda: a_hidden(P5, 13, [(3, 5), (7, 1), (7, 9), (11, 3), (11, 7)],
                           lambda b: (b.put(STONE, (6, 0), (6, 1), (6, 9), (6, 10)), b.sym(spider, (9, 4))), captive=key)),
    (VERTICAL, lambda: v_pillars(P5, 13, lambda b: (b.sym(WATER, (5, 1)), b.sym(spider, (10, 0)), b.put(PLUS3, (1, 5))))),
    (ROUNDED, lambda: rounded(P5, {1: "chain", 2: "chain", 3: "colour", 4: "stone", 5: "colour"},
                              lambda b: b.sym(SILVER, (3, 2)))),
    (ANIMALS, lambda: a_cups(P5, 13, [(3, 5), (6, 2), (6, 8), (9, 5), (12, 2), (12, 8)], lambda b: b.sym(FIRE, (8, 0)))),
    (KEY, lambda: small_goals(P4, 8, [(3, 3), (3, 7), (6, 2), (6, 8)], captive=key)),
    # 181-190: the last stretch.
    (VERTICAL, lambda: v_zigzag(P4, 12, lambda b: (b.sym(chain, (2, 3)), b.sym(THUNDER, (12, 1))))),
    (ROUNDED, lambda: rounded(P5, {1: "colour", 2: "spokes", 3: "chain", 4: "colour", 5: "colour"},
                              lambda b: b.put(FIRE, (1, 5)))),
    (ANIMALS, lambda: a_hidden(P5, 14, [(3, 2), (3, 8), (7, 5), (10, 1), (10, 9), (12, 5)],
                               lambda b: (b.put(STONE, (2, 2), (2, 8)), b.sym(WATER, (6, 1))))),
    (KEY, lambda: k_twin_vaults(P5, lambda b: (b.sym(spider, (3, 2)), b.sym(FIRE, (10, 4))), big=True)),
    (VERTICAL, lambda: small_v(P4, 8, lambda b: b.sym(FIRE, (4, 2)))),
    (ANIMALS, lambda: a_cages(P5, 14, [(3, 5), (6, 2), (6, 8), (9, 5), (12, 2), (12, 8)], lambda b: b.put(LPANDA, (1, 5)))),
    (KEY, lambda: a_cups(P5, 14, [(3, 2), (3, 8), (7, 5), (10, 2), (10, 8), (12, 5)],
                         lambda b: (b.put(LKEY, (5, 5)), b.sym(SILVER, (9, 1))), captive=key)),
    (VERTICAL, lambda: v_pillars(P5, 14, lambda b: (b.sym(chain, (4, 1)), b.sym(SILVER, (8, 4)), b.put(THUNDER, (13, 5))))),
    (ROUNDED, lambda: rounded(P5, {1: "chain", 2: "colour", 3: "stone", 4: "chain", 5: "colour"},
                              lambda b: b.sym(spider, (4, 2)))),
    (ANIMALS, lambda: small_goals(P4b, 9, [(3, 2), (3, 8), (6, 5), (8, 2)])),
    # 191-200: the finale.
    (KEY, lambda: a_hidden(P5, 14, [(3, 5), (6, 1), (6, 9), (9, 5), (12, 2), (12, 8)],
                           lambda b: (b.put(STONE, (5, 0), (5, 10), (8, 4), (8, 6)), b.put(WATER, (10, 5))), captive=key)),
    (VERTICAL, lambda: v_shelves(P4, lambda b: (b.sym(WATER, (6, 1)), b.sym(chain, (10, 3)), b.put(FIRE, (2, 5))))),
    (ANIMALS, lambda: a_cups(P5, 14, [(3, 2), (3, 8), (6, 5), (9, 2), (9, 8), (12, 5)],
                             lambda b: (b.put(LPANDA, (1, 5)), b.sym(THUNDER, (11, 0))))),
    (ROUNDED, lambda: rounded(P4, {1: "colour", 2: "chain", 3: "colour", 4: "spokes", 5: "chain"},
                              lambda b: b.sym(RANDOM, (2, 3)))),
    (KEY, lambda: small_goals(P4, 9, [(3, 2), (3, 8), (6, 5), (8, 8)], captive=key, extra=lambda b: b.put(FIRE, (5, 2)))),
    (VERTICAL, lambda: v_zigzag(P4, 12, lambda b: (b.sym(spider, (2, 1)), b.sym(SILVER, (6, 3)), b.put(PLUS3, (9, 5))))),
    (ANIMALS, lambda: a_cages(P5, 14, [(3, 2), (3, 8), (6, 5), (9, 2), (9, 8), (12, 5)],
                              lambda b: (b.sym(WATER, (13, 2)), b.sym(FIRE, (1, 1))))),
    (KEY, lambda: k_vault(P5, lambda b: (b.sym(spider, (2, 2)), b.sym(THUNDER, (11, 1)), b.put(RANDOM, (1, 5))), big=True)),
    (VERTICAL, lambda: v_pillars(P5, 14, lambda b: (b.sym(spider, (9, 1)), b.sym(WATER, (12, 0)), b.sym(chain, (4, 4))))),
    (ROUNDED, lambda: rounded(P4, {1: "colour", 2: "colour", 3: "chain", 4: "colour", 5: "colour"},
                              lambda b: b.put(PLUS3, (11, 5)))),
]


def distinct_colours(board):
    seen = set()
    for row in board.g:
        for v in row:
            if 1 <= v <= 5:
                seen.add(v)
            elif 8 <= v <= 12:
                seen.add(v - 7)
            elif 14 <= v <= 18:
                seen.add(v - 13)
            elif 21 <= v <= 25:
                seen.add(v - 20)
            elif 26 <= v <= 30:
                seen.add(v - 25)
    return len(seen)


def main():
    global OUT
    args = sys.argv[1:]
    if "--out" in args:
        at = args.index("--out")
        OUT = args[at + 1]
        del args[at:at + 2]
    first = int(args[0]) if len(args) > 0 else 61
    last = int(args[1]) if len(args) > 1 else 60 + len(LEVELS)
    for n in range(first, last + 1):
        mode, make = LEVELS[n - 61]
        b = make()
        for r in range(b.rows):
            if r % 2 == 1:
                b.g[r][COLS - 1] = 0
        bubbles = count(b, lambda v: v > 0)
        write(n, mode, b, goal_count(mode, b), distinct_colours(b), max(20, bubbles // 2))


if __name__ == "__main__":
    main()
