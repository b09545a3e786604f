// Fences on cell edges: a picture per layers left, upright or turned for top edges.
#include "pieces/FruitLine_Jelly.h"

#include <string>

namespace {

std::string fencePicture(int layers) {
    return "lineshu" + std::to_string(layers) + "_jelly.png";
}

}  // namespace

FruitLine_Jelly* FruitLine_Jelly::create(int index, int dir) {
    return engine::createAutoreleased<FruitLine_Jelly>(index, dir);
}

bool FruitLine_Jelly::init(int index, int dir) {
    LineIndex = index;
    LineDir = dir;
    if (!initWithFile(fencePicture(index))) return false;
    if (dir == 0) setRotation(90.0f);
    return true;
}

void FruitLine_Jelly::updateIndex() {
    if (LineIndex == kUnbreakable) return;
    LineIndex -= 1;
    if (LineIndex > 0) setTexture(fencePicture(LineIndex));
}
