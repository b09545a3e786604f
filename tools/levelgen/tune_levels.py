#!/usr/bin/env python3
"""Tunes the levels' difficulty knob with the level bot and writes assets/levels/tuning.txt.

Each round regenerates the levels, rebuilds the simulator, lets the bot play every level and moves
each level's d toward the win rate its place in the chapter asks for. --check only plays and
reports the tuning goals. See docs/levels.md ("Tuning with the bot").
"""
import argparse
import csv
import json
import os
import re
import subprocess
import sys

PLAYED = 350
# Win rate a wave of eight aims at, by position: six climb, the seventh is the hard one, the
# eighth a rest. Added to the chapter's trend, which falls from START to END.
WAVE = [0.06, 0.04, 0.02, 0.0, -0.02, -0.04, -0.16, 0.08]
START, END = 0.94, 0.48
FIRST_LEVELS = 3  # the first levels of a chapter: easy
EASY = 0.8        # their win rate must be above this
WINNABLE = 0.1    # every level's win rate must reach this
MARGIN = 0.1      # how far the hard level of a wave aims below its neighbours
# Levels whose boards docs/sim.md's examples and the simulator's tests draw on: kept as planned.
KEEP = {5}
BUILD_JOBS = 4  # compile jobs at most, whatever --jobs the bot gets


def read_plan(root):
    """Level -> (chapter, designed d) and chapter -> (first, last), from the chapter plans."""
    levels, chapters = {}, {}
    folder = os.path.join(root, "assets", "levels")
    for name in sorted(os.listdir(folder)):
        if not re.fullmatch(r"chapter\d+\.txt", name):
            continue
        chapter = None
        for line in open(os.path.join(folder, name), encoding="utf-8"):
            words = [] if line.startswith("#") else line.split()
            if not words:
                continue
            if words[0] == "chapter":
                chapter = int(words[1])
                chapters[chapter] = (int(words[2]), int(words[3]))
                continue
            d = next(float(w[2:]) for w in words if w.startswith("d="))
            levels[int(words[0])] = (chapter, d)
    return levels, chapters


def read_tuning(path):
    knobs = {}
    if os.path.exists(path):
        for line in open(path, encoding="utf-8"):
            words = line.split("#", 1)[0].split()
            if len(words) == 2 and words[1].startswith("d="):
                knobs[int(words[0])] = float(words[1][2:])
    return knobs


def write_tuning(path, knobs, plan):
    with open(path, "w", encoding="utf-8") as out:
        out.write("# Difficulty overrides, one line per level: <level> d=<0..1>\n")
        out.write("# They replace the plan's d for that level (see docs/levels.md). Written by the level-tuning bot\n")
        out.write("# (tools/levelgen/tune_levels.py) from measured win rates of the target policy; after a change\n")
        out.write("# run velmora-levelgen and commit the regenerated tables, maps and docs with it.\n")
        for level in sorted(knobs):
            if abs(knobs[level] - plan[level][1]) > 1e-9:
                out.write("%d d=%.2f\n" % (level, knobs[level]))


def goal(level, plan, chapters):
    """The win rate a level aims at."""
    chapter = plan[level][0]
    first, last = chapters[chapter]
    last = min(last, PLAYED)
    index = level - first
    progress = index / max(1, last - first)
    rate = START + (END - START) * progress + WAVE[index % 8]
    if index < FIRST_LEVELS:
        rate = max(rate, 0.92)
    return min(0.97, max(0.2, rate))


def is_hard(level, plan, chapters):
    """The seventh level of a wave of eight, with both neighbours in the chapter."""
    first, last = chapters[plan[level][0]]
    return (level - first) % 8 == 6 and level + 1 <= min(last, PLAYED)


def run(cmd, **kw):
    subprocess.run(cmd, check=True, **kw)


