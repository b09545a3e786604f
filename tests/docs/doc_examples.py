#!/usr/bin/env python3
"""The docs' command examples print what the docs say, and docs/sim.md names every field of the dump.

In a fenced code block a line starting with "$ " is a command (a line ending in a backslash goes on
with the next); the lines under it, up to a blank line, a "# " comment or the next command, are what
it prints. Commands with no such lines are not run. Each command runs in bash from the source root
with the build's tools first on PATH; its stdout must match line for line (trailing blanks aside).

usage: doc_examples.py --root SRC --path DIR [--path DIR ...] --sim VELMORA_SIM DOC.md [DOC.md ...]
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys


def examples(path):
    """(line number, command, expected lines) of every example of a markdown file that has output."""
    found = []
    lines = open(path, encoding="utf-8").read().split("\n")
    in_code = False
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("```"):
            in_code = not in_code
            i += 1
            continue
        if not in_code or not line.startswith("$ "):
            i += 1
            continue
        start = i + 1
        command = line[2:]
        while command.endswith("\\") and i + 1 < len(lines):
            i += 1
            command += "\n" + lines[i]
        i += 1
        expected = []
        while i < len(lines) and lines[i] and not lines[i].startswith(("$ ", "# ", "```")):
            expected.append(lines[i])
            i += 1
        if expected:
            found.append((start, command, expected))
    return found


def run_example(root, env, doc, example):
    line, command, expected = example
    done = subprocess.run(["bash", "-c", command], cwd=root, env=env, capture_output=True, text=True,
                          timeout=600)
    got = [l.rstrip() for l in done.stdout.rstrip("\n").split("\n")]
    if got == [l.rstrip() for l in expected]:
        return None
    if len(got) > 20:
        got = got[:20] + [f"... ({len(got) - 20} more lines)"]
    return (f"{doc}:{line}: {command}\n  expected:\n    " + "\n    ".join(expected) +
            "\n  got (exit " + str(done.returncode) + "):\n    " + "\n    ".join(got) +
            ("\n  stderr:\n    " + "\n    ".join(done.stderr.strip().split("\n")) if done.stderr.strip() else ""))


def names(text):
    return set(re.findall(r"[A-Za-z_]\w*", text))


def braces(text):
    """The names of the first `{a, b, ...}` in text, or None."""
    m = re.search(r"`\{([^}`]*)\}`", text)
    return names(m.group(1)) if m else None


def check_keys(what, value, listed, allowed, faults):
    """value's keys: each listed name must be one, and each must be allowed."""
    if isinstance(value, list):
        value = next((v for v in value if isinstance(v, dict)), None)
    if not isinstance(value, dict) or listed is None:
        return
    keys = set(value)
    if listed - keys:
        faults.append(f"{what}: the docs list {sorted(listed - keys)}, which the dump does not have")
    if keys - allowed:
        faults.append(f"{what}: the dump has {sorted(keys - allowed)}, which the docs do not list")


def dump_fields(sim_md, sim, env):
    """Faults between the field table of "The state" in docs/sim.md and a level's dump."""
    text = open(sim_md, encoding="utf-8").read()
    section = text[text.index("## The state"):]
    section = section[:section.index("\n## ", 1)] if "\n## " in section[1:] else section
    state = json.loads(subprocess.run([sim, "--level", "5", "--dump"], env=env, capture_output=True, text=True,
                                      check=True).stdout)
    faults = []
    table = set()
    for row in section.split("\n"):
        if not row.startswith("| `"):
            continue
        cols = row.split("|")
        fields = set(re.findall(r"`(\w+)`", cols[1]))
        table |= fields
        described = "|".join(cols[2:])
        for f in fields:
            if f in state:
                quoted = names(" ".join(re.findall(r"`([^`]*)`", described)))
                check_keys(f"`{f}`", state[f], braces(described), quoted, faults)
    if table - set(state):
        faults.append(f"the field table lists {sorted(table - set(state))}, which the dump does not have")
    if set(state) - table:
        faults.append(f"the dump has {sorted(set(state) - table)}, which the field table does not list")

    # The paragraphs on a cell and a board child, and the objects inside a cell.
    def paragraph(start):
        return section[section.index(start):].split("\n\n")[0]
    cell = paragraph("A cell:")
    check_keys("a cell", state["cells"], braces(cell), braces(cell) or set(), faults)
    piece = re.search(r"`piece` is null or (`\{[^}]*\}`)", cell)
    block = re.search(r"`block` and `diBlock` are null or (`\{[^}]*\}`)", cell)
    pieces = [c["piece"] for c in state["cells"] if c.get("piece")]
    blocks = [c[k] for c in state["cells"] for k in ("block", "diBlock") if c.get(k)]
    for what, found, values in (("a cell's piece", piece, pieces), ("a cell's block", block, blocks)):
        listed = braces(found.group(1)) if found else None
        if found is None:
            faults.append(f"the cell paragraph no longer describes {what}")
        check_keys(what, values, listed, listed or set(), faults)
    child = paragraph("A board child:")
    check_keys("a board child", state["board"], braces(child), braces(child) or set(), faults)
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--path", action="append", default=[])
    parser.add_argument("--sim", required=True)
    parser.add_argument("docs", nargs="+")
    args = parser.parse_args()
    env = dict(os.environ)
    env["PATH"] = os.pathsep.join(args.path + [env.get("PATH", "")])
    env.pop("VELMORA_DEBUG", None)
    if subprocess.run(["bash", "-c", "command -v jq"], capture_output=True).returncode != 0:
        print("no jq on PATH (scripts/deps.sh installs it); skipped")
        return 77

    faults = []
    jobs = []
    for doc in args.docs:
        found = examples(os.path.join(args.root, doc))
        if not found:
            faults.append(f"{doc}: no command example with its output")
        jobs += [(doc, e) for e in found]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for fault in pool.map(lambda j: run_example(args.root, env, j[0], j[1]), jobs):
            if fault:
                faults.append(fault)
    sim_md = next(os.path.join(args.root, d) for d in args.docs if d.endswith("sim.md"))
    faults += dump_fields(sim_md, args.sim, env)

    for fault in faults:
        print(fault)
    print(f"{len(jobs)} examples run, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
