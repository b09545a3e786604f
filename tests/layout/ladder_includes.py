#!/usr/bin/env python3
"""The folders of src/ include only the folders below them (docs/code-map.md), headers included.

The one include that runs back up: a dialog calling the game layer through game/GameScene_Jelly.h.
usage: ladder_includes.py SRC_DIR
"""
import os
import re
import sys

LADDER = ["level", "services", "pieces", "dialogs", "game", "menus", "app"]
UPWARD = {("dialogs", "game/GameScene_Jelly.h")}


def main():
    src = sys.argv[1]
    faults = []
    folders = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
    for d in folders:
        if d not in LADDER:
            faults.append(f"src/{d}/ is on no rung of the ladder (tests/layout/ladder_includes.py)")
    for folder in LADDER:
        rank = LADDER.index(folder)
        for root, _, files in os.walk(os.path.join(src, folder)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(root, name)
                for n, line in enumerate(open(path, encoding="utf-8"), 1):
                    m = re.match(r'\s*#include "([a-z_]+)/([^"]+)"', line)
                    if not m or m.group(1) not in LADDER:
                        continue
                    target = m.group(1)
                    if LADDER.index(target) > rank and (folder, f"{target}/{m.group(2)}") not in UPWARD:
                        rel = os.path.relpath(path, os.path.dirname(src))
                        faults.append(f"{rel}:{n}: {folder}/ includes {target}/{m.group(2)}, a folder above it")
    for f in faults:
        print(f)
    print(f"{len(faults)} includes against the ladder {' < '.join(LADDER)}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
