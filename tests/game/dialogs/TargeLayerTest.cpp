// The target intro: slide-through timing, sounds, target placement, budget icon, touch blocking.
#include <algorithm>

#include "dialogs/HintScene.h"
#include "dialogs/TargeLayer_Jelly.h"
#include "engine/events/EventDispatcher.h"
#include "engine/label/Label.h"
#include "engine/nodefile/NodeReader.h"
#include "tests/game/AlteredAssets.h"
#include "tests/game/game/SceneFixture.h"

using engine::Vec2;

// Checks the dialog that announces a level's targets: when it slides in and out, what it draws,
// and how play stays held through the static blPause until it closes. A test starts a level,
// reaches the dialog through layerTarge, then runs frames with stepTo. That helper counts from the
// set-up and not from the last call, so a time already passed runs no frames, and a frame run by
// step() directly is not counted.
class TargeLayerTest : public SceneTest {
protected:
    int played(const std::string& effect) const {
        std::vector<std::string> all = audio_->effectsPlayed();
        return static_cast<int>(std::count(all.begin(), all.end(), effect));
    }
    // Steps until t seconds after the set-up.
    void stepTo(double seconds) {
        // Rounds to the nearest frame at 60 a second: 1.65 gives 99 and 1.75 gives 105, so going
        // from one to the other runs six frames.
        while (frames_ < static_cast<int>(seconds * 60 + 0.5)) {
            step();
            ++frames_;
        }
    }
    int frames_ = 0;
};

TEST_F(TargeLayerTest, SlidesInHoldsAndHandsOverToPlay) {
    GameScene_Jelly* g = start(1);
    // The reference keeps the layer alive after the scene drops it, so its parent and its node's
    // last position can still be read at the end.
    engine::RefPtr<TargeLayer_Jelly> intro = g->layerTarge;
    engine::Node* node = intro->getDialogNode();
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->getPositionX(), 480 + 240);
    EXPECT_EQ(node->getLocalZOrder(), 100);
    EXPECT_EQ(played("dialogin_jelly.mp3"), 1);

    stepTo(0.2);
    EXPECT_NEAR(node->getPositionX(), 240, 0.5);
    // The hold is bracketed: at 1.65 seconds the node stands still with no closing sound, and at
    // 1.75 the sound has played while play is still held and the layer attached.
    stepTo(1.65);
    EXPECT_NEAR(node->getPositionX(), 240, 0.01);
    EXPECT_EQ(played("dialogout_jelly.mp3"), 0);
    stepTo(1.75);
    EXPECT_EQ(played("dialogout_jelly.mp3"), 1);
    EXPECT_TRUE(GameScene_Jelly::blPause);
    EXPECT_EQ(intro->getParent(), g);

    stepTo(TargeLayer_Jelly::kDuration + 0.05);
    EXPECT_FALSE(GameScene_Jelly::blPause);
    EXPECT_EQ(intro->getParent(), nullptr);
    EXPECT_NEAR(node->getPositionX(), -240, 0.01);
    EXPECT_EQ(played("dialogout_jelly.mp3"), 1);
}

TEST_F(TargeLayerTest, HiddenIntroRunsSilentlyAndLeavesPlayHeld) {
    GameScene_Jelly* g = start(5);
    engine::RefPtr<TargeLayer_Jelly> intro = g->layerTarge;
    // Hiding the layer does not stop its timing: it still leaves the scene at the end, but without
    // the sound and without releasing play, which another dialog now holds.
    intro->setVisible(false);
    g->blShowGif = true;  // another dialog opened the level
    stepTo(TargeLayer_Jelly::kDuration + 0.1);
    EXPECT_EQ(played("dialogout_jelly.mp3"), 0);
    EXPECT_TRUE(GameScene_Jelly::blPause);
    EXPECT_EQ(intro->getParent(), nullptr);
}

