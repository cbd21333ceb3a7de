#!/usr/bin/env python3
"""After `bubbles --autoplay --all --tune`: sets every fifth level from 15 on apart from its
neighbours on the tuning seeds (1-80, strong player), which the tuner's last round can pull back
toward its line. A breather gets moves while the strong player still loses now and then (at most
92% won); a neighbour from level 10 on gives some up while it is still won half the time.

    scripts/breathers.py LEVELDIR FIRST LAST [BINARY]
"""
import json, re, subprocess, sys
D = sys.argv[1]; FIRST, LAST = int(sys.argv[2]), int(sys.argv[3])
GAP, MOST, LEAST = 0.12, 0.92, 0.5
BIN = sys.argv[4] if len(sys.argv) > 4 else './build/src/bubbles'
cache = {}
def path(n): return f'{D}/{n}.txt'
def moves(n): return int(re.search(r'^LIMIT 0/(\d+)', open(path(n)).read(), re.M)[1])
def setmoves(n, m):
    t = open(path(n)).read(); t = re.sub(r'^LIMIT 0/\d+', f'LIMIT 0/{m}', t, flags=re.M); open(path(n), 'w').write(t)
def win(n, m=None):
    m = moves(n) if m is None else m
    if (n, m) in cache: return cache[(n, m)]
    old = moves(n); setmoves(n, m)
    out = subprocess.run([BIN, '--autoplay', '--level', str(n), '--games', '80', '--seed', '1', '--jobs', '3', '--levels', D], capture_output=True, text=True).stdout
    setmoves(n, old)
    w = json.loads(out)['winRate']; cache[(n, m)] = w; return w
for b in range(max(15, FIRST - FIRST % 5), LAST + 1, 5):
    if b < FIRST: continue
    nb = [n for n in (b - 1, b + 1) if n <= 200]
    need = lambda: max(win(n) for n in nb) + GAP
    m = moves(b)
    while win(b, m) < need() and m < 80 and win(b, m + 1) <= MOST:
        m += 1
    setmoves(b, m)
    for n in nb:
        if n % 5 == 0 or n < 10: continue
        mn = moves(n)
        while win(b) < win(n, mn) + GAP and mn > 4 and win(n, mn - 1) >= LEAST:
            mn -= 1
        setmoves(n, mn)
    print(b, 'breather', moves(b), round(win(b), 3), 'neighbours', [(n, moves(n), round(win(n), 3)) for n in nb], flush=True)
