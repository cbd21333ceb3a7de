#!/usr/bin/env python3
"""Tunes the moves and stars of a level set on tuning seeds, by the strong player's effort (see
docs/levels.md, "How the set is judged"). Never give it seeds the set is judged on (1001 and up).

    scripts/tune.py probe LEVELDIR SEED GAMES OUT.json   # every game with 150 moves, shot by shot
    scripts/tune.py choose OUT.json LEVELDIR             # LIMIT lines from the probe
    scripts/tune.py play LEVELDIR SEED GAMES PLAYED.json # the games at the limits the files hold
    scripts/tune.py nudge PLAYED.json LEVELDIR [OUT.json] # a move either way where a level left its window
    scripts/tune.py stars PLAYED.json LEVELDIR           # STARS lines from the winning scores
    scripts/tune.py judge PLAYED.json                    # held-out odds: 40 games drawn again and again

A probed game tells how it would have gone with any fewer moves: the moves it needed (the moves
shown before each shot count the +3 bubbles) and the goal it had reached after each shot. The
optimiser then picks, level by level, a limit inside the window the win and loss claims leave
(from level 10 on the strong player wins 50-85% of the tuning games, a breather up to 88%), to
make difficulty rise within each block of 50 levels and every fifth level easier than both
neighbours. BINARY (default ./build/src/bubbles) can follow as a last argument.
"""
import json, math, os, random, re, shutil, subprocess, sys, tempfile

PROBE, MIN_MOVES, MAX_MOVES = 150, 4, 80
LEAST, MOST, BREATHER_MOST = 0.50, 0.85, 0.88
BLOCK = 50


def binary():
    return sys.argv[-1] if sys.argv[-1].endswith('bubbles') else './build/src/bubbles'


def levels_in(d):
    return sorted(int(f[:-4]) for f in os.listdir(d) if re.fullmatch(r'\d+\.txt', f))


def field(d, n, name):
    return re.search(rf'^{name} (.*)$', open(f'{d}/{n}.txt').read(), re.M)[1]


def set_field(d, n, name, value):
    p = f'{d}/{n}.txt'
    text = re.sub(rf'^{name} .*$', f'{name} {value}', open(p).read(), flags=re.M)
    open(p, 'w').write(text)


def play(d, seed, games, out, moves=None):
    with tempfile.TemporaryDirectory() as tmp:
        shutil.copytree(d, tmp, dirs_exist_ok=True)
        result = {}
        for n in levels_in(tmp):
            if moves: set_field(tmp, n, 'LIMIT', f'0/{moves}')
            run = subprocess.run([binary(), '--autoplay', '--level', str(n), '--games', str(games), '--seed', str(seed),
                                  '--jobs', '8', '--levels', tmp], capture_output=True, text=True)
            result[n] = json.loads(run.stdout)['played']
            print(n, json.loads(run.stdout)['winRate'], file=sys.stderr, flush=True)
    json.dump(result, open(out, 'w'))


# ---- what a game says ---------------------------------------------------------------------------

def effort(won, shots, moves, goal, done):
    if won: return min(1.0, shots / moves) if moves else 1.0
    return 1 + (goal - min(max(done, 0), goal)) / goal if goal > 0 else 2.0


def at_limit(g, limit):
    """(won, effort) of a probed game had the level given `limit` moves."""
    before = g['movesBeforeShots']
    gained = [before[k] - (g['moves'] - k) for k in range(len(before))]
    if g['won'] and max([k + 1 - gained[k] for k in range(len(before))] + [1]) <= limit:
        return True, effort(True, g['shots'], limit, 0, 0)
    k = 0
    while k < len(gained) and limit - k + gained[k] >= 1: k += 1
    done = g['goalAfterShots'][min(k, len(g['goalAfterShots']) - 1)]
    return False, effort(False, 0, 0, g['goal'], done)


def played(g):
    done = g['goalAfterShots'][-1] if g['goalAfterShots'] else 0
    return bool(g['won']), effort(g['won'], g['shots'], g['moves'], g['goal'], done)


