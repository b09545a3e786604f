// The gift dialog: when a level opens with it, its box animations, opening it and the prop it leaves on the
// board.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "dialogs/GifLayer.h"
#include "engine/actions/ActionManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/nodefile/Timeline.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/GameStore.h"
#include "tests/game/AlteredAssets.h"
#include "tests/game/game/SceneFixture.h"

using engine::Vec2;

namespace {

// Frames of the slide-in with its shakes, and of the box arriving and opening.
constexpr int kEntryFrames = 37;
// 0.6 s at 60 frames a second is 36 frames; one more makes sure the end has been passed.
constexpr int kArriveFrames = 37;
// 0.8 s is 48 frames, again with one to spare.
constexpr int kOpenFrames = 49;

// Opens levels with a chosen bridge answer, finds the gift among the scene's children and taps its
// buttons. The tests compare the board's props before and after to see what the dialog handed
// over.
class GifLayerTest : public SceneTest {
protected:
    // Level of chapter opened while the bridge answers hasGif with offer.
    GameScene_Jelly* open(int level, int offer = 1, int chapter = 1) {
        // The answer and the chapter must be in place before start, because the level asks for the
        // gift and builds the dialog's label while it opens.
        bridge_->setAnswer("hasGif", offer);
        GameStore::setInt(GameKeys::kCurrentBigLevel, chapter);
        return start(level);
    }
    // Returns null both when the level opened without a gift and after the dialog has closed, so
    // the tests use it for either check.
    static GifLayer* gifOf(GameScene_Jelly* g) {
        for (engine::Node* child : g->getChildren())
            if (auto* gift = dynamic_cast<GifLayer*>(child)) return gift;
        return nullptr;
    }
    static engine::Node* child(GifLayer* gift, const char* name) {
        return engine::findNodeInFile(gift->getDialogNode(), name);
    }
    // Taps the centre of the named button through the touch dispatch.
    void press(GifLayer* gift, const char* name) {
        engine::Node* button = child(gift, name);
        // A failed ASSERT leaves only this helper; the calling test carries on without the tap.
        ASSERT_NE(button, nullptr) << name;
        const engine::Size size = button->getContentSize();
        const Vec2 at = button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
        engine::EventDispatcher* d = engine::Director::getInstance().getEventDispatcher();
        d->touchBegan(2, at);
        d->touchEnded(2, at);
        // The frame stepped here counts towards any animation the tap starts, so frame counts
        // after a press are one ahead.
        step();
    }
    // Kinds of the props the board's pieces carry.
    static std::multiset<int> props(GameScene_Jelly* g) {
        // A multiset keeps repeats, so a second prop of a kind already on the board still shows up
        // as a difference. Empty cells and pieces without a prop are left out.
        std::multiset<int> kinds;
        for (int x = 0; x < GameScene_Jelly::kCols; ++x)
            for (int y = 0; y < GameScene_Jelly::kRows; ++y)
                if (JellyMode* p = g->ModeMap[x][y]; p && p->GetDJType() != DJ_None)
                    kinds.insert(p->GetDJType());
        return kinds;
    }
    int effectCount(const std::string& name) const {
        const auto played = audio_->effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), name));
    }
};

