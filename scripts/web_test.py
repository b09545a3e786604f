#!/usr/bin/env python3
"""The browser build played in Debian's headless Chromium, as a person would.

Serves the built folder on 127.0.0.1, opens it in a fresh browser profile and
drives it over the DevTools protocol (scripts/cdp.py): the loading screen, the
main menu, the chapter list and the level list, level 1 played to its won
dialog with synthetic touches and mouse drags (a second finger put down in the
middle of one drag must change nothing), Next, level 2 up; then a reload must
show level 1 won and level 2 open. Screens are compared with the desktop's
off-screen pictures of the same states (velmora --screenshot, velmora-sim
--screenshot). Then a save the browser refuses must be logged, kept and
written once the browser takes it again, and ?bridge=simulated must bring the
simulated Java side. Ends with a line "web: N passed, M failed".
"""
import argparse
import functools
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import desktop_play as play  # noqa: E402

W, H = play.DESIGN_W, play.DESIGN_H


def log(msg):
    print("web_test: " + msg, flush=True)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


def serve(folder):
    """A static file server for folder on an unused loopback port; (server, base address)."""
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


class PageScreen(play.FitScreen):
    """The page's canvas as desktop_play's screen: pictures and fingers in design units."""

    def __init__(self, browser):
        play.FitScreen.__init__(self, browser.width, browser.height)
        self.b = browser

    def capture(self):
        with tempfile.NamedTemporaryFile(suffix=".png") as f:
            f.write(self.b.screenshot_png())
            f.flush()
            return play.read_png(f.name)

    def tap(self, x, y):
        px, py = self.pixel(x, y)
        self.b.mouse("mouseMoved", px, py, buttons=0)
        self.b.mouse("mousePressed", px, py)
        time.sleep(0.08)
        self.b.mouse("mouseReleased", px, py, buttons=0)

    def path(self, points):
        """Window pixels along the points, four steps between each two."""
        out = [self.pixel(*points[0])]
        for p in points[1:]:
            tx, ty = self.pixel(*p)
            lx, ly = out[-1]
            out += [(lx + (tx - lx) * k // 4, ly + (ty - ly) * k // 4) for k in range(1, 5)]
        return out

    def drag(self, points):
        """The mouse as the finger."""
        steps = self.path(points)
        self.b.mouse("mouseMoved", *steps[0], buttons=0)
        self.b.mouse("mousePressed", *steps[0])
        for p in steps[1:]:
            time.sleep(0.02)
            self.b.mouse("mouseMoved", *p)
        self.b.mouse("mouseReleased", *steps[-1], buttons=0)

    def touch_drag(self, points, second=None):
        """A finger on the touch screen; second: a point where another finger goes down half-way and stays."""
        steps = self.path(points)
        self.b.touch("touchStart", [steps[0] + (0,)])
        other = []
        for k, p in enumerate(steps[1:], 1):
            time.sleep(0.02)
            if second and k == len(steps) // 2:
                other = [self.pixel(*second) + (1,)]
                self.b.touch("touchStart", [p + (0,)] + other)
            self.b.touch("touchMove", [p + (0,)] + other)
        self.b.touch("touchEnd", other)
        if other:
            time.sleep(0.05)
            self.b.touch("touchEnd", [])


# --- comparing with the desktop's pictures ------------------------------------


def difference(a, b):
    """(mean absolute difference per channel, share of pixels off by more than 40 in a channel)."""
    if (a.width, a.height) != (b.width, b.height):
        return 255.0, 1.0
    total, off = 0, 0
    ra, rb = a.rgb, b.rgb
    for i in range(0, len(ra), 3):
        d = max(abs(ra[i] - rb[i]), abs(ra[i + 1] - rb[i + 1]), abs(ra[i + 2] - rb[i + 2]))
        total += abs(ra[i] - rb[i]) + abs(ra[i + 1] - rb[i + 1]) + abs(ra[i + 2] - rb[i + 2])
        if d > 40:
            off += 1
    n = a.width * a.height
    return total / (3.0 * n), off / float(n)


class Run:
    def __init__(self, args):
        self.a = args
        self.passed, self.failed = [], []
        self.work = tempfile.mkdtemp(prefix="velmora-web-test-")
        self.shots = args.shots

    def check(self, name, ok, detail=""):
        (self.passed if ok else self.failed).append(name)
        log("%s: %s%s" % ("ok" if ok else "FAILED", name, (" (" + detail + ")") if detail else ""))
        return ok

    def keep(self, picture, name):
        if self.shots:
            picture.save_png(os.path.join(self.shots, name + ".png"))

    def desktop_picture(self, name, args):
        path = os.path.join(self.work, name + ".png")
        subprocess.run(args + ["--screenshot", path], check=True, capture_output=True)
        return play.read_png(path)

    def compare(self, name, page_picture, desktop_picture, mean_limit, off_limit, why=""):
        mean, off = difference(page_picture, desktop_picture)
        self.keep(page_picture, name + "-page")
        self.keep(desktop_picture, name + "-desktop")
        detail = "mean difference %.2f, %.2f%% of pixels off%s" % (mean, off * 100, ("; " + why) if why else "")
        return self.check("%s looks as on the desktop" % name, mean <= mean_limit and off <= off_limit, detail)


def page_log(b):
    return b.evaluate("window.velmora ? window.velmora.log : []") or []


def stored(b, key):
    return b.evaluate("Module._velmora_web_store_value ? Module.ccall('velmora_web_store_value', 'number', "
                      "['string', 'number'], [%r, -1]) : null" % key)


def open_page(b, url=None):
    """Navigates (or reloads, without url) and waits until the new page's program runs."""
    b.evaluate("window.__velmoraLeft = 1")
    if url:
        b.navigate(url)
    else:
        b.reload()
    return b.wait_for("!window.__velmoraLeft && window.velmora && window.velmora.started", 30)


def frames_in(b, seconds):
    """Frames the page draws in the next seconds."""
    n = b.evaluate("window.velmora.frames.length")
    time.sleep(seconds)
    return b.evaluate("window.velmora.frames.length") - n


def wait_screen(b, part, seconds):
    return b.wait_for("window.velmora && window.velmora.screen.indexOf(%r) >= 0" % part, seconds)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--site", required=True, help="the built folder (scripts/web.sh --build)")
    ap.add_argument("--sim", required=True, help="velmora-sim of a desktop build")
    ap.add_argument("--desktop", required=True, help="velmora of a desktop build")
    ap.add_argument("--shots", help="a folder for the pictures compared")
    a = ap.parse_args()
    if a.shots:
        os.makedirs(a.shots, exist_ok=True)
    run = Run(a)
    server, base = serve(a.site)
    b = cdp.Browser(W, H)
    try:
        play_through(run, b, base)
    except (SystemExit, cdp.ProtocolError, AssertionError) as e:
        run.check("the play went on to its end", False, str(e))
        lines = page_log(b)
        if a.shots:
            with open(os.path.join(a.shots, "page-log.txt"), "w") as f:
                f.write("\n".join(lines) + "\n")
        for line in lines[-30:]:
            log("page: " + line)
    finally:
        b.close()
        server.shutdown()
    print("web: %d passed, %d failed" % (len(run.passed), len(run.failed)), flush=True)
    return 1 if run.failed else 0


def play_through(run, b, base):
    screen = PageScreen(b)
    desktop = [run.a.desktop, "--size", "%dx%d" % (W, H), "--data-dir", run.work]
    sim = [run.a.sim, "--launch", "--seed", "1"]

    # Loading screen, then the main menu.
    b.navigate(base)
    run.check("the loading screen comes up", wait_screen(b, "LOADSCENE", 20))
    # The loading bar has moved on by some amount that depends on the
    # machine's speed, so this picture gets more room than the others.
    run.compare("loading screen", screen.capture(), run.desktop_picture("loading", desktop + ["--after", "0.5"]),
                2, 0.01, "the loading bar's progress differs")
    run.check("the main menu comes up", wait_screen(b, "Menu_Scene", 20))
    time.sleep(1.0)
    run.compare("main menu", screen.capture(), run.desktop_picture("menu", desktop + ["--after", "3"]), 1, 0.005)

    # The chapter list, then chapter 1's level list.
    screen.tap(240, 296)  # btPlay
    run.check("Play opens the chapter list", wait_screen(b, "LevelBigScrollScene", 10))
    time.sleep(1.5)
    run.compare("chapter list", screen.capture(),
                run.desktop_picture("chapters", sim + ["--advance", "2", "--press", "btPlay", "--advance", "2"]),
                1, 0.005)
    screen.tap(240, 585)  # chapter 1
    run.check("chapter 1 opens its level list", wait_screen(b, "LevelScene", 10))
    time.sleep(1.5)
    before = screen.capture()
    run.compare("level list", before,
                run.desktop_picture("levels", sim + ["--advance", "2", "--press", "btPlay", "--advance", "2",
                                                     "--tap", "240,585", "--advance", "2"]), 1, 0.005)
    screen.tap(75, 580)  # level 1
    run.check("level 1 opens", wait_screen(b, "GAMESCENE", 10))

    # Level 1, to its won dialog: touches for the tutorial (a second finger
    # comes down in the first one and must be ignored), mouse and touch in
    # turn after that.
    def drag(points, step):
        if step == 0:
            screen.touch_drag(points, second=(240, 120))
        elif step % 2:
            screen.touch_drag(points)
        else:
            screen.drag(points)

    def shot(name):
        run.keep(screen.capture(), "play-" + name)

    play.play_level_one(screen, run.a.sim, lambda: any("you win!!" in line for line in page_log(b)),
                        lambda key: stored(b, key), shot, drag=drag)
    run.check("level 1 is won with touches and the mouse, Next brings level 2", True)
    time.sleep(1.0)
    still = frames_in(b, 1.0)
    run.check("a still screen (level 2's help picture) is not drawn again", still == 0, "%d frames in 1 s" % still)

    stars = stored(b, "VelmoraXing001Current")

    # The save survives a reload.
    b.wait_for("window.velmora.store.saves > 0 && !window.velmora.store.pending", 10)
    open_page(b)
    run.check("the reloaded page comes back to the menu", wait_screen(b, "Menu_Scene", 20))

    # Hidden, the page is in the background: nothing is stepped or drawn;
    # shown again, it draws again. The resting menu draws only while its
    # Play button wobbles (every 2 s), so each window spans a wobble.
    b.evaluate("""window.__setHidden = (hidden) => {
        Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});
        Object.defineProperty(document, 'visibilityState', {value: hidden ? 'hidden' : 'visible', configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
    }""")
    moving = frames_in(b, 2.5)
    b.evaluate("window.__setHidden(true)")
    time.sleep(0.2)
    hidden = frames_in(b, 2.5)
    b.evaluate("window.__setHidden(false)")
    shown = frames_in(b, 2.5)
    run.check("a hidden page draws nothing and draws again when shown", moving > 0 and hidden == 0 and shown > 0,
              "frames in 2.5 s: %d before, %d hidden, %d shown again" % (moving, hidden, shown))

    after = {k: stored(b, k) for k in ("VelmoraXing001Current", "VelmoraXing002Current", "VelmoraCurrentLevel")}
    run.check("after a reload level 1 is won and level 2 open",
              after["VelmoraXing001Current"] == stars and stars > 0 and after["VelmoraXing002Current"] == 0 and
              after["VelmoraCurrentLevel"] == 2, str(after))
    time.sleep(1.0)
    screen.tap(240, 296)
    wait_screen(b, "LevelBigScrollScene", 10)
    time.sleep(1.5)
    screen.tap(240, 585)
    wait_screen(b, "LevelScene", 10)
    time.sleep(1.5)
    now = screen.capture()
    run.keep(now, "levels-after-reload")
    level2 = screen.pixel(185, 580)
    moved = play.distance(before.patch(*level2, 6), now.patch(*level2, 6))
    run.check("the level list shows level 2 open after the reload", moved > 30, "colour moved by %.0f" % moved)

    # The back key: Escape from the level list, the browser's back from the chapter list.
    b.key("Escape", "Escape", 27)
    run.check("Escape is the back key (level list to chapter list)", wait_screen(b, "LevelBigScrollScene", 10))
    time.sleep(1.0)
    b.evaluate("history.back()")
    run.check("the browser's back is the back key (chapter list to menu)", wait_screen(b, "Menu_Scene", 10))
    time.sleep(0.5)
    b.evaluate("history.back()")
    time.sleep(0.5)
    run.check("the page stays after the browser's back on the menu",
              b.evaluate("location.href") == base and wait_screen(b, "Menu_Scene", 1))
    time.sleep(1.0)

    # A save the browser refuses: logged, kept, written when it can be.
    music = stored(b, "VelmoraSound")
    b.evaluate("""(() => {
        window.__put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function () { throw new DOMException('full', 'QuotaExceededError'); };
    })()""")
    screen.tap(292.8, 74)  # the music button (its setting is stored as "VelmoraSound")
    refused = b.wait_for("window.velmora.log.some(l => l.indexOf('store: the browser refused to keep the save "
                         "(QuotaExceededError)') === 0)", 10)
    run.check("a refused save is logged", refused)
    held = stored(b, "VelmoraSound")
    pending = b.evaluate("window.velmora.store.pending")
    run.check("the refused save stays in the page", held != music and pending,
              "VelmoraSound %s -> %s, waiting to be kept: %s" % (music, held, pending))
    b.evaluate("IDBObjectStore.prototype.put = window.__put")
    kept = b.wait_for("window.velmora.log.some(l => l === 'store: the save is kept again')", 10)
    run.check("the refused save is written once the browser takes it", kept)
    changed = stored(b, "VelmoraSound")
    open_page(b)
    wait_screen(b, "Menu_Scene", 20)
    run.check("the once refused save survives a reload", stored(b, "VelmoraSound") == changed != music,
              "VelmoraSound %s -> %s" % (music, stored(b, "VelmoraSound")))

    # The page's Java side: window.VelmoraBridge is asked by method name with
    # numbers for arguments; what it answers is what the game sees. A recorder
    # stands between them and answers for the site where it is told to.
    recorder = """(() => {
        let real;
        window.__bridgeCalls = [];
        window.__bridgeAnswers = %s;
        Object.defineProperty(window, 'VelmoraBridge', {configurable: true, get: () => real, set: (v) => {
            real = new Proxy(v, {get: (t, name) => (...args) => {
                const r = name in window.__bridgeAnswers ? window.__bridgeAnswers[name]
                        : typeof t[name] === 'function' ? t[name](...args) : undefined;
                window.__bridgeCalls.push([name, args, r]);
                return r;
            }});
        }});
    })()"""
    calls = "window.__bridgeCalls.filter(c => c[0] === %r)"
    for answers, shown in (("{}", False), ("{hasIcon: 1}", True)):
        script = b.add_script(recorder % answers)
        open_page(b, base)
        wait_screen(b, "Menu_Scene", 20)
        time.sleep(0.5)
        b.remove_script(script)
        asked = b.evaluate(calls % "hasIcon")
        icon = b.evaluate(calls % "on_ShowIcon")
        ok = bool(asked) and all(c[2] == (1 if shown else 0) for c in asked) and bool(icon) == shown
        if shown:
            # Where the menu puts the icon, in the numbers velmora-sim reports for it.
            ok = ok and len(icon[0][1]) == 4 and abs(icon[0][1][0] - 0.84) < 0.01 and abs(icon[0][1][1] - 0.6) < 0.01
        run.check("the page's Java side %s" % ("offering an icon is asked to show it" if shown else
                                                  "bridge.js answers 0 and nothing is shown"), ok,
                  "hasIcon %s, on_ShowIcon %s" % (asked, icon))

    # The simulated Java side.
    open_page(b, base + "?bridge=simulated")
    wait_screen(b, "Menu_Scene", 20)
    simulated = b.wait_for("window.velmora.log.some(l => l.indexOf('simulated Java side: ') === 0)", 5)
    run.check("?bridge=simulated plays the simulated Java side", simulated)


if __name__ == "__main__":
    sys.exit(main())
