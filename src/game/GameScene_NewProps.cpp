// Props earned by a long chain: the hint turning into a flying particle, the receiver, the flight.
#include <cstdio>
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/GameScene_Jelly.h"

using namespace engine;

namespace {

// Replaces hint nodes with particles and flies a prop to a randomly drawn piece. RunFlyAddDJ asks
// GetDaoJuVec for a receiver, claims it at once and queues a delayed flight, and the prop is shown
// on landing. Each flight holds one ActionCount, shared with the board's other animations, and
// whoever brings it to zero starts TianKongHang_Jelly.
constexpr const char* kFlyParticle = "particle_tongshexiaochu_fly.plist";
constexpr float kFlySpeed = 500.0f;   // board units per second
constexpr float kFlyStagger = 0.25f;  // seconds between two flights of one batch
// Bounds the random draw, so that a board without a suitable piece can't hang the game.
constexpr int kReceiverTries = 800;

ParticleSystem* flyParticle(GameScene_Jelly& g, const Vec2& at) {
    ParticleSystem* particle = ParticleSystem::create(kFlyParticle);
    if (!particle) return nullptr;
    particle->setPosition(at);
    particle->setScale(0.8f);
    g.addChild(particle, 18);
    return particle;
}

}  // namespace

void GameScene_Jelly::ProcessNewDJ(float x, float y) {
    const Vec2 at(x, y);
    for (std::size_t i = 0; i < vecNewDJNodes.size();) {
        Node* hint = vecNewDJNodes.at(i);
        // The match is exact, so the caller has to pass the very coordinates the hint was placed
        // at.
        if (hint->getPosition() != at) {
            ++i;
            continue;
        }
        if (ParticleSystem* particle = flyParticle(*this, hint->getPosition())) {
            particle->setTag(hint->getTag());
            vecDJParticles.pushBack(particle);
        }
        hint->removeFromParent();
        // The next hint slides into index i, so i stays put after an erase.
        vecNewDJNodes.erase(i);
    }
}

JellyMode* GameScene_Jelly::GetDaoJuVec() {
    for (int i = 0; i < kReceiverTries; ++i) {
        const int x = static_cast<int>(lrand48() % (MaxCol + 1));
        const int y = static_cast<int>(lrand48() % (MaxRow + 1));
        // Covered pieces hold 101 here and are passed over.
        if (FruitMap[x][y] < 0 || FruitMap[x][y] > 10) continue;
        JellyMode* piece = ModeMap[x][y];
        if (!piece || piece->GetDJType() != DJ_None || piece->GetMaxCount() >= 1) continue;
        if (vecSelFruits.contains(piece) || vecDJFruits.contains(piece)) continue;
        return piece;
    }
    // Running out of tries doesn't prove that no piece was suitable.
    return nullptr;
}

void GameScene_Jelly::RunFlyAddDJ(const Vec2& from, FruitDJ_Jelly dj, int order, int movesShown) {
    JellyMode* receiver = GetDaoJuVec();
    if (!receiver) return;
    // Created before the claim, so a failure here leaves the receiver free for another prop.
    ParticleSystem* particle = flyParticle(*this, from);
    if (!particle) return;
    // Claimed now, so a later draw of this batch cannot pick it again.
    receiver->SetDaoJuDan(dj);
    particle->setVisible(false);
    const Vec2 to = receiver->getPosition();
    // A distance of 250 units takes half a second.
    const float duration = from.distance(to) / kFlySpeed;
    ActionCount += 1;

    // Keeps the receiver alive until landing, even if it leaves the board during the flight.
    RefPtr<JellyMode> piece(receiver);
    auto start = CallFunc::create([this, particle, movesShown] {
        if (blWin) Audio::instance().playEffect("createdj_jelly.mp3");
        char text[16];
        std::snprintf(text, sizeof text, "%d", movesShown);
        // Set at launch rather than when queued, so the label changes in step with the staggered
        // flights.
        lbMove->setString(text);
        particle->setVisible(true);
    });
    auto land = CallFunc::create([this, particle, piece, dj] {
        // The count is released once the prop's own animation reports back, not on landing.
        piece->SetDaoJu_Jelly(dj, blWin, [this] {
            ActionCount -= 1;
            if (ActionCount == 0) TianKongHang_Jelly();
        });
        particle->removeFromParent();
    });
    particle->runAction(
        Sequence::create(DelayTime::create(order * kFlyStagger), start, MoveTo::create(duration, to), land));
}
