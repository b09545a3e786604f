#!/usr/bin/env python3
"""The browser build in headless Chromium: what a player downloads, how soon
the main menu shows, and how long frames take while a board settles.

    python3 bench/web_page.py [--site DIR] [--sim PATH] [--runs N] [--renderer auto|software]

--site defaults to build/web/site (scripts/web.sh --build), --sim to the
desktop build's velmora-sim. Prints:
  - transfer: each file of the folder and all of them, as stored and as
    gzip (level 6, what a static server's compression sends) would send them;
  - start: milliseconds from navigation to the first frame of the loading
    screen and of the main menu, the first (cold) load and the median of the
    following (cached) ones;
  - settle: level 1 opened directly, its first help picture closed and its
    first tutorial chain drawn, then 3 s of the board clearing, falling and
    refilling: per drawn frame, the program's work (step, draw, present) and
    the interval between frames, p50/p99/max in milliseconds.
"""
import argparse
import gzip
import os
import statistics
import sys
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "scripts"))
import cdp  # noqa: E402
import desktop_play as play  # noqa: E402
import web_test  # noqa: E402


def percentile(values, p):
    if not values:
        return float("nan")
    s = sorted(values)
    return s[min(len(s) - 1, int(round(p / 100.0 * (len(s) - 1))))]


def transfer(site):
    total_raw = total_gz = 0
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            data = f.read()
        gz = len(gzip.compress(data, 6))
        total_raw += len(data)
        total_gz += gz
        print("transfer: %-14s %9d bytes, %9d gzip" % (name, len(data), gz))
    print("transfer: all            %9d bytes, %9d gzip (%.2f MB)" % (total_raw, total_gz, total_gz / 1e6))


def start(b, base, runs, query):
    loads = []
    for k in range(runs):
        web_test.open_page(b, base + query)
        if not web_test.wait_screen(b, "Menu_Scene", 30):
            raise SystemExit("web_page: the main menu did not come up")
        screens = b.evaluate("window.velmora.screens")
        menu = next(v for name, v in screens.items() if "Menu_Scene" in name)
        loads.append((screens.get("LOADSCENE", float("nan")), menu))
    cold = loads[0]
    warm = loads[1:] or loads
    print("start: cold load: loading screen %.0f ms, main menu %.0f ms" % cold)
    print("start: cached loads (median of %d): loading screen %.0f ms, main menu %.0f ms" %
          (len(warm), statistics.median(x[0] for x in warm), statistics.median(x[1] for x in warm)))


def settle(b, base, sim, query):
    web_test.open_page(b, base + (query + "&" if query else "?") + "level=1")
    screen = web_test.PageScreen(b)
    layout = play.Layout(sim, 1)
    helper = play.Landmark(layout, "next", [], "help picture 1")
    if not helper.wait(screen, 20):
        raise SystemExit("web_page: level 1's help picture did not show")
    screen.tap(*helper.point)
    time.sleep(0.6)
    start_at = b.evaluate("performance.now()")
    screen.drag([layout.cell_centre(*c) for c in layout.help_cells[0]])
    time.sleep(3.0)
    frames = b.evaluate("window.velmora.frames.filter(f => f.at >= %f)" % start_at)
    work = [f["work"] for f in frames]
    gaps = [b2["at"] - a2["at"] for a2, b2 in zip(frames, frames[1:])]
    print("settle: %d frames drawn in 3 s after the chain" % len(frames))
    print("settle: work per frame   p50 %.2f  p99 %.2f  max %.2f ms" %
          (percentile(work, 50), percentile(work, 99), max(work or [0])))
    print("settle: frame interval   p50 %.2f  p99 %.2f  max %.2f ms" %
          (percentile(gaps, 50), percentile(gaps, 99), max(gaps or [0])))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--site", default=os.path.join(root, "build/web/site"))
    ap.add_argument("--sim", default=os.path.join(root, "build/default/tools/sim/velmora-sim"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--renderer", choices=["auto", "software"], default="auto")
    a = ap.parse_args()
    query = "" if a.renderer == "auto" else "?renderer=" + a.renderer
    transfer(a.site)
    server, base = web_test.serve(a.site)
    b = cdp.Browser(play.DESIGN_W, play.DESIGN_H)
    try:
        b.navigate("about:blank")
        start(b, base, a.runs, query)
        settle(b, base, a.sim, query)
        renderer = next((line for line in b.evaluate("window.velmora.log") if line.startswith("renderer:")), "")
        print("page: " + renderer)
    finally:
        b.close()
        server.shutdown()


if __name__ == "__main__":
    main()
