#!/usr/bin/env python3
"""Measures the game beside the open-source peers installed here, in one run under a private Xvfb.

For each program: time from start to its first frame on screen, CPU (share of one core) of the
program and of the X server on its first screen left alone ("idle") and while played with scripted
input ("play"), screen changes per second while played, and peak memory (VmHWM). The programs take
turns in rounds (each round measures every program once), so load on the machine that comes and
goes falls on all of them alike; each figure is the median of the rounds, with its range. Then the
benchmark pairs of bench_floors as game-over-floor ratios, how level load, the sweep and an idle
frame grow with the rows of the board (bench_growth), and the bot's speed from bench_autoplay.
Writes the tables to docs/performance.md (or --out FILE) and prints them.

    bench/compare.py [--rounds N] [--seconds S] [--out FILE] [--no-install]

Peers (Debian packages frozen-bubble and xbubble) are installed with apt-get when missing and the
script runs as root, unless --no-install. Needs Xvfb and xdotool; builds build/ when it is missing.
"""
import argparse
import ctypes
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build")
GAME = os.path.join(BUILD, "src", "bubbles")
SCREEN = (1280, 1024)
TICK = os.sysconf("SC_CLK_TCK")
PEERS = {"frozen-bubble": "/usr/games/frozen-bubble", "xbubble": "/usr/games/xbubble"}

# ---- X screen grabs through Xlib, fast enough to see single frames ------------------------------


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


class Screen:
    def __init__(self, display):
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.d = self.x.XOpenDisplay(display.encode())
        if not self.d:
            raise RuntimeError("cannot open display " + display)
        self.root = self.x.XDefaultRootWindow(self.d)

    def grab(self):
        img = self.x.XGetImage(self.d, self.root, 0, 0, SCREEN[0], SCREEN[1], 0xFFFFFFFF, 2)
        data = ctypes.string_at(img.contents.data, img.contents.bytes_per_line * img.contents.height)
        self.x.XFree(img.contents.data)
        self.x.XFree(ctypes.cast(img, ctypes.c_void_p))
        return data


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def peak_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def xdo(display, *args):
    subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display), check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# ---- what "play" means for each program ----------------------------------------------------------

