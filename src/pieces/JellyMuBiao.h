// A target counter: icon, items still to collect, and a tick once the target is met.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "pieces/FruitType_Jelly.h"

namespace engine {
class Sprite;
class Text;
}  // namespace engine

class JellyMuBiao : public engine::Node {
public:
    // A new autoreleased counter of count items of that kind; inDialog non-zero
    // picks the target dialog's layout; extra is not read. Null for FT_None.
    static JellyMuBiao* create(FruitType_Jelly type, int count, int inDialog, int extra);

    using engine::Node::init;
    bool init(FruitType_Jelly type, int count, int inDialog);

    // The target is met: nothing left to collect.
    bool IsWin() const { return Count <= 0; }
    // One item collected: pulse the icon, count down, tick when met.
    void SetAddFen_Jelly();
    // One more item to collect (a monster spread).
    void AddFen();
    // End of the icon pulse.
    void ScaleOver(engine::Node* node, bool flag);

    // Icon of a counter of that kind ("" for kinds without a target icon).
    static std::string getImgName(FruitType_Jelly type);

    bool blBusy = false;
    int Count = 0;
    int MuNumber = 0;
    engine::Sprite* spIcon = nullptr;  // inside the node file's "node"
    engine::Node* spGou = nullptr;
    engine::Text* lbNum = nullptr;
    FruitType_Jelly MuType = FT_None;
};
