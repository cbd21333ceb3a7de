#!/usr/bin/env python3
"""The web page played in headless chromium, through its remote debugging protocol, as a phone
player would: the map shows, a tap on level 1 and Play open the level, a finger's shot fires and
the score rises, more such shots win it, a reload and a closed browser keep lives, stars and gems,
a life spent in a level stays spent over a reload, the canvas follows a
rotation and a desktop window, after the first visit the page plays offline, and leaving the game
shows the goodbye screen, whose button plays again. Prints what it measured (first map frame,
frames a second on the map, bytes moved) and exits 1 at the first failure.

usage: webSmoke.py [PAGE-FOLDER] [--screens DIR]    (the folder defaults to build-web/page)
--screens writes the map and level 1 at 390x844 and 1280x720 into DIR (web-*.png).
"""
import argparse
import functools
import http.server
import math
import os
import shutil
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import webServe  # noqa: E402

FIRST_MAP_LIMIT = 20  # seconds: past this the map never came; the figure itself is printed


class Failure(Exception):
    pass


FAILURE_PICTURE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                               'build-web', 'smoke-failure.png')
watched = []  # the browser in use, whose page is photographed on a failure


def check(condition, what):
    if not condition:
        try:
            watched[-1].screenshot(FAILURE_PICTURE)
            what += f' (the page: {FAILURE_PICTURE})'
        except (IndexError, cdp.ProtocolError, OSError):
            pass
        raise Failure(what)
    print(f'ok   {what}', flush=True)


def serve(folder):
    handler = functools.partial(webServe.Handler, directory=folder)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f'http://127.0.0.1:{server.server_address[1]}/'


def query(browser, request):
    return cdp.game_query(browser, request)


def wait_scene(browser, name, timeout=20):
    return browser.wait_for(
        "(window.Module && Module.gameWindow) ? JSON.parse(Module.ccall('bubbles_query', 'string', "
        f"['number', 'string'], [Module.gameWindow, 'scene'])).scene === '{name}' : false", timeout)


