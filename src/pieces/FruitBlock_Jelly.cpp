// Obstacle blocks: a picture per layers left, one layer removed per hit.
#include "pieces/FruitBlock_Jelly.h"

#include <cstdio>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace {

// Turns a block kind and a number of layers into a picture name, and keeps a block's picture in
// step with the layers it has left. A block starts with Index layers; updateIndex() takes one off
// and either swaps the picture or announces that the block is used up.
std::string blockPicture(FruitType_Jelly type, int layers) {
    const char* pattern = nullptr;
    switch (type) {
        case FT_Ice:
            pattern = "ice%d_jelly.png";
            break;
        case FT_LinkIce:
            pattern = "link_ice%d_jelly.png";
            break;
        case FT_Land:
            pattern = "land%d_jelly.png";
            break;
        case FT_NiKuai:
            pattern = "nikuan%d_jelly.png";
            break;
        case FT_GuaiWu:
            pattern = "guaiwu%d_jelly.png";
            break;
        case FT_HideImg:
            return "hideimg_jelly.png";
        default:
            return "";
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, layers);
    return buf;
}

}  // namespace

FruitBlock_Jelly* FruitBlock_Jelly::create(FruitType_Jelly type, int index) {
    if (type == FT_None) return nullptr;
    return engine::createAutoreleased<FruitBlock_Jelly>(type, index);
}

bool FruitBlock_Jelly::init(FruitType_Jelly type, int index) {
    BlockType = type;
    // Must be stored before the picture is loaded, because getImgName() reads Index: FT_Ice with 2
    // layers gives "ice2_jelly.png".
    Index = index;
    return initWithFile(getImgName(type));
}

void FruitBlock_Jelly::SetXY_FB(int x, int y) {
    BlockX = x;
    BlockY = y;
}

std::string FruitBlock_Jelly::getImgName(FruitType_Jelly type) const {
    return blockPicture(type, Index);
}

std::string FruitBlock_Jelly::getSpriteName() const {
    // Passes 1 whatever Index is, so the name stays the same while the block is worn down.
    return blockPicture(BlockType, 1);
}

void FruitBlock_Jelly::updateIndex() {
    // From 2 the block drops to 1 and changes picture; from 1 it drops to 0, keeps its last
    // picture and sends the event.
    Index -= 1;
    if (Index > 0) {
        setTexture(getImgName(BlockType));
        return;
    }
    engine::Director::getInstance().getEventDispatcher()->dispatchCustomEvent("custom_event_blockclear",
                                                                              this);
}