// Levels 1 to 3 do not even ask the bridge. Level 4 is the first to ask, and an answer of 0
// refuses the gift while 1 and 2 both grant it.
TEST_F(GifLayerTest, OnlyLevelsAboveThreeOpenWithTheGiftAndOnlyWhenTheBridgeOffersIt) {
    const struct {
        int level, offer;
        bool asked, gift;
    } cases[] = {{1, 1, false, false}, {2, 1, false, false}, {3, 1, false, false},
                 {4, 1, true, true},   {4, 0, true, false},  {97, 2, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " offer " + std::to_string(c.offer));
        // Cleared before the level opens, since hasGif is asked during the opening itself.
        bridge_->clearCalls();
        audio_->clearEvents();
        GameScene_Jelly* g = open(c.level, c.offer);
        EXPECT_EQ(bridge_->countOf("hasGif"), c.asked ? 1 : 0);
        EXPECT_EQ(g->blShowGif, c.gift);
        // Holds in every case: the level opens paused, whether the gift or the target intro is on
        // screen.
        EXPECT_TRUE(GameScene_Jelly::blPause);
        GifLayer* gift = gifOf(g);
        ASSERT_EQ(gift != nullptr, c.gift);
        ASSERT_NE(g->layerTarge, nullptr);
        if (!c.gift) {
            EXPECT_TRUE(g->layerTarge->isVisible());
            continue;
        }
        EXPECT_EQ(gift->getLocalZOrder(), 100);
        EXPECT_TRUE(g->getChildByName("DLGBK")->isVisible());
        EXPECT_FALSE(g->layerTarge->isVisible());
        // The target intro runs its course unseen and unheard, and does not start play.
        step(180);
        EXPECT_EQ(effectCount("dialogout_jelly.mp3"), 0);
        // In a level without a gift the pause is lifted once the intro has left. Three seconds on
        // it is still set, so here the gift dialog keeps hold of it.
        EXPECT_TRUE(GameScene_Jelly::blPause);
        EXPECT_EQ(gifOf(g), gift);
        // Walks the children instead of using layerTarge, so a layer that has left and one that is
        // still there but hidden both pass.
        for (engine::Node* n : g->getChildren())
            if (dynamic_cast<TargeLayer_Jelly*>(n)) {
                EXPECT_FALSE(n->isVisible());
            }
    }
}

TEST_F(GifLayerTest, ShowsTheChapterLevelSlidesInAndTheBoxArrivesThenWaits) {
    GameStore::setInt(GameKeys::kGifCurrentDJ, 3);  // left from an earlier play
    GameScene_Jelly* g = open(70, 1, 2);
    GifLayer* gift = gifOf(g);
    ASSERT_NE(gift, nullptr);
    // Opening the dialog resets the leftover 3, so an old prop cannot be handed over when this
    // dialog is closed unopened.
    EXPECT_EQ(GameStore::getInt(GameKeys::kGifCurrentDJ, -1), 0);
    auto* level = dynamic_cast<engine::Text*>(child(gift, "lbLevel"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), "2-6");

    EXPECT_EQ(gift->getDialogNode()->getPosition(), Vec2(240, 400));
    EXPECT_EQ(gift->getDialogNode()->getLocalZOrder(), 5);
    // The layer starts one frame width, 480, to the right and slides to x 0, while the dialog node
    // keeps its place at the middle of the layer.
    EXPECT_EQ(gift->getPosition(), Vec2(480, 50));
    step(12);
    EXPECT_NEAR(gift->getPositionX(), 0, 0.01f);
    step(6);
    EXPECT_NEAR(gift->getPositionX(), 5, 0.3f);  // first shake
    step(kEntryFrames - 18);
    // 12, 6 and 19 frames make the 37 of kEntryFrames: the shakes are over and the layer is back
    // at x 0.
    EXPECT_NEAR(gift->getPositionX(), 0, 0.01f);
    EXPECT_EQ(gift->getPositionY(), 50);

    engine::SkeletonAnimation* box = gift->getBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParent(), child(gift, "nodeGif"));
    EXPECT_EQ(box->getPosition(), Vec2(0, -70));
    // Before the box is opened only the two openers are offered; opening it swaps them for btPlay.
    EXPECT_FALSE(child(gift, "btPlay")->isVisible());
    EXPECT_TRUE(child(gift, "btClickAd")->isVisible());
    EXPECT_TRUE(child(gift, "btGetit")->isVisible());

    // The arrival (0.6 s, on track 1) started with the dialog; the wait loops on track 2.
    step(kArriveFrames - kEntryFrames + 1);
    // Both constants are 37, so this is one step further, frame 38, and the 36 frames of the
    // arrival are over.
    EXPECT_EQ(box->getCurrentAnimation(1), "");
    EXPECT_EQ(box->getCurrentAnimation(2), GifLayer::kWait);
    step(300);
    // Five seconds later the box still waits: it does not open by itself, and no advertisement is
    // asked for.
    EXPECT_EQ(box->getCurrentAnimation(2), GifLayer::kWait);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(bridge_->countOf("ShowGiftAd"), 0);
}

