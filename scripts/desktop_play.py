#!/usr/bin/env python3
"""Plays level 1 of the running desktop game with the mouse, as a person would.

Started by scripts/desktop_play.sh with the game already up in an X window.
It looks at the window (XGetImage through libX11), tells the fruits apart by
their colour at the middle of each cell, and drags chains with xdotool: first
the tutorial's steps, after closing each help picture, then the longest chain
it can see until the level is won; it waits for the won dialog and presses
"Next". Where the board and the buttons sit comes from velmora-sim, which
lays the same level out at the same 480x800 frame; the screen decides
everything else.
"""
import argparse
import ctypes
import ctypes.util
import json
import os
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time
import zlib

DESIGN_W, DESIGN_H = 480, 800


def log(msg):
    print("desktop_play: " + msg, flush=True)


# --- pictures -------------------------------------------------------------


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class Picture:
    """RGB pixels, rows top to bottom."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def patch(self, x, y, r=3):
        """The mean colour of the (2r+1)^2 pixels around (x, y)."""
        s = [0, 0, 0]
        n = 0
        for yy in range(max(0, y - r), min(self.height, y + r + 1)):
            for xx in range(max(0, x - r), min(self.width, x + r + 1)):
                p = self.at(xx, yy)
                s[0] += p[0]
                s[1] += p[1]
                s[2] += p[2]
                n += 1
        return tuple(v / n for v in s)

    def save_png(self, path):
        raw = b"".join(b"\0" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3] for y in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))


def read_png(path):
    """An 8-bit RGB or RGBA, non-interlaced PNG (what the sim writes)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, kind = 8, b"", 0, 0, 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
            if depth != 8 or kind not in (2, 6) or body[12] != 0:
                raise ValueError(path + ": only 8-bit RGB(A) non-interlaced pictures")
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if kind == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    out = bytearray()
    prev = bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        for x in range(width):
            out += line[x * bpp:x * bpp + 3]
    return Picture(width, height, bytes(out))


