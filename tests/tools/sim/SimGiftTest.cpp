// Presses on the gift dialog in-process: each waits for the box's one-shot animation, the dump lists the
// dialog.
#include <gtest/gtest.h>

#include "dialogs/GifLayer.h"
#include "game/GameScene_Jelly.h"
#include "services/GameStore.h"
#include "tests/tools/sim/QuietSimTest.h"
#include "tools/sim/SimDialogs.h"
#include "tools/sim/SimSession.h"

using velmora::sim::Json;
using velmora::sim::SimOptions;
using velmora::sim::SimSession;

namespace {

class SimGift : public QuietSimTest<> {};

int propCount(const GameScene_Jelly& g) {
    int n = 0;
    for (int x = 0; x < GameScene_Jelly::kCols; ++x)
        for (int y = 0; y < GameScene_Jelly::kRows; ++y)
            n += g.ModeMap[x][y] && g.ModeMap[x][y]->GetDJType() != DJ_None ? 1 : 0;
    return n;
}

Json dialogsNow() {
    Json out;
    velmora::sim::addScreenState(out);
    return out["dialogs"];
}

bool has(const Json& names, const char* name) {
    for (const Json& n : names)
        if (n == name) return true;
    return false;
}

TEST_F(SimGift, PressesWaitForTheBoxSoPlayTakesTheRevealedProp) {
    SimSession session;
    std::string error;
    ASSERT_TRUE(session.start(SimOptions{}, 5, error)) << error;
    session.advanceUntilPlay();
    GameScene_Jelly& g = *session.game();
    const int before = propCount(g);
    // The recorder offers no gift, so open one the way the set-up does.
    g.blShowGif = GameScene_Jelly::blPause = true;
    g.addChild(GifLayer::create(), 100);

    Json dialogs = dialogsNow();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]["class"], "GifLayer");
    EXPECT_EQ(dialogs[0]["z"], 100);
    EXPECT_TRUE(has(dialogs[0]["children"], "btClickAd"));
    EXPECT_FALSE(has(dialogs[0]["children"], "btPlay"));

    ASSERT_TRUE(velmora::sim::pressDialogButton(session, "btClickAd", error)) << error;
    // The press returned after the box opened: the prop is revealed.
    const int kind = GameStore::getInt(GameKeys::kGifCurrentDJ, 0);
    EXPECT_GE(kind, 1);
    EXPECT_LE(kind, 4);
    dialogs = dialogsNow();
    EXPECT_TRUE(has(dialogs[0]["children"], "btPlay"));
    EXPECT_FALSE(has(dialogs[0]["children"], "btGetit"));

    ASSERT_TRUE(velmora::sim::pressDialogButton(session, "btPlay", error)) << error;
    EXPECT_TRUE(dialogsNow().empty());
    EXPECT_EQ(propCount(g), before + 1);
    EXPECT_FALSE(GameScene_Jelly::blPause);
}

}  // namespace