def play_game(display, seconds, geometry):
    """Aims across the board with the mouse held, lets go to shoot, again and again."""
    x0, y0, w, h = geometry
    end = time.monotonic() + seconds
    k = 0
    while time.monotonic() < end:
        xdo(display, "mousemove", str(x0 + w // 2), str(y0 + h * 2 // 3), "mousedown", "1")
        for i in range(8):
            xdo(display, "mousemove", str(x0 + w // 5 + (w * 3 // 5) * ((i + k) % 8) // 7), str(y0 + h // 2))
            time.sleep(0.05)
        xdo(display, "mouseup", "1")
        k += 3
        time.sleep(0.8)


def play_keys(start_keys, aim_keys, fire_key, again_key=None):
    """Peers play with the keyboard: leave the menu, then turn the cannon and fire. `again_key`,
    pressed after every few shots, starts the next stage when one has ended."""
    def play(display, seconds, geometry):
        x0, y0, w, h = geometry
        xdo(display, "mousemove", str(x0 + w // 2), str(y0 + h // 2))
        for key in start_keys:
            xdo(display, "key", key)
            time.sleep(0.7)
        end = time.monotonic() + seconds
        i = 0
        while time.monotonic() < end:
            key = aim_keys[i % len(aim_keys)]
            xdo(display, "keydown", key)
            time.sleep(0.3)
            xdo(display, "keyup", key)
            xdo(display, "key", fire_key)
            time.sleep(0.5)
            i += 1
            if again_key and i % 6 == 0:
                xdo(display, "key", again_key)
    return play


# ---- one program, one run ------------------------------------------------------------------------

def window_of(display, pid):
    """The program's main window (the first visible one wider than 100 pixels): its id and geometry."""
    env = dict(os.environ, DISPLAY=display)
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                         capture_output=True, text=True).stdout.split()
    for wid in out:
        g = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], env=env, capture_output=True,
                           text=True).stdout
        v = dict(line.split("=", 1) for line in g.split() if "=" in line)
        if int(v.get("WIDTH", 0)) > 100:
            return wid, (int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"]))
    return None, (0, 0, SCREEN[0], SCREEN[1])


def focus(display, pid):
    """Gives the program's window the keyboard focus, as a window manager would on a click (there
    is none on the private display), and returns its geometry."""
    wid, geometry = window_of(display, pid)
    if wid:
        xdo(display, "windowfocus", "--sync", wid)
    return geometry


# The user's cache folder, one for the whole run: the game keeps there what it paints and
# synthesizes at its first start, as a player's machine keeps it from one start to the next.
CACHE = tempfile.mkdtemp(prefix="compare-cache-")


def start(display, command, workdir):
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", HOME=workdir,
               XDG_DATA_HOME=os.path.join(workdir, "data"), XDG_CACHE_HOME=CACHE)
    return subprocess.Popen(command, env=env, cwd=workdir, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def cpu_share(pid, xpid, seconds, during=None):
    """CPU of the process and of the X server over `seconds`, in % of one core, while `during` runs."""
    c0, x0, t0 = cpu_seconds(pid), cpu_seconds(xpid), time.monotonic()
    if during:
        during()
    else:
        time.sleep(seconds)
    t = time.monotonic() - t0
    return 100 * (cpu_seconds(pid) - c0) / t, 100 * (cpu_seconds(xpid) - x0) / t


def count_changes(display, during):
    """Screen changes per second while `during` runs, the screen grabbed as fast as it can be."""
    changes = [0]
    stop = threading.Event()

    def watch():
        watcher = Screen(display)
        last = watcher.grab()
        while not stop.is_set():
            now = watcher.grab()
            if now != last:
                changes[0] += 1
                last = now
    thread = threading.Thread(target=watch)
    t0 = time.monotonic()
    thread.start()
    during()
    stop.set()
    thread.join()
    return changes[0] / (time.monotonic() - t0)


def measure(display, xpid, command, play, seconds, workdir, play_commands=None):
    """One run of a program: its start and first screen left alone, then play. With
    `play_commands` the play is of a second process, started with the last of them; the others
    (callables given the work folder) are called before the first start. The second process's own
    screen left alone is measured first."""
    screen = Screen(display)
    blank = screen.grab()
    started = time.monotonic()
    if play_commands:
        for prepare in play_commands[:-1]:
            prepare(workdir)
    proc = start(display, command, workdir)
    first = None
    while time.monotonic() - started < 30 and proc.poll() is None:
        if screen.grab() != blank:
            first = time.monotonic() - started
            break
        time.sleep(0.002)
    result = {"first": first}
    try:
        time.sleep(3)  # past its start: the first screen, left alone
        focus(display, proc.pid)
        xdo(display, "mousemove", str(SCREEN[0] - 1), str(SCREEN[1] - 1))  # out of the way
        result["idle"], result["idleX"] = cpu_share(proc.pid, xpid, seconds)
        peak = 0
        if play_commands:
            peak = peak_mib(proc.pid)
            proc.kill()
            proc.wait()
            proc = start(display, play_commands[-1], workdir)
            time.sleep(3)
            focus(display, proc.pid)
            xdo(display, "mousemove", str(SCREEN[0] - 1), str(SCREEN[1] - 1))
            result["screen"], result["screenX"] = cpu_share(proc.pid, xpid, seconds)
            result["screenFps"] = count_changes(display, lambda: time.sleep(seconds))
        geometry = focus(display, proc.pid)
        # Play: first alone, for the CPU figures; then once more while the screen is watched for
        # changes, whose grabs cost the X server far more than any of the programs.
        result["play"], result["playX"] = cpu_share(proc.pid, xpid, seconds, lambda: play(display, seconds, geometry))
        result["fps"] = count_changes(display, lambda: play(display, seconds, geometry))
        result["peak"] = max(peak, peak_mib(proc.pid))
    finally:
        proc.kill()
        proc.wait()
    return result


def start_xvfb(display):
    x = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-br", "-nolisten", "tcp"],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        try:
            Screen(display)
            return x
        except RuntimeError:
            time.sleep(0.02)
    x.kill()
    raise RuntimeError("Xvfb did not start on " + display)


def first_map_frame(display):
    """bench/firstMapFrame.sh on the private display: (empty window, map, map on a new store) first
    frames in ms."""
    out = subprocess.run([os.path.join(ROOT, "bench", "firstMapFrame.sh")],
                         env=dict(os.environ, DISPLAY=display, XDG_CACHE_HOME=CACHE),
                         capture_output=True, text=True, check=True).stdout
    figures = {line.split(":")[0].strip(): int(line.split(":")[1].split()[0]) for line in out.splitlines() if ":" in line}
    return figures["empty window first frame"], figures["map first frame"], figures["map on a new store"]


def free_display():
    for n in range(140, 240):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return f":{n}"
    raise RuntimeError("no free display number")


# ---- benchmarks -------------------------------------------------------------------------------

def run_bench(name, *args):
    out = subprocess.run([os.path.join(BUILD, "bench", name), "--benchmark_format=json", *args],
                         capture_output=True, text=True, env=dict(os.environ, DISPLAY=""))
    return {b["name"]: b for b in json.loads(out.stdout)["benchmarks"]}


def floors():
    runs = run_bench("bench_floors", "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true")
    t = {k.replace("_median", "").split("/")[0]: v["cpu_time"] for k, v in runs.items() if k.endswith("_median")}
    return [("sweep, board unchanged (whole board hanging, 770 cells)", "SweepGame", t["SweepGame"], t["SweepFloor"]),
            ("sweep after a shot that pops (the first after the move)", "SweepAfterAShot", t["SweepAfterAShotGame"],
             t["SweepAfterAShotFloor"]),
            ("sweep after the board scrolled", "SweepAfterAScroll", t["SweepAfterAScrollGame"],
             t["SweepAfterAScrollFloor"]),
            ("aim (landing cell at an angle, full board)", "AimGame", t["AimGame"], t["AimFloor"])]


# The board-size growth: the exponent of the cost from 35 to 70 rows is log2 of the ratio, and a
# cost that grows linearly doubles. Timing noise on a shared machine moves a ratio by a tenth or so.
GROWTH_ROWS = (35, 70)
LINEAR_RATIO = 2.2


def growth():
    runs = run_bench("bench_growth", "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true")
    out = []
    for name, what in (("LevelLoad", "level load"), ("Sweep", "sweep"), ("IdleFrame", "idle frame")):
        t = [runs[f"{name}/{rows}_median"] for rows in GROWTH_ROWS]
        out.append((what, t[0]["cpu_time"], t[1]["cpu_time"], t[0]["time_unit"]))
    return out


def growth_lines(costs):
    lines = ["", "## How the cost grows with the rows (bench_growth, median of 3)", "",
             f"Full boards of {GROWTH_ROWS[0]} and {GROWTH_ROWS[1]} rows, CPU time of one loading of the level (the",
             "scene, the board read and placed, the frames until its cells are bound), one sweep of what still",
             f"hangs, one frame of the board left alone. Linear growth doubles the cost; a ratio up to {LINEAR_RATIO:g}",
             "counts as linear, for the timing noise of a shared machine.", "",
             f"| cost | {GROWTH_ROWS[0]} rows | {GROWTH_ROWS[1]} rows | {GROWTH_ROWS[1]} / {GROWTH_ROWS[0]} |",
             "|---|---:|---:|---:|"]
    for what, small, large, unit in costs:
        lines.append(f"| {what} | {small:.1f} {unit} | {large:.1f} {unit} | {large / small:.2f} |")
    return lines


def growth_target(costs):
    ratios = ", ".join(f"{what} {large / small:.2f}" for what, small, large, _ in costs)
    linear = all(large / small <= LINEAR_RATIO for _, small, large, _ in costs)
    return (f"- level load, sweep and idle frame at most linear up to {GROWTH_ROWS[1]} rows: {ratios} "
            f"({'met' if linear else 'not met'})")


def bot_speed():
    runs = run_bench("bench_autoplay")
    return {k: v.get("realTimeFactor", 0) for k, v in runs.items()}


# ---- the whole run ------------------------------------------------------------------------------

def install_peers(allowed):
    missing = [p for p, path in PEERS.items() if not os.path.exists(path)]
    if missing and allowed and os.geteuid() == 0:
        subprocess.run(["apt-get", "install", "-y", "--no-install-recommends", *missing],
                       env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"), check=False,
                       stdout=subprocess.DEVNULL)
    elif missing:
        print("not measured (install with: apt-get install " + " ".join(missing) + ")", file=sys.stderr)


KEYS = ("first", "idle", "idleX", "play", "playX", "playAll", "fps", "peak", "screen", "screenX", "screenFps")


def summary(runs):
    """Per figure: (median, lowest, highest) over the rounds, NaNs where a figure is missing."""
    out = {}
    for k in KEYS:
        vals = [r[k] for r in runs if r.get(k) is not None and r[k] == r[k]]
        out[k] = (statistics.median(vals), min(vals), max(vals)) if vals else (float("nan"),) * 3
    return out


def spread(v, spec="{:.1f}", unit=""):
    med, low, high = v
    if med != med:
        return "-"
    return f"{spec.format(med)}{unit} ({spec.format(low)}-{spec.format(high)})"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "performance.md"))
    ap.add_argument("--no-install", action="store_true")
    ap.add_argument("--no-opengl", action="store_true", help="leave out the game with --renderer opengl")
    args = ap.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: apt-get install xvfb xdotool")
    if not os.path.exists(GAME) or not os.path.exists(os.path.join(BUILD, "bench", "bench_floors")):
        subprocess.run([os.path.join(ROOT, "scripts", "build.sh"), "release"], check=True)
    install_peers(not args.no_install)

    # The game starts as a returning player's does, on the map, level 1 played once (a new player's
    # map points at level 1 with a bobbing arrow until the first touch, so it is never still); it is
    # played on level 1, whose first page of tips (a window over the board) a player has seen by then.
    def tips_seen(workdir):
        with open(os.path.join(workdir, "tips-seen.txt"), "w") as f:
            f.write('# bubbles save 1\nint "Tutorial1" 1\nint "Level1Stars" 2\n')
        subprocess.run([GAME, "--import-save", "tips-seen.txt", "--store", "store.db"], cwd=workdir, check=True,
                       stdout=subprocess.DEVNULL)
    programs = []
    variants = [("bubbles", [])] + ([] if args.no_opengl else [("bubbles --renderer opengl", ["--renderer", "opengl"])])
    for name, extra in variants:
        plain = [GAME, "--no-sound", "--store", "store.db", *extra]
        programs.append((name, plain, play_game,
                         [tips_seen, plain[:1] + ["--level", "1"] + plain[1:]]))
    if os.path.exists(PEERS["frozen-bubble"]):
        programs.append(("frozen-bubble", [PEERS["frozen-bubble"], "--no-sound", "--no-fullscreen"],
                         play_keys(["Return", "Return"], ["Left", "Right", "Right", "Left"], "Up"), None))
    if os.path.exists(PEERS["xbubble"]):
        # The menu's first entry (one player), the handicap screen, then space starts the stage.
        programs.append(("xbubble", [PEERS["xbubble"]],
                         play_keys(["Return", "Return", "space"], ["Left", "Right", "Right", "Left"], "Up", "space"),
                         None))

    display = free_display()
    xvfb = start_xvfb(display)
    runs = {name: [] for name, *_ in programs}
    frames = []
    try:
        # A player's first start fills the cache folder; what is measured are the starts after it.
        with tempfile.TemporaryDirectory(prefix="compare-") as work:
            for command in ([GAME, "--no-sound", "--store", "store.db"], [GAME, "--store", "store.db"],
                            [GAME, "--no-sound", "--store", "store.db", "--level", "1"]):
                proc = start(display, command, work)
                time.sleep(4)
                proc.kill()
                proc.wait()
        for round_ in range(args.rounds):
            for name, command, play, play_commands in programs:
                with tempfile.TemporaryDirectory(prefix="compare-") as work:
                    r = measure(display, xvfb.pid, command, play, args.seconds, work, play_commands)
                r["playAll"] = r["play"] + r["playX"]
                runs[name].append(r)
                print(f"round {round_ + 1} {name}", {k: round(v, 2) for k, v in r.items() if v is not None},
                      file=sys.stderr)
            frames.append(first_map_frame(display))
    finally:
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(CACHE, ignore_errors=True)
    rows = [(name, summary(runs[name])) for name, *_ in programs]
    empty_ms = statistics.median(e for e, _, _ in frames)
    map_ms = statistics.median(m for _, m, _ in frames)
    new_ms = statistics.median(n for _, _, n in frames)
    frame_ratio = statistics.median(m / e for e, m, _ in frames if e > 0)
    pairs = floors()
    costs = growth()
    bot = bot_speed()

    cpu = open("/proc/cpuinfo").read().split("model name")[1].split(":")[1].split("\n")[0].strip()
    load = os.getloadavg()[0]
    lines = [
        "# Performance",
        "",
        "Written by `bench/compare.py` (do not edit by hand): every program measured in one run on a",
        f"private Xvfb of {SCREEN[0]}x{SCREEN[1]}, in {args.rounds} rounds in which the programs take turns, "
        f"{args.seconds:g} s for each figure;",
        "each figure is the median of the rounds, the lowest and highest in brackets.",
        f"Machine: {os.cpu_count()} cores, {cpu}; load average {load:.1f} when the run ended (the machine is",
        "shared: other work inflates the times, so compare the programs within the run).",
        "",
        "- first frame: from the start of the process to the first change of the screen; the game's starts",
        "  are those after a first one, which left its pictures and sounds in the user's cache folder",
        "- idle: the first screen of a plain start left alone (the game's: the level map of a player who",
        "  has played level 1 once; a new player's map points at level 1 until the first touch); play: scripted",
        "  input (the game: level 1, its page of tips seen, aimed at with the mouse held across the board",
        "  and shot; the peers: keys to leave the menu and start a stage, turn and fire); each window is",
        "  given the keyboard focus",
        "- CPU in % of one core, of the process (all its threads) and of the X server beside it",
        "- screen changes per second in a second round of play, counted by grabbing the screen as fast as",
        "  it can (those grabs would swamp the X figures, so the CPU is taken in the first round), and",
        "  peak resident memory (VmHWM)",
        "",
        "| program | first frame | idle CPU | idle X | play CPU | play X | play + X | screen changes/s | peak memory |",
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for name, m in rows:
        first = tuple(v * 1000 for v in m["first"])
        lines.append(f"| {name} | {spread(first, '{:.0f}', ' ms')} | {spread(m['idle'], '{:.2f}')}% | "
                     f"{spread(m['idleX'], '{:.2f}')}% | {spread(m['play'])}% | {spread(m['playX'])}% | "
                     f"{spread(m['playAll'])}% | {spread(m['fps'], '{:.0f}')} | {spread(m['peak'], '{:.0f}', ' MiB')} |")
    shown = [(name, m) for name, m in rows if m["screen"][0] == m["screen"][0]]
    if shown:
        lines += ["", "## The game's play screen left alone", "",
                  "Level 1 before the first shot, in the same runs, with no input: the ladybugs still fly to",
                  "their perches and from their seventh second wander the field, their wings beating 25 times",
                  "a second. Each change of the picture is drawn, and only the part it covers.", "",
                  "| program | CPU | X | screen changes/s |", "|---|---:|---:|---:|"]
        for name, m in shown:
            lines.append(f"| {name} | {spread(m['screen'], '{:.2f}')}% | {spread(m['screenX'], '{:.2f}')}% | "
                         f"{spread(m['screenFps'], '{:.0f}')} |")
    lines += ["", f"## The level map's first frame (bench/firstMapFrame.sh, median of 5 starts, once a round)", "",
              "From just before the program starts to its first presented frame: an empty SDL window's, and",
              "the map's as a returning player's plain start reaches it (the store and the cache folder's",
              "art as a first start left them, the sounds, the sound device, the map scene); then the very",
              "first start's, whose store file is made on the way (its writes wait for the disk).", "",
              "| start | first frame |", "|---|---:|",
              f"| empty SDL window | {spread((empty_ms, min(f[0] for f in frames), max(f[0] for f in frames)), '{:.0f}', ' ms')} |",
              f"| level map | {spread((map_ms, min(f[1] for f in frames), max(f[1] for f in frames)), '{:.0f}', ' ms')} |",
              f"| level map, store made on the way | {spread((new_ms, min(f[2] for f in frames), max(f[2] for f in frames)), '{:.0f}', ' ms')} |",
              f"| map / empty (median of the rounds' ratios) | {frame_ratio:.2f} |"]
    lines += ["", "## Board searches beside their floors (bench_floors, median of 3)", "",
              "Each pair times the game's search and the least work that answers the same question over the",
              "same cells (a flat breadth-first search; one ray marched through a flat grid). The sweeps after",
              "a move are the first ones after a real shot on a full board of 70 rows, as play meets them.", "",
              "| search | game | floor | game / floor |", "|---|---:|---:|---:|"]
    for name, _, game_t, floor_t in pairs:
        lines.append(f"| {name} | {game_t:.1f} us | {floor_t:.2f} us | {game_t / floor_t:.1f}x |")
    lines += growth_lines(costs)
    lines += ["", "## The bot (bench_autoplay: game time per second of CPU of the thread that plays, one core)", "",
              "| level | times real time |", "|---|---:|"]
    for name, factor in bot.items():
        lines.append(f"| {name.split('/')[1] if '/' in name else name} | {factor:.0f}x |")
    game = dict(rows).get("bubbles")
    xb = dict(rows).get("xbubble")
    lines += ["", "## Targets", ""]

    def verdict(ok):
        return "met" if ok else "not met"
    if game:
        idle, idle_x = game["idle"][0], game["idleX"][0]
        lines.append(f"- idle at most 0.3% of a core, X 0: {idle:.2f}%, X {idle_x:.2f}% "
                     f"({verdict(idle <= 0.3 and idle_x < 0.05)})")
        if xb:
            ours, theirs = game["playAll"][0], xb["playAll"][0]
            lines.append(f"- play (process + X) at most xbubble's, played in the same rounds: {ours:.1f}% against "
                         f"{theirs:.1f}% ({verdict(ours <= theirs)})")
        lines.append(f"- peak memory in play at most 40 MiB: {game['peak'][0]:.0f} MiB, highest "
                     f"{game['peak'][2]:.0f} MiB ({verdict(game['peak'][0] <= 40)})")
    lines.append(f"- first map frame within 1.5 times an empty SDL window's: {map_ms:.0f} ms against "
                 f"{empty_ms:.0f} ms, {frame_ratio:.2f} times ({verdict(frame_ratio <= 1.5)})")
    for name, key, game_t, floor_t in pairs:
        r = game_t / floor_t
        if key.startswith("SweepAfter"):
            lines.append(f"- {name} within 10 times its floor: {r:.1f}x ({verdict(r <= 10)})")
    lines.append(growth_target(costs))
    if bot:
        low = min(bot.values())
        slowest = min(bot, key=bot.get)
        lines.append(f"- bot at least 1000 times real time on its slowest level: level "
                     f"{slowest.split('/')[1] if '/' in slowest else slowest}, {low:.0f}x ({verdict(low >= 1000)})")
    text = "\n".join(lines) + "\n"
    with open(args.out, "w") as f:
        f.write(text)
    print(text)


if __name__ == "__main__":
    main()
