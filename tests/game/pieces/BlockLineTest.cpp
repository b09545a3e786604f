// Obstacle blocks and fences: pictures per layer, damage, the block-clear event.
#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "pieces/FruitBlock_Jelly.h"
#include "pieces/FruitLine_Jelly.h"
#include "tests/game/pieces/PiecesTestSupport.h"

namespace {

// Creates blocks and fences directly, hits them with updateIndex and compares picture, remaining
// layers and raised events. The fixture listens for the block-clear event and gathers its user
// data in cleared_, so a test can tell both how often the event came and which block it was about.
// Fences go through the same fixture to show that they leave cleared_ empty.
class BlockLineTest : public PiecesTest {
protected:
    void SetUp() override {
        PiecesTest::SetUp();
        // The callback writes into this fixture through the captured pointer, and the dispatcher
        // it is added to is the one shared through the Director.
        listener_ = engine::Director::getInstance().getEventDispatcher()->addCustomEventListener(
            "custom_event_blockclear",
            [this](engine::EventCustom* e) { cleared_.push_back(e->getUserData()); });
    }
    // Holds one raw pointer per event, in order of arrival; the tests compare these pointers but
    // do not follow them.
    std::vector<void*> cleared_;
    engine::EventListenerCustom* listener_ = nullptr;
};

// The picture follows the layer count, while getSpriteName gives the one-layer picture whatever
// the count: ice with 2 layers is drawn with ice2 but names ice1.
TEST_F(BlockLineTest, BlockPicturesByKindAndLayers) {
    struct Case {
        FruitType_Jelly type;
        int layers;
        const char* picture;
        const char* single;  // getSpriteName: the one-layer picture
    };
    const Case cases[] = {
        {FT_Ice, 1, "ice1_jelly.png", "ice1_jelly.png"},
        {FT_Ice, 2, "ice2_jelly.png", "ice1_jelly.png"},
        {FT_LinkIce, 1, "link_ice1_jelly.png", "link_ice1_jelly.png"},
        {FT_LinkIce, 2, "link_ice2_jelly.png", "link_ice1_jelly.png"},
        {FT_Land, 1, "land1_jelly.png", "land1_jelly.png"},
        {FT_Land, 2, "land2_jelly.png", "land1_jelly.png"},
        {FT_NiKuai, 1, "nikuan1_jelly.png", "nikuan1_jelly.png"},
        {FT_NiKuai, 2, "nikuan2_jelly.png", "nikuan1_jelly.png"},
        {FT_GuaiWu, 1, "guaiwu1_jelly.png", "guaiwu1_jelly.png"},
        {FT_HideImg, 1, "hideimg_jelly.png", "hideimg_jelly.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        FruitBlock_Jelly* block = FruitBlock_Jelly::create(c.type, c.layers);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(pictureOf(block), c.picture);
        EXPECT_TRUE(pictureLoaded(block));
        EXPECT_EQ(block->GetType(), c.type);
        EXPECT_EQ(block->GetIndex(), c.layers);
        EXPECT_EQ(block->getSpriteName(), c.single);
        // A fruit kind has no block picture, so the lookup gives an empty name; create gives null
        // for such a kind.
        EXPECT_EQ(block->getImgName(FT_Fruit1), "");
        block->SetXY_FB(4, 7);
        EXPECT_EQ(block->GetX(), 4);
        EXPECT_EQ(block->GetY(), 7);
    }
    EXPECT_EQ(FruitBlock_Jelly::create(FT_None, 1), nullptr);
    EXPECT_EQ(FruitBlock_Jelly::create(FT_Fruit2, 1), nullptr);  // not a block kind
}

TEST_F(BlockLineTest, BlockLosesALayerPerHitAndAnnouncesItsEnd) {
    struct Case {
        // A block with n layers has n - 1 entries here, because the last hit leaves the picture as
        // it was.
        FruitType_Jelly type;
        int layers;
        std::vector<std::string> pictures;  // after each hit but the last
    };
    const Case cases[] = {
        {FT_Ice, 2, {"ice1_jelly.png"}},
        {FT_LinkIce, 2, {"link_ice1_jelly.png"}},
        {FT_Land, 2, {"land1_jelly.png"}},
        {FT_NiKuai, 2, {"nikuan1_jelly.png"}},
        {FT_GuaiWu, 1, {}},
        {FT_HideImg, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The list is shared by the cases, so it is emptied to make the count of 1 below belong to
        // this block alone.
        cleared_.clear();
        FruitBlock_Jelly* block = FruitBlock_Jelly::create(c.type, c.layers);
        // The block needs a parent here so that the check at the end can show that the last hit
        // does not detach it.
        board_->addChild(block, 16);
        const std::string first = pictureOf(block);
        // For two-layer ice, the first hit gives index 1, the ice1 picture and no event; the hit
        // after the loop gives index 0 and the event.
        for (const std::string& picture : c.pictures) {
            block->updateIndex();
            EXPECT_EQ(pictureOf(block), picture);
            EXPECT_TRUE(cleared_.empty());
        }
        block->updateIndex();
        EXPECT_EQ(block->GetIndex(), 0);
        // An assert rather than an expect, because the next line reads the first entry.
        ASSERT_EQ(cleared_.size(), 1u);
        EXPECT_EQ(cleared_[0], block);
        // The last hit changes no picture; removing the block is the caller's work.
        EXPECT_EQ(pictureOf(block), c.pictures.empty() ? first : c.pictures.back());
        EXPECT_EQ(block->getParent(), board_.get());
    }
}

// One picture serves both directions: dir 1 leaves it upright and dir 0 turns it by 90 degrees.
TEST_F(BlockLineTest, FencePicturesAndTurn) {
    struct Case {
        int layers, dir;
        const char* picture;
        float rotation;
    };
    const Case cases[] = {
        {1, 1, "lineshu1_jelly.png", 0},   {2, 1, "lineshu2_jelly.png", 0},
        {99, 1, "lineshu99_jelly.png", 0}, {1, 0, "lineshu1_jelly.png", 90},
        {2, 0, "lineshu2_jelly.png", 90},  {99, 0, "lineshu99_jelly.png", 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " dir " + std::to_string(c.dir));
        FruitLine_Jelly* fence = FruitLine_Jelly::create(c.layers, c.dir);
        ASSERT_NE(fence, nullptr);
        EXPECT_EQ(pictureOf(fence), c.picture);
        EXPECT_TRUE(pictureLoaded(fence));
        EXPECT_FLOAT_EQ(fence->getRotation(), c.rotation);
        EXPECT_EQ(fence->GetIndex(), c.layers);
        EXPECT_EQ(fence->LineDir, c.dir);
    }
}

TEST_F(BlockLineTest, FenceDamage) {
    FruitLine_Jelly* top = FruitLine_Jelly::create(2, 0);
    top->updateIndex();
    EXPECT_EQ(top->GetIndex(), 1);
    EXPECT_EQ(pictureOf(top), "lineshu1_jelly.png");
    // The turn from creation has to survive the change of picture.
    EXPECT_FLOAT_EQ(top->getRotation(), 90.0f);
    top->updateIndex();
    EXPECT_EQ(top->GetIndex(), 0);  // the caller removes it now
    EXPECT_EQ(pictureOf(top), "lineshu1_jelly.png");

    // A fence with 99 layers does not wear down: five hits leave both the count and the picture as
    // they were.
    FruitLine_Jelly* wall = FruitLine_Jelly::create(99, 1);
    for (int i = 0; i < 5; ++i) wall->updateIndex();
    EXPECT_EQ(wall->GetIndex(), 99);
    EXPECT_EQ(pictureOf(wall), "lineshu99_jelly.png");
    EXPECT_TRUE(cleared_.empty());  // fences raise no event
}

}  // namespace