def regenerate_and_play(root, build, plays, jobs, out, cpus):
    os.makedirs(out, exist_ok=True)
    # Shared machines keep some cores quiet: every heavy step runs niced on the cores given.
    pinned = (["taskset", "-c", cpus] if cpus else []) + ["nice", "-n", "10"]
    run([os.path.join(build, "tools/levelgen/velmora-levelgen"), root])
    run(pinned + ["cmake", "--build", build, "--target", "velmora-sim", "velmora_assets", "-j",
                  str(min(jobs, BUILD_JOBS))], stdout=subprocess.DEVNULL)
    run(pinned + [os.path.join(build, "tools/sim/velmora-sim"), "--play", "1-%d" % PLAYED, "--plays",
                  str(plays), "--policy", "target", "--jobs", str(jobs), "--out", out],
        stderr=subprocess.DEVNULL)
    rates = {}
    with open(os.path.join(out, "levels.csv"), newline="") as f:
        for row in csv.DictReader(f):
            rates[int(row["level"])] = float(row["win_rate"])
    return rates


def report(rates, plan, chapters):
    """Prints the per-chapter figures and every goal missed; returns the number missed."""
    missed = 0
    for chapter, (first, last) in sorted(chapters.items()):
        last = min(last, PLAYED)
        levels = list(range(first, last + 1))
        mean = sum(rates[l] for l in levels) / len(levels)
        half = len(levels) // 2
        head = sum(rates[l] for l in levels[:half]) / half
        tail = sum(rates[l] for l in levels[half:]) / (len(levels) - half)
        print("chapter %d (levels %d-%d): mean win rate %.2f, first half %.2f, second half %.2f"
              % (chapter, first, last, mean, head, tail))
        if head <= tail:
            print("  missed: the chapter's win rate does not fall")
            missed += 1
        for l in levels[:FIRST_LEVELS]:
            if rates[l] <= EASY:
                print("  missed: level %d opens the chapter at %.2f" % (l, rates[l]))
                missed += 1
        for hard in (l for l in levels if is_hard(l, plan, chapters)):
            if not (rates[hard] < rates[hard - 1] and rates[hard] < rates[hard + 1]):
                print("  missed: level %d (%.2f) is not harder than %d (%.2f) and %d (%.2f)"
                      % (hard, rates[hard], hard - 1, rates[hard - 1], hard + 1, rates[hard + 1]))
                missed += 1
    for l in sorted(rates):
        if rates[l] < WINNABLE:
            print("  missed: level %d is won in %.2f of the plays" % (l, rates[l]))
            missed += 1
    return missed


def cannot_harden(level, knob, rate, history):
    """Whether d = 1 or the next harder d measured loses more than twice the margin."""
    if knob >= 1.0:
        return True
    harder = round(knob + 0.01, 2)
    seen = [p for p in history.get(str(level), []) if abs(p[0] - harder) < 1e-9]
    return bool(seen) and seen[-1][1] < rate - 2 * MARGIN


def step(knobs, rates, plan, chapters, gain, history):
    """Moves each knob toward its level's goal; returns how many moved. Between two measured knobs
    on either side of the goal the next one is interpolated; otherwise it steps by gain x error."""
    moved = 0
    # A hard level that can be made no harder (at d = 1, or one step of d harder falls far below
    # its goal) has its neighbours made easier instead.
    above_hard = {}
    for hard in (l for l in rates if is_hard(l, plan, chapters)):
        if cannot_harden(hard, knobs.get(hard, plan[hard][1]), rates[hard], history):
            # One won in every play leaves its neighbours nothing but the same.
            for n in (hard - 1, hard + 1):
                above_hard[n] = min(1.0, rates[hard] + MARGIN)
    for level, rate in rates.items():
        if level in KEEP:
            continue
        want = max(goal(level, plan, chapters), above_hard.get(level, 0))
        if is_hard(level, plan, chapters) and level - 1 in rates and level + 1 in rates:
            # The hard level stays clearly below its neighbours as they are measured now.
            want = max(0.15, min(want, rates[level - 1] - MARGIN, rates[level + 1] - MARGIN))
        knob = knobs.get(level, plan[level][1])
        seen = history.setdefault(str(level), [])
        seen.append([knob, rate])
        error = rate - want
        # A hard level may sit further below its goal: it only has to stay under its neighbours.
        settled = -2 * MARGIN < error < 0.05 if is_hard(level, plan, chapters) else abs(error) < 0.05
        if settled and rate >= WINNABLE:
            continue
        # The latest measurement of each knob counts: earlier ones may have had fewer plays or an
        # older generator.
        latest = {p[0]: p for p in seen}.values()
        easier = [p for p in latest if p[1] >= max(want, WINNABLE)]  # knobs won too often
        harder = [p for p in latest if p[1] < max(want, WINNABLE)]
        lo = max(easier, key=lambda p: p[0], default=None)
        hi = min((p for p in harder if lo is None or p[0] > lo[0]), key=lambda p: p[0], default=None)
        if lo is not None and hi is not None:
            span = lo[1] - hi[1]
            t = (lo[1] - want) / span if span > 0 else 0.5
            new = lo[0] + min(0.9, max(0.1, t)) * (hi[0] - lo[0])
        else:
            change = max(-0.15, min(0.15, gain * error))
            if rate < WINNABLE:
                change = min(change, -0.1)
            new = knob + change
        new = round(max(0.0, min(1.0, new)), 2)
        if new != knob:
            knobs[level] = new
            moved += 1
    return moved


