// One movable piece on the board: a fruit, a count-down fruit or a special piece.
#pragma once

#include <functional>
#include <string>

#include "engine/math/Geometry.h"
#include "engine/sprite/Sprite.h"
#include "pieces/FruitDJ_Jelly.h"
#include "pieces/FruitType_Jelly.h"
#include "pieces/JellyEffects.h"

namespace engine {
class Label;
}

class JellyMode : public engine::Sprite {
public:
    // The node name of pieces a chain may start from (fruit and from-mode pieces).
    static inline const std::string kFruitName = "FRUIT";

    // A new autoreleased piece of that kind; null for FT_None or a kind
    // without a piece picture.
    static JellyMode* create(FruitType_Jelly type);

    using engine::Sprite::init;
    bool init(FruitType_Jelly type);

    int GetX() const { return X; }
    int GetY() const { return Y; }
    // The piece's cell (column, row).
    void SetXY(int x, int y);

    FruitType_Jelly GetType() const { return Type; }
    FruitDJ_Jelly GetDJType() const { return DJType; }
    int GetMaxCount() const { return MaxCount; }
    // True for a count-down piece (it has a number label).
    bool IsModeCount() const { return lbCount != nullptr; }

    // Picture of a piece of that kind, given the prop this piece carries.
    std::string getImgName(FruitType_Jelly type) const;
    // Picture for the plain look: getImgName for kinds 1 to 21, else "".
    std::string getSelImgName(FruitType_Jelly type) const;
    // getImgName(Type).
    std::string getSpriteName() const;
    // The piece's centre: pieces stand anchored at the bottom of a 60-unit cell.
    engine::Vec2 getPosition() const;

    // Makes this a count-down piece (first call) and shows n.
    void SetMaxCount(int n);
    // Shows n on the count-down label without changing MaxCount.
    void SetMaxCountLabel(int n);

    // Selected look while the piece is in the chain: effect and pulse.
    void RunSelMode_Jelly();
    // Normal look after the piece leaves the chain.
    void RunNoSelMode_Jelly();
    // Drops the selected look and every action, back to the plain picture.
    void StopAll_Jelly();

    // Switches to kind t, or back to the saved kind when a change is in force.
    void ChangType(FruitType_Jelly t);
    // keep false commits a temporary kind change.
    void ChangType(bool keep);

    // Sets the prop kind without any visual change.
    void SetDaoJuDan(FruitDJ_Jelly dj);
    // Shows or hides the prop's idle effect (not for props drawn as the picture).
    void SetDaoJuVisible(bool visible);
    // Attaches a prop with its effects; done (if set) runs once when the new
    // look is in place. quick: no sound and, for line and area props, no
    // creation animation.
    void SetDaoJu_Jelly(FruitDJ_Jelly dj, bool quick, const std::function<void()>& done);

    int X = 0, Y = 0;
    int MaxCount = 0;
    engine::Label* lbCount = nullptr;  // child of the piece
    FruitType_Jelly Type = FT_None;
    FruitType_Jelly SaveType = FT_None;
    FruitDJ_Jelly DJType = DJ_None;
    engine::Node* SelEffect = nullptr;  // child of the piece

    // Tag of the prop's idle effect among the piece's children.
    static constexpr int kDaoJuEffectTag = 1000;
};
