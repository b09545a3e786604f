#!/usr/bin/env python3
"""scripts/web_assets.py: help pictures packed as palette PNGs with their alpha, the rest as it is, incrementally."""
import os
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

SCRIPT = sys.argv.pop(1)


def stage(source, staged):
    done = subprocess.run([sys.executable, SCRIPT, source, staged, "--jobs", "2"], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    return done.stderr


def write_picture(path, shade):
    # Many colours and a soft alpha edge, as a generated picture has.
    os.makedirs(os.path.dirname(path), exist_ok=True)
    picture = Image.new("RGBA", (64, 32))
    for y in range(32):
        for x in range(64):
            picture.putpixel((x, y), (x * 4, y * 8, shade, 0 if x < 8 else min(255, (x - 8) * 16)))
    picture.save(path)


class WebAssetsStaging(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.source = os.path.join(self.dir.name, "assets")
        self.staged = os.path.join(self.dir.name, "staged")
        self.help = os.path.join("csb_ui", "ui_help", "help_1.png")
        self.other = os.path.join("csb_ui", "button.png")
        write_picture(os.path.join(self.source, self.help), 100)
        write_picture(os.path.join(self.source, self.other), 100)
        with open(os.path.join(self.source, "levels.db"), "wb") as out:
            out.write(b"level table")

    def tearDown(self):
        self.dir.cleanup()

    def read(self, root, relative):
        with open(os.path.join(root, relative), "rb") as f:
            return f.read()

    def test_help_pictures_become_palette_pngs_keeping_alpha_and_the_rest_is_copied(self):
        stage(self.source, self.staged)
        with Image.open(os.path.join(self.staged, self.help)) as staged:
            self.assertEqual(staged.mode, "P")
            self.assertIn("transparency", staged.info)
            staged_pixels = staged.convert("RGBA")
        with Image.open(os.path.join(self.source, self.help)) as source:
            source_pixels = source.convert("RGBA")
        self.assertEqual(staged_pixels.size, source_pixels.size)
        self.assertEqual(staged_pixels.getpixel((2, 5))[3], 0)
        self.assertEqual(staged_pixels.getpixel((63, 5))[3], 255)
        # Colour is compared as it shows (weighted by alpha): a clear pixel's colour is free.
        def shown(pixel):
            return [c * pixel[3] // 255 for c in pixel[:3]] + [pixel[3]]

        worst = max(abs(a - b) for p, q in zip(staged_pixels.getdata(), source_pixels.getdata())
                    for a, b in zip(shown(p), shown(q)))
        self.assertLessEqual(worst, 48)
        self.assertEqual(self.read(self.staged, self.other), self.read(self.source, self.other))
        self.assertEqual(self.read(self.staged, "levels.db"), b"level table")
        self.assertTrue(os.path.exists(self.staged + ".stamp"))

    def test_a_second_run_redoes_only_what_changed_and_drops_what_is_gone(self):
        stage(self.source, self.staged)
        stamp = self.staged + ".stamp"
        os.utime(stamp, ns=(0, 0))
        self.assertIn("0 files staged, 0 removed", stage(self.source, self.staged))
        self.assertEqual(os.stat(stamp).st_mtime_ns, 0, "nothing changed, so nothing is packed again")

        first = self.read(self.staged, self.help)
        help_path = os.path.join(self.source, self.help)
        write_picture(help_path, 200)
        os.utime(help_path, ns=(1, 10**18))
        os.remove(os.path.join(self.source, "levels.db"))
        with open(os.path.join(self.source, self.other), "ab") as out:
            out.write(b"x")  # same time, other size
        os.utime(os.path.join(self.source, self.other), ns=(1, os.stat(os.path.join(self.staged, self.other)).st_mtime_ns))
        self.assertIn("2 files staged, 1 removed", stage(self.source, self.staged))
        self.assertNotEqual(self.read(self.staged, self.help), first)
        self.assertEqual(self.read(self.staged, self.other), self.read(self.source, self.other))
        self.assertFalse(os.path.exists(os.path.join(self.staged, "levels.db")))
        self.assertNotEqual(os.stat(stamp).st_mtime_ns, 0)


if __name__ == "__main__":
    unittest.main()
