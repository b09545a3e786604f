// Fruit and special-piece drawings, reusable at any size by the other picture generators.
#pragma once

#include "tools/assetgen/art/Canvas.h"

namespace assetgen::art {

// Draws fruit kind 1..10 centred on (cx, cy), fitting a square of `size` pixels (64 is the piece size).
void drawFruit(Canvas& canvas, int kind, double cx, double cy, double size);
// The same-colour prop: a rainbow jelly ball.
void drawRainbowBall(Canvas& canvas, double cx, double cy, double size);
// The link-any-colour prop: a white jelly ball with a rainbow band and a chain link.
void drawLinkBall(Canvas& canvas, double cx, double cy, double size);
// The mao piece: a kitten head.
void drawKitten(Canvas& canvas, double cx, double cy, double size);
// The from-mode piece (a ladybug that walks along chains) and its goal (a flower).
void drawLadybug(Canvas& canvas, double cx, double cy, double size);
void drawFlower(Canvas& canvas, double cx, double cy, double size);

// Writes the piece pictures: fruit1..10, fruitmove1..6, zhouweibian1..6, color, linkcolor, djmao,
// frommode, fromtomode, dot9, dot10.
void generateFruitPictures(Output& out);

}  // namespace assetgen::art
