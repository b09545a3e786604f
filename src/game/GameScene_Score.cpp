// Score labels, the star bar and its stars, target counting and the flights to the target counters.
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/label/LabelAtlas.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/GameScene_Jelly.h"

using namespace engine;

namespace {

constexpr float kTargetFlight = 0.8f;  // seconds from the board to a target counter

// Lights one star once the bar is strictly past its threshold.
void lightStar(GameScene_Jelly& g, Node* star, double percent, double threshold, int count,
               const char* sound) {
    if (!star || percent <= threshold || star->isVisible()) return;
    g.StarCount = count;
    star->setVisible(true);
    Audio::instance().playEffect(sound);
}

// Where a flight starts: a piece's centre, any other node's own position.
Vec2 flightStart(Node* source) {
    if (auto* piece = dynamic_cast<JellyMode*>(source)) return piece->getPosition();
    return source->getPosition();
}

}  // namespace

void GameScene_Jelly::showScoreAndStars() {
    char text[16];
    std::snprintf(text, sizeof text, "%d", Score);
    lbScore->setString(text);
    // Exact for whole percentages, so a bar at exactly a threshold lights nothing.
    const double percent = Score * 100.0 / StarScore;
    barStar->setPercent(static_cast<float>(percent));
    lightStar(*this, spStar11, percent, 45, 1, "star01.mp3");
    lightStar(*this, spStar21, percent, 66, 2, "star02.mp3");
    lightStar(*this, spStar31, percent, 86, 3, "star03.mp3");
}

void GameScene_Jelly::RunFly_Score(int points, const Vec2& position, FruitType_Jelly kind, float delay) {
    char text[16], picture[40];
    std::snprintf(text, sizeof text, "+%d", points);
    std::snprintf(picture, sizeof picture, "number_score%d_jelly.png", static_cast<int>(kind));
    LabelAtlas* label = LabelAtlas::create(text, picture, 26, 30, '0');
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(position);
    label->setVisible(false);
    nodeBoard->addChild(label, 30);
    label->runAction(
        Sequence::create(DelayTime::create(delay), Show::create(),
                         Spawn::create(MoveBy::create(0.58f, Vec2(0, 100)), FadeTo::create(0.68f, 100)),
                         CallFunc::create([label] { label->removeFromParent(); })));
}

void GameScene_Jelly::updateMuBiao(FruitType_Jelly kind) {
    // A score target decides the level alone; the counters then stay as they are.
    if (TargetScore >= 1) return;
    for (JellyMuBiao* target : vecMuBiao)
        if (target->MuType == kind) target->SetAddFen_Jelly();
}

void GameScene_Jelly::RunFlyClearNode(const std::string& picture, Node* source, JellyMuBiao* target) {
    Sprite* flyer = Sprite::create(picture);
    if (!flyer) {
        // Nothing to fly: count the item at once so the target is not lost.
        updateMuBiao(target->MuType);
        return;
    }
    const Vec2 start = flightStart(source);
    flyer->setPosition(start);
    addChild(flyer, 30);
    if (target->MuType > FT_Fruit10) flyer->setScale(0.8f);
    ActionCount += 1;

    const Vec2 world = target->getParent()->convertToWorldSpace(target->getPosition());
    const Vec2 end = convertToNodeSpace(world);
    BezierConfig curve{start + Vec2(30, -10), end, end};
    RefPtr<JellyMuBiao> counter(target);
    flyer->runAction(
        Sequence::create(BezierTo::create(kTargetFlight, curve), CallFunc::create([this, flyer, counter] {
                             flyer->removeFromParent();
                             Audio::instance().playEffect("yuansushouji.ogg");
                             updateMuBiao(counter->MuType);
                             ActionCount -= 1;
                             if (ActionCount < 1) TianKongHang_Jelly();
                         })));
}