def summary(games):
    es = [e for _, e in games]
    mean = sum(es) / len(es)
    sd = (sum((e - mean) ** 2 for e in es) / max(1, len(es) - 1)) ** .5
    return sum(w for w, _ in games) / len(games), mean, sd / math.sqrt(40)


def ranks(a):
    order = sorted(range(len(a)), key=lambda i: a[i])
    r, i = [0.0] * len(a), 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and a[order[j + 1]] == a[order[i]]: j += 1
        for k in range(i, j + 1): r[order[k]] = (i + j) / 2 + 1
        i = j + 1
    return r


def spearman(x, y):
    rx, ry = ranks(x), ranks(y)
    m = (len(x) + 1) / 2
    sxy = sum((a - m) * (b - m) for a, b in zip(rx, ry))
    sxx, syy = sum((a - m) ** 2 for a in rx), sum((b - m) ** 2 for b in ry)
    return sxy / math.sqrt(sxx * syy) if sxx and syy else 0.0


# ---- choosing limits ----------------------------------------------------------------------------

class Probe:
    def __init__(self, path):
        self.games = {int(n): v for n, v in json.load(open(path)).items()}
        self.cache = {}

    def at(self, n, limit):
        if (n, limit) not in self.cache:
            self.cache[(n, limit)] = summary([at_limit(g, limit) for g in self.games[n]])
        return self.cache[(n, limit)]

    def needed(self, n):
        return max(at_limit_needed(g) for g in self.games[n])


def at_limit_needed(g):
    before = g['movesBeforeShots']
    gained = [before[k] - (g['moves'] - k) for k in range(len(before))]
    return max([k + 1 - gained[k] for k in range(len(before))] + [1]) if g['won'] else PROBE


def choose(probe, d):
    count = max(probe.games)
    limits = {n: int(field(d, n, 'LIMIT').split('/')[1]) for n in probe.games}
    for n in range(2, 10):
        # Never lost: the most any tuning game needed and a margin for games never seen; the
        # breather (5) gets many more, so its games take a small share of them.
        most = probe.needed(n)
        limits[n] = MAX_MOVES if n % 5 == 0 else min(MAX_MOVES, most + max(3, math.ceil(0.3 * most)))
    window = {}
    for n in range(10, count + 1):
        top = BREATHER_MOST if n % 5 == 0 else MOST
        inside = [m for m in range(MIN_MOVES, MAX_MOVES + 1) if LEAST <= probe.at(n, m)[0] <= top]
        window[n] = inside or [min(range(MIN_MOVES, MAX_MOVES + 1),
                                   key=lambda m: max(LEAST - probe.at(n, m)[0], probe.at(n, m)[0] - top, 0))]
        limits[n] = min(window[n], key=lambda m: abs(m - limits[n]))

    def gap_z(b):
        zs = []
        for n in (b - 1, b + 1):
            if n > count: continue
            _, eb, sb = probe.at(b, limits[b])
            _, en, sn = probe.at(n, limits[n])
            h = math.hypot(sb, sn)
            zs.append(min((en - eb - 0.05) / h, (en - eb) / h - 2))
        return min(zs)

    def score(first):
        lv = [n for n in range(first, min(first + BLOCK, count + 1))]
        rho = spearman(lv, [probe.at(n, limits[n])[1] for n in lv])
        # The ramp first (its figure is the hardest to hold on games never seen), then the breathers.
        return 200 * min(rho, 0.9) + sum(min(gap_z(b), 2.5) for b in lv if b % 5 == 0)

    for first in range(1, count + 1, BLOCK):
        for _ in range(4):
            changed = False
            for n in range(max(first, 10), min(first + BLOCK, count + 1)):
                best, top = limits[n], score(first)
                for m in window[n]:
                    limits[n] = m
                    if score(first) > top + 1e-9: best, top, changed = m, score(first), True
                limits[n] = best
            if not changed: break
    for n, m in limits.items():
        if n > 1: set_field(d, n, 'LIMIT', f'0/{m}')


