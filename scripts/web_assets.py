#!/usr/bin/env python3
"""Stages the desktop build's generated assets for the browser build to pack.

    python3 scripts/web_assets.py SOURCE STAGED [--jobs N]

STAGED becomes a copy of SOURCE in which the large flat pictures (the help
pictures) are 8-bit palette PNGs made by pngquant, with the same names and
their alpha kept; they barely compress as full-colour PNGs and are most of
the page's download. Everything else is copied as it is. The copy is
incremental: a file is copied or re-encoded only when its source's size or
time changed (a staged file carries its source's time), and files gone from
SOURCE are removed. STAGED.stamp is touched whenever anything changed, so the
web build packs again.
"""
import argparse
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# Folders (relative to the assets) whose PNGs are packed as palette pictures.
PALETTE_FOLDERS = ("csb_ui/ui_help",)


def wants_palette(relative):
    folder = os.path.dirname(relative).replace(os.sep, "/")
    return relative.endswith(".png") and folder in PALETTE_FOLDERS


def source_files(root):
    found = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            found[os.path.relpath(path, root)] = os.stat(path)
    return found


def up_to_date(source_stat, staged):
    """A staged copy is current when it carries its source's time; a plain copy also its size."""
    try:
        stat = os.stat(staged)
    except FileNotFoundError:
        return False
    return stat.st_mtime_ns == source_stat.st_mtime_ns


def stage_one(source, staged, relative, stat):
    """Copies or re-encodes one file; returns an error text or None."""
    os.makedirs(os.path.dirname(staged), exist_ok=True)
    partial = staged + ".part"
    if wants_palette(relative):
        done = subprocess.run(["pngquant", "--force", "--strip", "--output", partial, "256", "--", source],
                              capture_output=True, text=True)
        if done.returncode != 0:
            # A picture pngquant cannot take is packed as it is rather than left out.
            print(f"web_assets: {relative}: pngquant failed ({done.returncode}), packed as it is: "
                  f"{done.stderr.strip()}", file=sys.stderr)
            shutil.copyfile(source, partial)
    else:
        shutil.copyfile(source, partial)
    os.utime(partial, ns=(stat.st_atime_ns, stat.st_mtime_ns))
    os.replace(partial, staged)


def stage(source_root, staged_root, jobs):
    sources = source_files(source_root)
    work = []
    for relative, stat in sorted(sources.items()):
        staged = os.path.join(staged_root, relative)
        if up_to_date(stat, staged) and (wants_palette(relative) or os.path.getsize(staged) == stat.st_size):
            continue
        work.append((os.path.join(source_root, relative), staged, relative, stat))
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        list(pool.map(lambda item: stage_one(*item), work))

    removed = 0
    if os.path.isdir(staged_root):
        for folder, _, names in os.walk(staged_root, topdown=False):
            for name in names:
                path = os.path.join(folder, name)
                if os.path.relpath(path, staged_root) not in sources:
                    os.remove(path)
                    removed += 1
            if folder != staged_root and not os.listdir(folder):
                os.rmdir(folder)
    os.makedirs(staged_root, exist_ok=True)

    stamp = staged_root.rstrip(os.sep) + ".stamp"
    if work or removed or not os.path.exists(stamp):
        with open(stamp, "w") as out:
            out.write(f"{len(work)} staged, {removed} removed\n")
    return len(work), removed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source")
    parser.add_argument("staged")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()
    if not os.path.isdir(args.source):
        print(f"web_assets: no assets folder at {args.source}", file=sys.stderr)
        return 1
    if shutil.which("pngquant") is None:
        print("web_assets: pngquant is missing (scripts/deps.sh installs it)", file=sys.stderr)
        return 1
    staged, removed = stage(args.source, args.staged, max(1, args.jobs))
    print(f"web_assets: {staged} files staged, {removed} removed", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