TEST_F(GifLayerTest, ClosingAtOnceGivesNoPropAndNoAdvertisement) {
    GameScene_Jelly* g = open(5);
    GifLayer* gift = gifOf(g);
    ASSERT_NE(gift, nullptr);
    const std::multiset<int> before = props(g);
    step(kEntryFrames);
    // Leaves out the calls made while the dialog came in, so the single on_HideNativeAd belongs to
    // the close button.
    bridge_->clearCalls();
    press(gift, "btClose");
    EXPECT_EQ(gifOf(g), nullptr);
    EXPECT_FALSE(GameScene_Jelly::blPause);
    EXPECT_FALSE(g->getChildByName("DLGBK")->isVisible());
    EXPECT_EQ(bridge_->countOf("on_HideNativeAd"), 1);
    // Two more seconds give a late hand-over or advertisement time to show itself.
    step(120);
    EXPECT_EQ(props(g), before);
    EXPECT_EQ(bridge_->countOf("ShowGiftAd"), 0);
    EXPECT_EQ(GameStore::getInt(GameKeys::kGifCurrentDJ, -1), 0);
}

// Both buttons take the same path, down to the logged text: btGetit writes "ClickAd" too.
TEST_F(GifLayerTest, EitherOpenerOpensTheBoxAndRevealsAProp) {
    for (const char* opener : {"btClickAd", "btGetit"}) {
        SCOPED_TRACE(opener);
        bridge_->clearCalls();
        // Without this the second round would find the "ClickAd" of the first and pass whatever
        // its button did.
        log_.clear();
        GameScene_Jelly* g = open(5);
        GifLayer* gift = gifOf(g);
        ASSERT_NE(gift, nullptr);
        // 47 frames take the box past its arrival and into the wait loop, so the empty track 2
        // after the tap shows that opening stops the wait.
        step(kArriveFrames + 10);
        press(gift, opener);
        EXPECT_TRUE(logHas("ClickAd"));
        EXPECT_FALSE(dynamic_cast<engine::Button*>(child(gift, opener))->isEnabled());
        EXPECT_FALSE(child(gift, "btClickAd")->isVisible());
        EXPECT_FALSE(child(gift, "btGetit")->isVisible());
        EXPECT_TRUE(child(gift, "btPlay")->isVisible());
        EXPECT_EQ(gift->getBox()->getCurrentAnimation(2), "");
        EXPECT_EQ(gift->getBox()->getCurrentAnimation(3), GifLayer::kOpen);
        // Neither the fruit nor the stored kind is set by the tap itself; both appear when the
        // opening animation ends.
        EXPECT_EQ(gift->getRevealFruit(), nullptr);
        EXPECT_EQ(GameStore::getInt(GameKeys::kGifCurrentDJ, -1), 0);

        // The opening lasts 0.8 s.
        step(kOpenFrames - 3);
        // The frame inside press and the 46 stepped since make 47, one short of the 48 that the
        // opening lasts.
        EXPECT_EQ(gift->getRevealFruit(), nullptr);
        EXPECT_EQ(bridge_->countOf("ShowGiftAd"), 0);
        // Brings the total to 50 frames, just past the end, where the box gives way to the fruit
        // and its prop.
        step(3);
        EXPECT_FALSE(gift->getBox()->isVisible());
        EXPECT_FALSE(child(gift, "gifAd")->isVisible());
        EXPECT_EQ(bridge_->countOf("ShowGiftAd"), 1);
        // The default of 0 makes a key that was never written fail the lower bound.
        const int kind = GameStore::getInt(GameKeys::kGifCurrentDJ, 0);
        EXPECT_GE(kind, 1);
        EXPECT_LE(kind, 4);
        ASSERT_NE(gift->getRevealFruit(), nullptr);
        EXPECT_FLOAT_EQ(gift->getRevealFruit()->getScale(), 1.2f);
        EXPECT_EQ(gift->getRevealFruit()->getLocalZOrder(), 1);
        const std::string fruit = pictureOf(gift->getRevealFruit());
        // A name such as "fruit3_jelly.png" has 16 characters, with the fruit's number, 1 to 6, at
        // index 5.
        EXPECT_TRUE(fruit.size() == 16 && fruit.rfind("fruit", 0) == 0 && fruit[5] >= '1' && fruit[5] <= '6')
            << fruit;
        EXPECT_NE(gift->getRevealProp(), nullptr);
        // Another tap on the hidden openers does nothing more.
        press(gift, opener);
        // Lasts as long as a whole opening, so a second one started by the tap would end in here
        // and raise the count to 2.
        step(kOpenFrames);
        EXPECT_EQ(bridge_->countOf("ShowGiftAd"), 1);
    }
}