def nudge(games, d, probe=None):
    # Played at their limits the games can come out a little off the probe's reading (a game it
    # read as won with its last move may still lose): a level outside its window by more than the
    # sampling error of 200 games moves a move, unless the probe says that overshoots the window.
    for n, gs in sorted(games.items()):
        if n < 10: continue
        win = summary([played(g) for g in gs])[0]
        top = BREATHER_MOST if n % 5 == 0 else MOST
        m = int(field(d, n, 'LIMIT').split('/')[1])
        step = 1 if win < LEAST - 0.03 else -1 if win > top + 0.03 else 0
        if not step or not MIN_MOVES <= m + step <= MAX_MOVES: continue
        if probe and n in probe.games:
            ahead = probe.at(n, m + step)[0]
            if (step > 0 and ahead > top + 0.05) or (step < 0 and ahead < LEAST - 0.05): continue
        set_field(d, n, 'LIMIT', f'0/{m + step}')
        print(f'level {n}: {win:.2f} won, {m} -> {m + step} moves')


def stars(games, d):
    # One star on almost every win, three on about the best fifth.
    def pct(v, p): return v[int(round(p * (len(v) - 1)))]
    def to50(v): return max(50, (v + 25) // 50 * 50)
    for n, gs in sorted(games.items()):
        wins = sorted(g['score'] for g in gs if g['won'])
        if not wins: continue
        one, three = to50(pct(wins, 0.05) * 9 // 10), to50(pct(wins, 0.8))
        two = to50((one + three) // 2)
        if two <= one: two = one + 50
        if three <= two: three = two + 50
        set_field(d, n, 'STARS', f'{one}/{two}/{three}')


def judge(games, trials=300):
    """How often 40 games drawn from the tuning games meet each claim: the odds on held-out seeds."""
    rnd = random.Random(3)
    count = max(games)
    fails = {}
    rho_ok = [0] * ((count + BLOCK - 1) // BLOCK)
    for _ in range(trials):
        e, s, w = {}, {}, {}
        for n, gs in games.items():
            sample = [played(rnd.choice(gs)) for _ in range(40)]
            w[n], e[n], s[n] = summary(sample)
        bad = set()
        for n in games:
            if n < 10 and w[n] < 1: bad.add(f'lost {n}')
            if n >= 10 and w[n] == 1: bad.add(f'never lost {n}')
            if w[n] < 0.3: bad.add(f'rarely won {n}')
            if n % 5 == 0:
                for m in (n - 1, n + 1):
                    if m in games and (e[m] - e[n] < 0.05 or e[m] - e[n] < 2 * math.hypot(s[m], s[n])):
                        bad.add(f'breather {n}')
        for b in range(len(rho_ok)):
            lv = [n for n in range(b * BLOCK + 1, (b + 1) * BLOCK + 1) if n in games]
            rho_ok[b] += spearman(lv, [e[n] for n in lv]) >= 0.7
        for f in bad: fails[f] = fails.get(f, 0) + 1
    for f, k in sorted(fails.items(), key=lambda x: -x[1]):
        if k / trials >= 0.05: print(f'{f}: fails {k / trials:.0%}')
    print('Spearman >= 0.7 per block:', ', '.join(f'{k / trials:.0%}' for k in rho_ok))


def main():
    a = sys.argv[1:]
    if a and a[-1].endswith('bubbles'): a = a[:-1]
    if a[0] == 'probe': play(a[1], int(a[2]), int(a[3]), a[4], PROBE)
    elif a[0] == 'play': play(a[1], int(a[2]), int(a[3]), a[4])
    elif a[0] == 'choose': choose(Probe(a[1]), a[2])
    else:
        games = {int(n): v for n, v in json.load(open(a[1])).items()}
        if a[0] == 'nudge': nudge(games, a[2], Probe(a[3]) if len(a) > 3 else None)
        elif a[0] == 'stars': stars(games, a[2])
        elif a[0] == 'judge': judge({n: [g for g in gs] for n, gs in games.items()})


if __name__ == '__main__':
    main()
