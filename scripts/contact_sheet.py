#!/usr/bin/env python3
"""Lays screenshots out as one contact sheet, each tile scaled down with its
caption under it. docs/screenshots.sh makes the sheets in docs/ with it.

    contact_sheet.py OUT.png TITLE TILE_WIDTH COLUMNS CAPTION=SHOT.png ...

Needs PIL (Debian python3-pil, installed by scripts/deps.sh).
"""
import sys

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
CAPTION_HEIGHT = 26
TITLE_HEIGHT = 40
GAP = 8
BACKGROUND = (40, 40, 48)
INK = (240, 240, 240)


def font(size):
    try:
        return ImageFont.truetype(FONT, size)
    except OSError:
        return ImageFont.load_default()


def main(argv):
    if len(argv) < 6:
        sys.stderr.write(__doc__)
        return 2
    out, title, tile_width, columns = argv[1], argv[2], int(argv[3]), int(argv[4])
    tiles = []
    for item in argv[5:]:
        caption, sep, path = item.partition("=")
        if not sep:
            sys.stderr.write(f"contact_sheet.py: '{item}' is not CAPTION=FILE\n")
            return 2
        with Image.open(path) as shot:
            shot = shot.convert("RGB")
            height = round(shot.height * tile_width / shot.width)
            tiles.append((caption, shot.resize((tile_width, height), Image.LANCZOS)))

    tile_height = max(t.height for _, t in tiles)
    rows = (len(tiles) + columns - 1) // columns
    cell_w, cell_h = tile_width + GAP, tile_height + CAPTION_HEIGHT + GAP
    sheet = Image.new("RGB", (GAP + columns * cell_w, TITLE_HEIGHT + rows * cell_h + GAP), BACKGROUND)
    draw = ImageDraw.Draw(sheet)
    draw.text((GAP, GAP), title, fill=INK, font=font(24))
    small = font(15)
    for i, (caption, tile) in enumerate(tiles):
        x = GAP + (i % columns) * cell_w
        y = TITLE_HEIGHT + (i // columns) * cell_h
        sheet.paste(tile, (x, y))
        # Shorten a caption that would run into the next tile.
        while caption and draw.textlength(caption, font=small) > tile_width:
            caption = caption[:-1]
        draw.text((x, y + tile.height + 4), caption, fill=INK, font=small)
    # A palette keeps a sheet of dozens of screens to a few MB.
    sheet.quantize(colors=256, method=Image.MEDIANCUT, dither=Image.FLOYDSTEINBERG).save(out, optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
