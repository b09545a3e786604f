// Fences on cell edges: a picture per layers left, upright or turned for top edges.
#include "pieces/FruitLine_Jelly.h"

#include <iterator>
#include <string>

namespace {

std::string pictureFor(int layers) {
    return "lineshu" + std::to_string(layers) + "_jelly.png";
}

// Every fence of a board asks for its picture name: the usual ones are made once.
const std::string& fencePicture(int layers) {
    static const std::string kFew[] = {pictureFor(0), pictureFor(1), pictureFor(2), pictureFor(3)};
    static const std::string kUnbreakableName = pictureFor(FruitLine_Jelly::kUnbreakable);
    static thread_local std::string other;
    if (layers >= 0 && layers < static_cast<int>(std::size(kFew))) return kFew[layers];
    if (layers == FruitLine_Jelly::kUnbreakable) return kUnbreakableName;
    other = pictureFor(layers);
    return other;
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
