#!/usr/bin/env python3
"""Playing a level on the desktop game, as a person would: the cost of its frames.

    bench/desktop_playing.py [--exe PATH] [--sim PATH] [--level N] [--seconds S] [--renderer MODE] [--size WxH] [--runs N]
                             [--floor-frames N]

Runs the game under a private Xvfb with dummy audio (pinned with its display to
the cores in $CORES when set, e.g. CORES=13,14), opens the level directly, waits
for its intro to close, goes through its tutorial (if it has one) as
scripts/desktop_play.py does, then plays for S seconds: every 1.2 s it reads the board off the window
(scripts/desktop_play.py) and drags one of the longest chains it sees. It prints, per run and as medians, the CPU cores the game used, the frames
per second, the 99th percentile of the frame interval and the share of the frame
redrawn per frame (all from --stats, whose one-second lines it summarises).
Before each run it measures, on the same display and cores, how steady a bare
present at the game's pacing is (bench_desktop_present_floor of the same build,
--floor-frames frames, 0 for none): the game's interval p99 cannot go below it.
Needs Xvfb and xdotool (scripts/deps.sh). The default renderer is software: the
one whose cost the partial redraw cuts.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
CLK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK


def free_display():
    for n in range(141, 190):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    sys.exit("desktop_playing.py: no free X display")


def pinned(argv):
    cores = os.environ.get("CORES")
    return (["taskset", "-c", cores] + argv) if cores else argv


def stats_lines(path):
    lines = []
    for line in open(path, errors="replace"):
        if line.startswith("stats:") and "fps 0.0" not in line:
            words = line.split()
            lines.append({words[i]: words[i + 1] for i in range(1, len(words) - 1)})
    return lines


def present_floor(args, env):
    """The interval p99 of a bare present at the game's pacing on this display (bench_desktop_present_floor)."""
    if args.floor_frames <= 0 or not os.access(args.floor_exe, os.X_OK):
        return float("nan")
    out = subprocess.run(pinned([args.floor_exe, "--frames", str(args.floor_frames), "--size", args.size]),
                         env=env, capture_output=True, text=True).stdout.split()
    return float(out[out.index("p99") + 1]) if "p99" in out else float("nan")


def one_run(args, work, run):
    display = free_display()
    xvfb = subprocess.Popen(pinned(["Xvfb", f":{display}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"]),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(50):
        if os.path.exists(f"/tmp/.X11-unix/X{display}"):
            break
        time.sleep(0.1)
    os.environ["DISPLAY"] = f":{display}"
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    floor = present_floor(args, env)
    log = os.path.join(work, f"run{run}.log")
    data = os.path.join(work, f"data{run}")
    game = subprocess.Popen(pinned([args.exe, "--level", str(args.level), "--size", args.size, "--renderer",
                                    args.renderer, "--data-dir", data, "--stats"]),
                            env=env, stdout=subprocess.DEVNULL, stderr=open(log, "w"))
    try:
        import desktop_play as dp
        time.sleep(5)  # the level's intro
        if game.poll() is not None:
            sys.exit("desktop_playing.py: the game stopped: " + open(log).read()[-300:])
        window = None
        for _ in range(50):
            found = subprocess.run(["xdotool", "search", "--name", "^Velmora$"], capture_output=True, text=True).stdout
            if found.split():
                window = int(found.split()[0])
                break
            time.sleep(0.1)
        screen = dp.Screen(window)
        layout = dp.Layout(args.sim, args.level)
        # A level that opens with a tutorial: each help picture closed by its
        # next button, then its cells dragged, as scripts/desktop_play.py does.
        steps = []
        for k, cells in enumerate(layout.help_cells):
            helper = dp.Landmark(layout, "next", steps, "help picture %d" % (k + 1))
            if not helper.wait(screen, 15):
                sys.exit("desktop_playing.py: the %s did not show" % helper.what)
            screen.tap(*helper.point)
            time.sleep(0.6)
            screen.drag([layout.cell_centre(*c) for c in cells])
            dp.settle(screen, layout)
            steps += ["--drag", " ".join("%d,%d" % tuple(c) for c in cells)]
        skip = len(stats_lines(log))
        t0, c0 = time.monotonic(), cpu_seconds(game.pid)
        moves = 0
        while time.monotonic() < t0 + args.seconds - 1.5:
            found = dp.chains(dp.read_board(screen, layout, screen.capture()))
            if not found:
                time.sleep(0.5)
                continue
            screen.drag([layout.cell_centre(*c) for c in found[random.randrange(min(3, len(found)))]])
            moves += 1
            time.sleep(1.2)
        left = t0 + args.seconds - time.monotonic()
        if left > 0:
            time.sleep(left)
        t1, c1 = time.monotonic(), cpu_seconds(game.pid)
    finally:
        game.terminate()
        game.wait(10)
        xvfb.terminate()
        xvfb.wait()
    lines = stats_lines(log)[skip:]
    result = {"cpu": (c1 - c0) / (t1 - t0), "moves": moves, "floor": floor}
    for key, name in (("fps", "fps"), ("interval-p99", "p99"), ("redrawn", "redrawn"), ("render", "render")):
        values = [float(line[key]) for line in lines if key in line]
        result[name] = statistics.median(values) if values else float("nan")
    renderer = [line.strip() for line in open(log) if line.startswith("renderer:")]
    # The choice is logged only with --debug; otherwise the one asked for.
    result["renderer"] = renderer[0] if renderer else args.renderer
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", default=os.path.join(ROOT, "build/default/platform/sdl/velmora"))
    parser.add_argument("--sim", help="velmora-sim of the same build (default: next to --exe's build)")
    parser.add_argument("--level", type=int, default=35)
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--renderer", default="software")
    parser.add_argument("--size", default="480x800")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--floor-frames", type=int, default=600,
                        help="frames of bench_desktop_present_floor before each run (0: none)")
    args = parser.parse_args()
    build = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(args.exe))))
    args.sim = args.sim or os.path.join(build, "tools/sim/velmora-sim")
    args.floor_exe = os.path.join(build, "platform/sdl/bench_desktop_present_floor")
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"desktop_playing.py: {tool} is missing (bash scripts/deps.sh)")
    if not os.access(args.exe, os.X_OK):
        sys.exit(f"desktop_playing.py: no game at {args.exe} (build it first)")
    work = tempfile.mkdtemp()
    results = []
    try:
        for run in range(args.runs):
            r = one_run(args, work, run)
            results.append(r)
            print(f"run {run + 1}: CPU {r['cpu']:.3f} cores, fps {r['fps']:.1f}, frame interval p99 {r['p99']:.2f} ms, "
                  f"redrawn {r['redrawn']:.1f} % of the frame, render {r['render']:.3f} ms, {r['moves']} drags; "
                  f"a bare present's p99 on the same display {r['floor']:.2f} ms",
                  flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    med = {k: statistics.median(r[k] for r in results) for k in ("cpu", "fps", "p99", "redrawn", "render", "floor")}
    print(f"playing level {args.level} at {args.size} ({results[0]['renderer']}), medians of {len(results)} runs of "
          f"{args.seconds:g} s: CPU {med['cpu']:.3f} cores, fps {med['fps']:.1f}, p99 {med['p99']:.2f} ms, "
          f"redrawn {med['redrawn']:.1f} % per frame, render {med['render']:.3f} ms per frame; "
          f"a bare present's p99 {med['floor']:.2f} ms")


if __name__ == "__main__":
    main()