def wait_active(browser, path, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = query(browser, f'at {path}')
        if found and found.get('found') and found.get('active'):
            return found
        time.sleep(0.05)
    return None


def tap_object(browser, path, what):
    found = wait_active(browser, path)
    check(found is not None, f'{what} ({path}) is on the page')
    browser.tap(found['x'], found['y'])
    return found


def canvas_follows_window(browser):
    return browser.evaluate(
        "(() => { const c = document.getElementById('canvas'), r = c.getBoundingClientRect();"
        " const dpr = window.devicePixelRatio;"
        " return Math.abs(r.width - innerWidth) < 1 && Math.abs(r.height - innerHeight) < 1 &&"
        " Math.abs(c.width - innerWidth * dpr) <= 1 && Math.abs(c.height - innerHeight * dpr) <= 1; })()")


def frames_a_second(browser, seconds=3):
    return browser.evaluate(
        "new Promise((done) => { let n = 0, longest = 0, last = performance.now(); const start = last;"
        " function tick(t) { n++; longest = Math.max(longest, t - last); last = t;"
        f" if (t - start < {seconds * 1000}) requestAnimationFrame(tick);"
        " else done({fps: (n - 1) * 1000 / (t - start), longest: longest}); }"
        " requestAnimationFrame(tick); })")


def transferred(browser):
    return browser.evaluate(
        "performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation'))"
        ".reduce((sum, e) => sum + (e.transferSize || 0), 0)")


COLOURS = ('blue', 'green', 'red', 'violet', 'yellow')  # the bubbles' tags


def shoot(browser):
    """One finger shot as a plain player aims: the bubble in the cannon (the lowest bubble nearest
    the middle) at the lowest bubble of its colour on the board. False when there is none to aim at."""
    width, height = browser.width, browser.height
    bubbles = [(c, o) for c in COLOURS for o in query(browser, f'tagged {c}')['objects']]
    loaded = [b for b in bubbles if b[1]['y'] > height * 0.8]
    if not loaded:
        return False
    colour, cannon = min(loaded, key=lambda b: abs(b[1]['x'] - width / 2))
    board = [o for c, o in bubbles if c == colour and o['y'] < cannon['y'] - height * 0.15]
    if not board:
        return False
    target = max(board, key=lambda o: (o['y'], -abs(o['x'] - cannon['x'])))
    browser.touch(target['x'], target['y'], 'touchStart')
    time.sleep(0.1)
    browser.touch(target['x'], target['y'], 'touchEnd')
    return True


def score(browser):
    text = query(browser, 'at Scores').get('text') or '0'
    return int(text.replace(',', '') or 0)


def kept(browser):
    return {key: query(browser, f'int {key}')['value'] for key in ('Lifes', 'Gems', 'Level1Stars', 'OpenLevel')}


def leave(browser):
    """Escape on the map asks first; "Leave" then shows the goodbye screen, never a frozen page."""
    goodbye = "!document.getElementById('goodbye').hidden"
    for _ in range(2):  # the first Escape may only close a window open on the map
        browser.key('Escape', 'Escape', 27)
        found = wait_active(browser, 'PanelLeaveGame/Leave', 1.5)
        if found:
            break
    check(found is not None and not browser.evaluate(goodbye), 'Escape on the map asks "Leave the game?"')
    time.sleep(0.8)  # the question has come in
    browser.tap(found['x'], found['y'])
    return browser.wait_for(goodbye, 5)


def run(folder, screens):
    server, url = serve(folder)
    profile = tempfile.mkdtemp(prefix='bubbles-chromium-')
    try:
        with cdp.Browser(390, 844, scale=1, mobile=True, profile=profile) as browser:
            watched.append(browser)
            browser.navigate(url)
            check(wait_scene(browser, 'map', FIRST_MAP_LIMIT), 'the page loads and shows the map')
            first_map = browser.evaluate('performance.now()')
            level1 = wait_active(browser, 'Map/Level/1')
            check(level1 is not None and 0 < level1['x'] < 390 and 0 < level1['y'] < 844,
                  'level 1 is on the map, on screen')
            time.sleep(1)
            bytes_first_visit = transferred(browser)
            check(canvas_follows_window(browser), 'the canvas fills the phone-shaped window')
            audio_before = browser.evaluate("(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'")
            rate = frames_a_second(browser)
            if screens:
                browser.screenshot(os.path.join(screens, 'web-map-390x844.png'))

            tap_object(browser, 'Map/Level/1', 'level 1 on the map')
            check(wait_scene(browser, 'map') and wait_active(browser, 'MenuPlay/Play') is not None,
                  'a tap on level 1 opens its start window')
            lives_before = query(browser, 'int Lifes')['value']
            time.sleep(0.8)  # the window has come in
            tap_object(browser, 'MenuPlay/Play', 'Play')
            check(wait_scene(browser, 'game'), 'Play opens the level')
            audio_after = browser.evaluate("(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'")
            check(audio_after == 'running', f'sound runs after the first tap ({audio_before} before, {audio_after} after)')
            time.sleep(1.5)
            tutorial = query(browser, 'at Tutorial/Close')
            if tutorial and tutorial.get('found') and tutorial.get('active'):
                browser.tap(tutorial['x'], tutorial['y'])
                time.sleep(1)
            if screens:
                browser.screenshot(os.path.join(screens, 'web-level1-390x844.png'))
            check(score(browser) == 0, 'the level starts at a score of 0')
            lives_in_play = query(browser, 'int Lifes')['value']
            check(lives_in_play == lives_before - 1, f'the level took a life ({lives_before} -> {lives_in_play})')
            check(shoot(browser), 'a bubble is in the cannon')
            time.sleep(2.5)  # the shot lands, what it frees falls, the cannon loads
            first = score(browser)
            check(first > 0, f'a finger shot fires and the score rises (to {first})')
            for _ in range(13):
                if query(browser, 'int Level1Stars')['value'] > 0 or not shoot(browser):
                    break
                time.sleep(2.5)  # the shot lands, what it frees falls, the cannon loads
            check(browser.wait_for("JSON.parse(Module.ccall('bubbles_query', 'string', ['number', 'string'], "
                                   "[Module.gameWindow, 'int Level1Stars'])).value > 0", 10),
                  f'level 1 is won by finger shots, with stars (score {score(browser)})')
            # The win window counts its stars in before its buttons answer.
            for _ in range(4):
                time.sleep(1.5)
                tap_object(browser, 'MenuComplete/Continue', 'Continue on the win window')
                if wait_scene(browser, 'map', 5):
                    break
            check(wait_scene(browser, 'map'), 'Continue goes back to the map')
            time.sleep(1)
            check(browser.wait_for('Module.filesKept > 0', 10), 'the store is written to IndexedDB')
            before = kept(browser)
            time.sleep(0.5)
            browser.reload()
            check(wait_scene(browser, 'map', FIRST_MAP_LIMIT), 'the reloaded page opens on the map')
            after = kept(browser)
            check(after == before, f'a reload keeps lives, gems, stars and the open level ({after})')

            for width, height, mobile in ((844, 390, True), (1280, 720, False), (390, 844, True)):
                browser.resize(width, height, 1, mobile)
                time.sleep(0.5)
                field = query(browser, 'scene')
                check(canvas_follows_window(browser) and 0 < field['width'] <= width and field['height'] == height,
                      f'at {width}x{height} the canvas fills the window and the game draws for it ({field})')

            check(browser.wait_for('navigator.serviceWorker.controller !== null', 20),
                  'the service worker has taken the page')
            errors = browser.send('Page.getInstallabilityErrors')['installabilityErrors']
            check(not errors, f'the browser finds the page installable as an app ({errors or "no errors"})')
            browser.offline(True)
            browser.reload()
            check(wait_scene(browser, 'map', FIRST_MAP_LIMIT), 'offline, the page loads again and shows the map')
            tap_object(browser, 'Map/Level/1', 'level 1 on the map, offline')
            check(wait_active(browser, 'MenuPlay/Play') is not None, 'offline, level 1 opens its start window')
            time.sleep(0.8)
            lives_before = query(browser, 'int Lifes')['value']
            tap_object(browser, 'MenuPlay/Play', 'Play, offline')
            check(wait_scene(browser, 'game'), 'offline, Play opens the level')
            time.sleep(1)
            browser.reload()
            check(wait_scene(browser, 'map', FIRST_MAP_LIMIT), 'offline, a reload in the level opens the map')
            lives = query(browser, 'int Lifes')['value']
            check(lives == lives_before - 1, f'the life the level took stays spent after the reload ({lives_before} -> {lives})')
            before = kept(browser)
            browser.offline(False)

            check(leave(browser), 'leaving the game shows the goodbye screen')
            again = browser.evaluate("document.getElementById('again').getBoundingClientRect().toJSON()")
            browser.tap(again['x'] + again['width'] / 2, again['y'] + again['height'] / 2)
            check(wait_scene(browser, 'map', FIRST_MAP_LIMIT), '"Play again" opens the map again')

            print(f'first map frame {first_map / 1000:.2f} s after navigation; '
                  f'map at {rate["fps"]:.1f} frames a second (longest gap {rate["longest"]:.0f} ms); '
                  f'first visit moved {bytes_first_visit / 1e6:.2f} MB')
        with cdp.Browser(390, 844, scale=1, mobile=True, profile=profile) as browser:
            watched.append(browser)
            browser.navigate(url)
            check(wait_scene(browser, 'map', FIRST_MAP_LIMIT), 'the browser started again shows the map')
            after = kept(browser)
            check(after == before, f'a closed browser keeps lives, gems, stars and the open level ({after})')
        if screens:
            # A desktop window from the start, as a visitor on a computer opens it.
            with cdp.Browser(1280, 720, scale=1, mobile=False) as browser:
                watched.append(browser)
                browser.navigate(url)
                check(wait_scene(browser, 'map', FIRST_MAP_LIMIT), 'at 1280x720 the page shows the map')
                time.sleep(1.5)
                browser.screenshot(os.path.join(screens, 'web-map-1280x720.png'))
                found = wait_active(browser, 'Map/Level/1')
                browser.click(found['x'], found['y'])
                found = wait_active(browser, 'MenuPlay/Play')
                check(found is not None, 'a click on level 1 opens its start window')
                time.sleep(0.8)  # the window has come in
                found = wait_active(browser, 'MenuPlay/Play')
                browser.click(found['x'], found['y'])
                check(wait_scene(browser, 'game'), 'a click on Play opens the level')
                time.sleep(1.5)
                tutorial = query(browser, 'at Tutorial/Close')
                if tutorial and tutorial.get('found') and tutorial.get('active'):
                    browser.click(tutorial['x'], tutorial['y'])
                    time.sleep(1)
                browser.screenshot(os.path.join(screens, 'web-level1-1280x720.png'))
    finally:
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument('folder', nargs='?', default=os.path.join(root, 'build-web', 'page'))
    parser.add_argument('--screens')
    args = parser.parse_args()
    if args.screens:
        os.makedirs(args.screens, exist_ok=True)
    try:
        run(args.folder, args.screens)
    except (Failure, cdp.ProtocolError, OSError) as error:
        print(f'FAIL {error}', file=sys.stderr)
        return 1
    print('the web page passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