def settled_knob(level, plan, chapters, history):
    """Of every d measured for the level, the one whose win rate came nearest its goal (among those
    won in at least one play in ten); None when none was."""
    want = goal(level, plan, chapters)
    seen = [p for p in history.get(str(level), []) if p[1] >= WINNABLE]
    return min(seen, key=lambda p: (abs(p[1] - want), p[0]))[0] if seen else None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(here)), help="source root")
    parser.add_argument("--build", default=None, help="build folder (default <root>/build/default)")
    parser.add_argument("--rounds", type=int, default=5, help="tuning rounds")
    parser.add_argument("--plays", type=int, default=40, help="plays per level in a round")
    parser.add_argument("--final-plays", type=int, default=100, help="plays per level of the last run")
    parser.add_argument("--jobs", type=int, default=6, help="bot processes (the rebuild uses at most %d)"
                        % BUILD_JOBS)
    parser.add_argument("--cpus", default=None,
                        help="cores for the rebuild and the bot, a taskset list such as 2-14 (default: any)")
    parser.add_argument("--gain", type=float, default=0.6, help="knob change per unit of win-rate error")
    parser.add_argument("--out", default="/tmp/velmora-tune",
                        help="round results; history.json there keeps every measured knob for later runs")
    parser.add_argument("--check", action="store_true", help="play and report only, change nothing")
    parser.add_argument("--settle", action="store_true",
                        help="before the last run, give each level the measured d that came nearest its goal")
    args = parser.parse_args()
    build = args.build or os.path.join(args.root, "build", "default")
    tuning = os.path.join(args.root, "assets", "levels", "tuning.txt")
    plan, chapters = read_plan(args.root)
    plan = {l: v for l, v in plan.items() if l <= PLAYED}
    knobs = read_tuning(tuning)

    os.makedirs(args.out, exist_ok=True)
    history_file = os.path.join(args.out, "history.json")
    history = json.load(open(history_file)) if os.path.exists(history_file) else {}
    if not args.check:
        for r in range(args.rounds):
            rates = regenerate_and_play(args.root, build, args.plays, args.jobs, "%s/round%d" % (args.out, r),
                                        args.cpus)
            moved = step(knobs, rates, plan, chapters, args.gain, history)
            json.dump(history, open(history_file, "w"))
            print("round %d: %d knobs moved" % (r, moved), flush=True)
            write_tuning(tuning, knobs, plan)
            if moved == 0:
                break
    if args.settle:
        for level in (l for l in plan if l not in KEEP):
            best = settled_knob(level, plan, chapters, history)
            if best is not None:
                knobs[level] = best
        write_tuning(tuning, knobs, plan)
    rates = regenerate_and_play(args.root, build, args.final_plays, args.jobs, args.out + "/final", args.cpus)
    missed = report(rates, plan, chapters)
    tuned = sorted(l for l in knobs if abs(knobs[l] - plan[l][1]) > 1e-9)
    print("levels tuned (%d): %s" % (len(tuned), " ".join(map(str, tuned))))
    print("goals missed: %d; plots and tables in %s/final" % (missed, args.out))
    return 0 if missed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