TEST_F(GifLayerTest, PlayAfterTheRevealPlacesExactlyOnePropOfTheRevealedKind) {
    std::set<int> seen;
    // Tries seeds until all four kinds have come up. The bound of 60 ends the search if one never
    // does, and the last check of the test then fails.
    for (long seed = 1; seed < 60 && seen.size() < 4; ++seed) {
        GameScene_Jelly* g = open(5);
        GifLayer* gift = gifOf(g);
        ASSERT_NE(gift, nullptr);
        const std::multiset<int> before = props(g);
        step(kArriveFrames);
        // Seeded after the board is built and just before the tap, so that the numbers used to
        // fill the board do not shift the draw of the prop.
        srand48(seed);
        press(gift, "btClickAd");
        step(kOpenFrames);
        const int kind = GameStore::getInt(GameKeys::kGifCurrentDJ, 0);
        // A kind already checked is skipped with its dialog still open; the next round opens a new
        // level anyway.
        if (!seen.insert(kind).second) continue;
        SCOPED_TRACE("kind " + std::to_string(kind));

        engine::Node* shown = gift->getRevealProp();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getParent(), child(gift, "nodeGif"));
        // The name plate under the prop names the kind that will land.
        const char* const names[] = {"gif_prop_row.png", "gif_prop_column.png", "gif_prop_area.png",
                                     "gif_prop_colour.png"};
        int plates = 0;
        for (engine::Node* n : child(gift, "nodeGif")->getChildren())
            if (pictureOf(n).rfind("gif_prop_", 0) == 0) {
                ++plates;
                // Kinds count from 1 and the array from 0, so kind 1 expects the row plate and
                // kind 4 the colour plate.
                EXPECT_EQ(pictureOf(n), names[kind - 1]);
            }
        EXPECT_EQ(plates, 1);
        // This prop takes the place of the fruit, which is hidden; the other kinds are drawn on
        // top of a visible fruit.
        if (kind == DJ_TongSe) {
            EXPECT_FALSE(gift->getRevealFruit()->isVisible());
            EXPECT_EQ(pictureOf(shown), "color_jelly.png");
            // Pulses between 1.4 and 0.9, 0.3 s each way.
            float low = 10, high = 0;
            // 40 frames cover more than the 36 of a full pulse, so both ends are met wherever the
            // pulse stands at the start.
            for (int i = 0; i < 40; ++i) {
                step();
                low = std::min(low, shown->getScale());
                high = std::max(high, shown->getScale());
            }
            // A change of 0.5 over 18 frames is about 0.028 a frame, so the nearest sampled frame
            // stays inside the tolerance of 0.03.
            EXPECT_NEAR(high, 1.4f, 0.03f);
            EXPECT_NEAR(low, 0.9f, 0.03f);
        } else {
            EXPECT_TRUE(gift->getRevealFruit()->isVisible());
            EXPECT_EQ(shown->getLocalZOrder(), 1);
            bool looping = false;
            for (engine::Action* a : shown->getActionManager()->getActionsInTarget(shown))
                if (auto* t = dynamic_cast<engine::Timeline*>(a)) looping = t->isLooping();
            EXPECT_TRUE(looping);
        }

        // The prop lands on the piece whose fruit the dialog showed it on.
        const std::string shownFruit = pictureOf(gift->getRevealFruit());
        // The picture name had to be read before this tap, which removes the dialog. It is valid
        // for the colour prop too, whose fruit is hidden but still there.
        press(gift, "btPlay");
        EXPECT_EQ(gifOf(g), nullptr);
        EXPECT_FALSE(GameScene_Jelly::blPause);
        std::multiset<int> expected = before;
        expected.insert(kind);
        EXPECT_EQ(props(g), expected);
        int landed = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 27; ++y)
                if (JellyMode* p = g->ModeMap[x][y]; p && p->GetDJType() == kind) {
                    ++landed;
                    // The piece's type is the number in its picture name, so type 3 must match
                    // "fruit3_jelly.png".
                    EXPECT_EQ("fruit" + std::to_string(p->GetType()) + "_jelly.png", shownFruit);
                }
        // Can be exactly 1 because level 5 starts without props of its own, as the last test of
        // this file also expects.
        EXPECT_EQ(landed, 1);
        EXPECT_EQ(GameStore::getInt(GameKeys::kGifCurrentDJ, -1), 0);
        // A second hand-over finds nothing left to place.
        g->on_GifLayerOver();
        step(120);
        EXPECT_EQ(props(g), expected);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