TEST_F(TargeLayerTest, AnUnreadableNodeFileStartsTheLevelAsIfTheIntroHadClosed) {
    const struct {
        const char* what;
        std::optional<std::string> file;
    } cases[] = {{"missing", std::nullopt}, {"broken", std::string("not a node file")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path root =
            makeAlteredAssets(dir_ / c.what, {{"csb_ui/ui_target/targeNode.csb", c.file}});
        engine::FileUtils::instance().setAssetRoot(root.string());
        // The node cache has to be emptied as well, or the level could be built from the file read
        // earlier and the altered one would go untested.
        engine::NodeReader::purgeCache();
        // Both cases expect exactly one message, so what the first one logged must not be counted
        // in the second.
        log_.clear();

        GameScene_Jelly* g = start(5);
        EXPECT_EQ(g->layerTarge, nullptr);
        EXPECT_FALSE(GameScene_Jelly::blPause);
        EXPECT_EQ(logCount("target dialog cannot be built, level 5 starts at once"), 1);
        // Play takes touches from the first frame.
        step();
        engine::EventDispatcher* d = engine::Director::getInstance().getEventDispatcher();
        const engine::Vec2 at = g->nodeBoard->convertToWorldSpace(g->getPostionByVec2(4, 4));
        d->touchBegan(0, at);
        EXPECT_FALSE(g->vecSelFruits.empty());
        d->touchEnded(0, at);

        // A tutorial level shows its first help picture straight away.
        GameScene_Jelly* tutorial = start(2);
        int hints = 0;
        for (engine::Node* child : tutorial->getChildren())
            hints += dynamic_cast<HintScene*>(child) != nullptr;
        EXPECT_EQ(hints, 1);
    }
    // The asset root and the node cache outlive this test, so both are put back for the tests that
    // follow.
    engine::FileUtils::instance().setAssetRoot(VELMORA_ASSET_ROOT);
    engine::NodeReader::purgeCache();
}

TEST_F(TargeLayerTest, TargetsStandInARowAndAScoreShowsAtTheMarker) {
    GameScene_Jelly* g = start(7);  // three colour targets
    engine::Node* node = g->layerTarge->getDialogNode();
    engine::Node* marker = node->getChildByName("targeNode");
    ASSERT_NE(marker, nullptr);
    std::vector<JellyMuBiao*> counters;
    // Counters are gathered in child order, which must match the order of LevelColors for the
    // checks by index below.
    for (engine::Node* child : node->getChildren())
        if (auto* c = dynamic_cast<JellyMuBiao*>(child)) counters.push_back(c);
    ASSERT_EQ(counters.size(), 3u);
    const float xs[3] = {-80, 0, 80};
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(counters[k]->getPositionX(), xs[k]);
        EXPECT_FLOAT_EQ(counters[k]->getPositionY(), marker->getPositionY() + 3);
        EXPECT_EQ(counters[k]->MuType, g->LevelColors[k]);
        EXPECT_EQ(counters[k]->Count, 25);
    }

    // With no colour targets there must be no counter at all, and the label takes the marker's
    // exact position, without the 3 added for counters.
    GameScene_Jelly* score = start(1);  // score 1000 only
    engine::Node* scoreNode = score->layerTarge->getDialogNode();
    engine::Label* label = nullptr;
    for (engine::Node* child : scoreNode->getChildren()) {
        EXPECT_EQ(dynamic_cast<JellyMuBiao*>(child), nullptr);
        if (auto* l = dynamic_cast<engine::Label*>(child)) label = l;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "1000");
    EXPECT_EQ(label->getBMFontFilePath(), "win_score.fnt");
    EXPECT_EQ(label->getLocalZOrder(), 100);
    Vec2 at = scoreNode->getChildByName("targeNode")->getPosition();
    EXPECT_FLOAT_EQ(label->getPositionX(), at.x);
    EXPECT_FLOAT_EQ(label->getPositionY(), at.y);
}

TEST_F(TargeLayerTest, BudgetIconFollowsTheLevelBeingStarted) {
    struct Case {
        int level, storedBefore;
        bool time;
    } cases[] = {{10, 0, true}, {1, 1, false}, {14, 1, true}, {2, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Levels 10 and 14 expect the time icon with 0 and 1 stored, levels 1 and 2 the move icon
        // with 1 and 0, so an icon chosen from a leftover stored value would fail.
        GameStore::setInt(GameKeys::kMoveTime, c.storedBefore);
        GameScene_Jelly* g = start(c.level);
        step();
        engine::Node* node = g->layerTarge->getDialogNode();
        EXPECT_EQ(node->getChildByName("spTime")->isVisible(), c.time);
        EXPECT_EQ(node->getChildByName("spMove")->isVisible(), !c.time);
    }
}

TEST_F(TargeLayerTest, TouchesNeverReachBelowWhileTheIntroIsOpen) {
    // Not a tutorial level: there the help picture takes over from the intro.
    GameScene_Jelly* g = start(5);
    // A probe below the dialog that takes every touch it gets.
    engine::Node* probe = engine::Node::create();
    g->addChild(probe, 50);
    int reached = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++reached;
        return true;
    };
    g->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, probe);
    engine::EventDispatcher* dispatcher = g->getEventDispatcher();

    step();
    dispatcher->touchBegan(1, Vec2(240, 400));
    dispatcher->touchEnded(1, Vec2(240, 400));
    dispatcher->touchBegan(2, Vec2(20, 780));
    dispatcher->touchEnded(2, Vec2(20, 780));
    EXPECT_EQ(reached, 0);
    EXPECT_TRUE(logHas("dialog takes the touch"));

    stepTo(TargeLayer_Jelly::kDuration + 0.1);
    // Once the layer is gone the same spot reaches the probe, which shows that the earlier zero
    // came from the dialog and not from a probe that hears no touches.
    dispatcher->touchBegan(3, Vec2(240, 400));
    dispatcher->touchEnded(3, Vec2(240, 400));
    EXPECT_EQ(reached, 1);
}