class FitScreen:
    """width x height pixels showing the design area with the show-all fit: scaled to fit, centred."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.scale = min(self.width / DESIGN_W, self.height / DESIGN_H)
        self.offset_x = (self.width - DESIGN_W * self.scale) / 2
        self.offset_y = (self.height - DESIGN_H * self.scale) / 2

    def pixel(self, x, y):
        """Design units (y up) to window pixels (y down)."""
        return (int(round(self.offset_x + x * self.scale)), int(round(self.offset_y + (DESIGN_H - y) * self.scale)))


class Screen(FitScreen):
    """The game's window: captures and mouse drags in design units."""

    def __init__(self, window):
        self.window = window
        self.x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise SystemExit("desktop_play: cannot open the X display " + os.environ.get("DISPLAY", "(none)"))
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)], check=True,
                                  capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in geometry.split())
        FitScreen.__init__(self, int(values["WIDTH"]), int(values["HEIGHT"]))

    def capture(self):
        img = self.x11.XGetImage(self.display, self.window, 0, 0, self.width, self.height, 0xFFFFFFFF, 2)
        if not img:
            raise SystemExit("desktop_play: cannot read the window")
        im = img.contents
        if im.bits_per_pixel != 32:
            raise SystemExit("desktop_play: a %d-bit screen; run Xvfb with a 24-bit screen" % im.bits_per_pixel)
        raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        rgb = bytearray(im.width * im.height * 3)
        for y in range(im.height):
            row = raw[y * im.bytes_per_line:y * im.bytes_per_line + im.width * 4]
            # ZPixmap, least significant byte first: blue, green, red, pad.
            rgb[y * im.width * 3 + 0:(y + 1) * im.width * 3:3] = row[2::4]
            rgb[y * im.width * 3 + 1:(y + 1) * im.width * 3:3] = row[1::4]
            rgb[y * im.width * 3 + 2:(y + 1) * im.width * 3:3] = row[0::4]
        picture = Picture(im.width, im.height, bytes(rgb))
        self.x11.XFree(im.data)
        self.x11.XFree(img)
        return picture

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], check=True)

    def tap(self, x, y):
        px, py = self.pixel(x, y)
        self.xdotool("mousemove", "--window", self.window, px, py)
        time.sleep(0.05)
        self.xdotool("mousedown", 1)
        time.sleep(0.08)
        self.xdotool("mouseup", 1)

    def drag(self, points):
        """A finger down on the first point, moved through the others at a person's pace, lifted."""
        px, py = self.pixel(*points[0])
        self.xdotool("mousemove", "--window", self.window, px, py)
        time.sleep(0.05)
        self.xdotool("mousedown", 1)
        last = (px, py)
        for p in points[1:]:
            tx, ty = self.pixel(*p)
            for k in range(1, 5):
                self.xdotool("mousemove", "--window", self.window, last[0] + (tx - last[0]) * k // 4,
                             last[1] + (ty - last[1]) * k // 4)
                time.sleep(0.02)
            last = (tx, ty)
            time.sleep(0.06)
        self.xdotool("mouseup", 1)


def distance(a, b):
    return sum((x - y) ** 2 for x, y in zip(a, b)) ** 0.5


# --- what the sim says about the layout -------------------------------------


class Layout:
    def __init__(self, sim, level):
        self.sim = sim
        self.level = level
        state = self.run("--dump")
        self.window = state["window"]
        self.origin = (state["originX"], state["originY"])
        self.cell = (state["cellWidth"], state["cellHeight"])
        self.board_scale = state["boardScale"]
        self.board_position = state["boardPosition"]
        self.help_cells = state["helpCells"]

    def run(self, *args):
        out = subprocess.run([self.sim, "--level", str(self.level), "--seed", "1"] + list(args), check=True,
                             capture_output=True, text=True).stdout
        return json.loads(out) if out.strip() else None

    def cell_centre(self, x, y):
        """The centre of cell (x, y) in design units."""
        bx = self.origin[0] + x * self.cell[0]
        by = self.origin[1] + y * self.cell[1]
        return (self.board_position[0] + bx * self.board_scale, self.board_position[1] + by * self.board_scale)

    def cells(self):
        w = self.window
        return [(x, y) for x in range(w["minCol"], w["maxCol"] + 1) for y in range(w["minRow"], w["maxRow"] + 1)]


def node_box(state, name):
    for node in state["nodes"]:
        if node["name"] == name and node["visible"]:
            return node["box"]
    raise SystemExit("desktop_play: the sim shows no %s" % name)


def middle(box):
    return (box[0] + box[2] / 2, box[1] + box[3] / 2)


class Landmark:
    """A point of the screen and the colour the sim's picture of that state has there."""

    def __init__(self, layout, name, steps, what):
        with tempfile.TemporaryDirectory() as work:
            shot = os.path.join(work, "state.png")
            state = layout.run(*(steps + ["--screenshot", shot, "--dump"]))
            self.point = middle(node_box(state, name))
            picture = read_png(shot)
        self.colour = picture.patch(int(self.point[0]), int(DESIGN_H - self.point[1]), 4)
        self.what = what

    def shown(self, screen, picture):
        px, py = screen.pixel(*self.point)
        return distance(picture.patch(px, py, int(4 * screen.scale) or 1), self.colour) < 24

    def wait(self, screen, seconds):
        until = time.time() + seconds
        while time.time() < until:
            if self.shown(screen, screen.capture()):
                # Let its pop-in end.
                time.sleep(0.6)
                return True
            time.sleep(0.25)
        return False


# --- reading the board and choosing a chain -------------------------------


def read_board(screen, layout, picture):
    """Cell -> kind (an index of the colours seen), by the colour at each cell's middle."""
    kinds, board = [], {}
    for cell in layout.cells():
        cx, cy = layout.cell_centre(*cell)
        px, py = screen.pixel(cx, cy)
        colour = picture.patch(px, py, max(1, int(4 * screen.scale)))
        for k, c in enumerate(kinds):
            if distance(c, colour) < 28:
                board[cell] = k
                break
        else:
            kinds.append(colour)
            board[cell] = len(kinds) - 1
    return board


def chains(board, longest=9):
    """Every chain of three or more cells of one kind, each next to the one before (8 ways)."""
    found = []

    def walk(path):
        if len(path) >= 3:
            found.append(list(path))
        if len(path) == longest:
            return
        x, y = path[-1]
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                n = (x + dx, y + dy)
                if n in board and n not in path and board[n] == board[path[0]]:
                    path.append(n)
                    walk(path)
                    path.pop()

    for start in sorted(board):
        walk([start])
    found.sort(key=lambda c: -len(c))
    return found


def won(log_path):
    try:
        with open(log_path, errors="replace") as f:
            return "you win!!" in f.read()
    except OSError:
        return False


def settle(screen, layout, quiet=0.6, most=8.0):
    """Waits until the board looks the same twice in a row (a turn has played out)."""
    time.sleep(0.8)
    last = read_board(screen, layout, screen.capture())
    until = time.time() + most
    while time.time() < until:
        time.sleep(quiet)
        now = read_board(screen, layout, screen.capture())
        if now == last:
            return now
        last = now
    return last


def store_value(db, key):
    try:
        with sqlite3.connect("file:%s?mode=ro" % db, uri=True) as c:
            row = c.execute("SELECT value FROM entries WHERE key = ?", (key,)).fetchone()
            return row[0] if row else None
    except sqlite3.Error:
        return None


def play_level_one(screen, sim, won, stored, shot, most_moves=40, drag=None):
    """Plays level 1 on screen to its won dialog, presses Next and checks level 2.

    won() tells whether the game has logged the win; stored(key) reads the
    store; shot(name) keeps a picture; drag(points, step) moves the finger
    (screen.drag by default; step counts the drags from 0).
    """
    layout = Layout(sim, 1)
    log("screen %dx%d, design scale %.2f" % (screen.width, screen.height, screen.scale))
    drags = [0]

    def move(points):
        (drag or (lambda p, k: screen.drag(p)))(points, drags[0])
        drags[0] += 1

    # The tutorial: each step's help picture is closed by its next button, then its cells are drawn.
    steps = []
    for k, cells in enumerate(layout.help_cells):
        helper = Landmark(layout, "next", steps, "help picture %d" % (k + 1))
        if not helper.wait(screen, 15):
            shot("0-no-help-%d" % (k + 1))
            raise SystemExit("desktop_play: the %s did not show" % helper.what)
        if k == 0:
            shot("1-help")
        log("%s shown; pressing its next button" % helper.what)
        screen.tap(*helper.point)
        time.sleep(0.6)
        log("tutorial step %d: dragging %s" % (k + 1, " ".join("%d,%d" % tuple(c) for c in cells)))
        move([layout.cell_centre(*c) for c in cells])
        settle(screen, layout)
        steps += ["--drag", " ".join("%d,%d" % tuple(c) for c in cells)]
    shot("2-after-tutorial")

    # Then the longest chain in sight, turn after turn, until the game says the level is won.
    moves = 0
    tried = set()
    board = read_board(screen, layout, screen.capture())
    while not won():
        if moves >= most_moves:
            raise SystemExit("desktop_play: no win after %d chains" % moves)
        options = [c for c in chains(board) if (tuple(sorted(board.items())), tuple(c)) not in tried]
        if not options:
            raise SystemExit("desktop_play: no chain in sight on the board")
        chain = options[0]
        tried.add((tuple(sorted(board.items())), tuple(chain)))
        log("chain of %d: %s" % (len(chain), " ".join("%d,%d" % c for c in chain)))
        move([layout.cell_centre(*c) for c in chain])
        moves += 1
        board = settle(screen, layout)
    log("the game logged the win after %d chains; waiting for the won dialog" % moves)

    # The won dialog opens after the bonus flights. The result is stored the
    # moment the win is seen, so the store cannot tell when the dialog is up,
    # and until then a fruit on the board can have the colour of its Next
    # button; a tap on the board then is refused (play is held during the
    # bonus), so Next is pressed again until level 2 comes up.
    next_button = Landmark(layout, "btNext", ["--autoplay", "--policy", "target", "--advance", "2"], "won dialog")
    level_two = Landmark(Layout(sim, 2), "next", [], "level 2's help picture")
    until = time.time() + 60
    pressed_at = None
    while not level_two.shown(screen, screen.capture()):
        if time.time() > until:
            shot("4-no-level-2" if pressed_at else "3-no-won-dialog")
            raise SystemExit("desktop_play: " + ("level 2 did not come up" if pressed_at else
                                                 "the won dialog did not show"))
        if next_button.shown(screen, screen.capture()) and (pressed_at is None or time.time() - pressed_at > 5):
            # Let its buttons pop in.
            time.sleep(1.5)
            if pressed_at is None:
                shot("3-won-dialog")
            log("won dialog shown (level 1 stored with %s stars, score %s); pressing Next" %
                (stored("VelmoraXing001Current"), stored("VelmoraScore001")))
            screen.tap(*next_button.point)
            pressed_at = time.time()
        time.sleep(0.25)
    time.sleep(0.6)
    shot("4-level-2")
    current = stored("VelmoraCurrentLevel")
    unlocked = stored("VelmoraXing002Current")
    log("level 2 is up with its help picture (VelmoraCurrentLevel %s, level 2 unlocked: %s)" %
        (current, unlocked == 0))
    if current != 2 or unlocked != 0:
        raise SystemExit("desktop_play: the store does not hold level 2 as current and open")


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--window", type=int, required=True)
    ap.add_argument("--sim", required=True)
    ap.add_argument("--log", required=True, help="the game's standard error")
    ap.add_argument("--store", required=True, help="the game's store file")
    ap.add_argument("--shots", help="a folder for pictures of what the window showed")
    ap.add_argument("--most-moves", type=int, default=40)
    a = ap.parse_args()

    screen = Screen(a.window)

    def shot(name):
        if a.shots:
            screen.capture().save_png(os.path.join(a.shots, name + ".png"))

    play_level_one(screen, a.sim, lambda: won(a.log), lambda key: store_value(a.store, key), shot, a.most_moves)
    log("done")


if __name__ == "__main__":
    main()