// Each case spoils one asset the dialog needs. The outcome is the same for all: one log line, no
// pause, no target intro and no prop.
TEST_F(GifLayerTest, AGiftThatCannotBeBuiltStartsPlayAtOnceWithoutAProp) {
    const struct {
        const char* what;
        AssetChanges changes;
    } cases[] = {
        {"node file missing", {{"csb_ui/ui_gif/GifLayer.csb", std::nullopt}}},
        {"node file broken", {{"csb_ui/ui_gif/GifLayer.csb", std::string("not a node file")}}},
        {"skeleton missing", {{"csb_ui/ui_gif/lihe.json", std::nullopt}}},
        {"no opening animation",
         {{"csb_ui/ui_gif/lihe.json",
           std::string(R"({"format":"velmora-skeleton","version":1,"bones":[{"name":"root"}],)"
                       R"("animations":{"animation3_1":{},"animation3_2":{}}})")}}},
    };
    // An asset set to nullopt is missing and one given a string has that text as its content. The
    // last case is a well-formed skeleton that has two animations but not the opening one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::FileUtils::instance().setAssetRoot(makeAlteredAssets(dir_ / c.what, c.changes).string());
        // Node files and skeletons read by earlier tests are kept in memory; without the purge the
        // intact dialog would be built from there.
        engine::NodeReader::purgeCache();
        engine::SkeletonAnimation::purgeCache();
        log_.clear();
        bridge_->clearCalls();
        // A leftover kind must be cleared even though no dialog comes up to do it, or it could end
        // up on the board.
        GameStore::setInt(GameKeys::kGifCurrentDJ, 2);

        GameScene_Jelly* g = open(5);
        EXPECT_EQ(gifOf(g), nullptr);
        EXPECT_EQ(logCount("gift dialog cannot be built, level 5 starts at once"), 1);
        EXPECT_FALSE(GameScene_Jelly::blPause);
        EXPECT_FALSE(g->getChildByName("DLGBK")->isVisible());
        // The intro is skipped along with the gift, so the level is playable straight away.
        EXPECT_FALSE(g->layerTarge->isVisible());
        EXPECT_TRUE(props(g).empty());
        EXPECT_EQ(GameStore::getInt(GameKeys::kGifCurrentDJ, -1), 0);
        EXPECT_EQ(bridge_->countOf("ShowGiftAd"), 0);
    }
    // The asset root and both caches are shared by the whole process, so later tests would
    // otherwise read the altered files. The loop uses only EXPECT checks, so a failing case still
    // reaches this point.
    engine::FileUtils::instance().setAssetRoot(VELMORA_ASSET_ROOT);
    engine::NodeReader::purgeCache();
    engine::SkeletonAnimation::purgeCache();
}

}  // namespace
