// Prop previews and target counters.
#include <string>

#include "engine/nodefile/NodeReader.h"
#include "engine/ui/Text.h"
#include "pieces/DaoJu_Jelly.h"
#include "pieces/JellyMuBiao.h"
#include "tests/game/pieces/PiecesTestSupport.h"

namespace {

using DaoJuTest = PiecesTest;

// Checks the preview of each listed prop. The row prop has no effect file of its own here: it uses
// the column effect turned by 90 degrees. The colour prop has a picture but starts hidden, and the
// last two props are visible sprites without a picture.
TEST_F(DaoJuTest, PreviewByProp) {
    struct Case {
        FruitDJ_Jelly dj;
        const char* picture;  // "" for an empty sprite
        const char* effect;   // "" for none
        float rotation;
        bool visible;
    };
    const Case cases[] = {
        {DJ_Heng, "daojubk_jelly.png", "play_effect_shubaozha_xunhuan_daiji.csb", 90, true},
        {DJ_Shu, "daojubk_jelly.png", "play_effect_shubaozha_xunhuan_daiji.csb", 0, true},
        {DJ_ZhouWei, "daojubk_jelly.png", "play_effect_fanweibaozha_xunhuan_daiji.csb", 0, true},
        {DJ_TongSe, "color_jelly.png", "", 0, false},
        {DJ_ZhouWeiBian, "", "", 0, true},
        {DJ_LianJie, "", "", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dj);
        DaoJu_Jelly* preview = DaoJu_Jelly::create(c.dj, FT_Fruit3);
        ASSERT_NE(preview, nullptr);
        board_->addChild(preview, 26);
        EXPECT_EQ(DaoJu_Jelly::getImgName(c.dj), c.picture);
        EXPECT_EQ(pictureOf(preview), c.picture);
        // An empty sprite has no picture that could have been loaded, so this is checked only
        // where a name is expected.
        if (*c.picture) {
            EXPECT_TRUE(pictureLoaded(preview));
        }
        EXPECT_EQ(preview->DJKind, c.dj);
        // The colour is kept for every prop in the table, even where the picture does not depend
        // on it.
        EXPECT_EQ(preview->DJColor, FT_Fruit3);
        EXPECT_EQ(preview->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        EXPECT_EQ(preview->isVisible(), c.visible);
        engine::Node* effect = preview->getChildByTag(DaoJu_Jelly::kEffectTag);
        if (*c.effect) {
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(effect->getName(), c.effect);
            EXPECT_EQ(effect->getLocalZOrder(), 10);
            EXPECT_FLOAT_EQ(effect->getRotation(), c.rotation);
            EXPECT_EQ(effect->getPosition(), engine::Vec2(preview->getContentSize().width / 2,
                                                          preview->getContentSize().height / 2));
            // Loops on its own for as long as the preview stands.
            step(150);
            // After 150 frames the same node must still stand under the tag, with one running
            // action: it loops instead of being removed or created again.
            EXPECT_EQ(preview->getChildByTag(DaoJu_Jelly::kEffectTag), effect);
            EXPECT_EQ(effect->getNumberOfRunningActions(), 1u);
        } else {
            EXPECT_EQ(effect, nullptr);
        }
    }
    // DJ_None gives no preview at all, unlike the props above that give an empty sprite.
    EXPECT_EQ(DaoJu_Jelly::create(DJ_None, FT_Fruit1), nullptr);
}

// Builds target counters and follows their number, tick and icon pulse as things are collected.
// SetAddFen_Jelly counts Count down and may start the pulse, AddFen counts it up, and MuNumber
// keeps the original amount. The counters hang on board_, so step can run their actions.
class JellyMuBiaoTest : public PiecesTest {
protected:
    JellyMuBiao* counter(FruitType_Jelly type, int count, int inDialog = 0) {
        JellyMuBiao* mu = JellyMuBiao::create(type, count, inDialog, 0);
        // A kind without a counter gives null, which is passed on so that the test can assert on
        // it.
        if (mu) board_->addChild(mu);
        return mu;
    }
};

TEST_F(JellyMuBiaoTest, IconsByKind) {
    struct Case {
        FruitType_Jelly type;
        const char* icon;
    };
    // Fruits 1, 6 and 8 use their piece picture, 9 and 10 have dot pictures, and the block kinds
    // show their one-layer picture with a mu_ prefix.
    const Case cases[] = {
        {FT_Fruit1, "fruit1_jelly.png"},
        {FT_Fruit6, "fruit6_jelly.png"},
        {FT_Fruit8, "fruit8_jelly.png"},
        {FT_Fruit9, "dot9_jelly.png"},
        {FT_Fruit10, "dot10_jelly.png"},
        {FT_FromMode, "mu_frommode_jelly.png"},
        {FT_Ice, "mu_ice1_jelly.png"},
        {FT_LinkIce, "mu_link_ice1_jelly.png"},
        {FT_Land, "mu_land1_jelly.png"},
        {FT_NiKuai, "mu_nikuan1_jelly.png"},
        {FT_GuaiWu, "mu_guaiwu1_jelly.png"},
        {FT_DjMao, "mu_djmao_jelly.png"},
        {FT_ModeCount, "mu_modecount_jelly.png"},
        {FT_ClearMacNumber, "mu_clearmacnumber_jelly.png"},
        {FT_HideImg, "hideimg_jelly.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        EXPECT_EQ(JellyMuBiao::getImgName(c.type), c.icon);
        JellyMuBiao* mu = counter(c.type, 5);
        ASSERT_NE(mu, nullptr);
        ASSERT_NE(mu->spIcon, nullptr);
        EXPECT_EQ(pictureOf(mu->spIcon), c.icon);
        EXPECT_TRUE(pictureLoaded(mu->spIcon));
        EXPECT_EQ(mu->MuType, c.type);
    }
    // These kinds have no icon, which shows as an empty name rather than a failure.
    for (FruitType_Jelly other : {FT_FromToMode, FT_Holder}) EXPECT_EQ(JellyMuBiao::getImgName(other), "");
    EXPECT_EQ(JellyMuBiao::create(FT_None, 3, 0, 0), nullptr);
}

TEST_F(JellyMuBiaoTest, LayoutFromTheNodeFile) {
    for (int inDialog : {0, 1}) {
        SCOPED_TRACE(inDialog);
        JellyMuBiao* mu = counter(FT_Ice, 12, inDialog);
        ASSERT_NE(mu, nullptr);
        EXPECT_EQ(mu->Count, 12);
        EXPECT_EQ(mu->MuNumber, 12);
        EXPECT_FALSE(mu->blBusy);
        EXPECT_FALSE(mu->IsWin());

        ASSERT_EQ(mu->getChildrenCount(), 1u);
        engine::Node* layout = mu->getChildren().at(0);
        EXPECT_FLOAT_EQ(layout->getScale(), 0.8f);
        engine::Node* holder = layout->getChildByName("node");
        ASSERT_NE(holder, nullptr);
        // The file's own sprite only marks the place: the real icon joins it under the same holder
        // and the original is hidden.
        EXPECT_EQ(mu->spIcon->getParent(), holder);
        EXPECT_FALSE(holder->getChildByName("sprite")->isVisible());
        // The members point at the nodes inside the loaded layout, so changing them changes what
        // is drawn.
        EXPECT_EQ(mu->lbNum, layout->getChildByName("lbNum"));
        EXPECT_EQ(mu->lbNum->getString(), "12");
        EXPECT_TRUE(mu->lbNum->isVisible());
        EXPECT_EQ(mu->spGou, layout->getChildByName("spGou"));
        EXPECT_FALSE(mu->spGou->isVisible());
    }
    // The HUD and the target dialog each lay out from their own file.
    const struct {
        int inDialog;
        const char* file;
    } layouts[] = {{0, "JellyMuBiaoMode.csb"}, {1, "JellyMubiaoMode2.csb"}};
    for (const auto& l : layouts) {
        // A fresh copy of the file provides the expected positions, so moving nodes in the file
        // needs no change here.
        engine::Node* file = engine::NodeReader::createNode(l.file);
        ASSERT_NE(file, nullptr) << l.file;
        JellyMuBiao* mu = counter(FT_Ice, 1, l.inDialog);
        EXPECT_EQ(mu->lbNum->getPosition(), file->getChildByName("lbNum")->getPosition()) << l.file;
        EXPECT_EQ(mu->spGou->getPosition(), file->getChildByName("spGou")->getPosition()) << l.file;
    }
    // Without this the loop above could pass even if both settings used one file, should the two
    // files agree.
    EXPECT_NE(counter(FT_Ice, 1, 0)->lbNum->getPosition(), counter(FT_Ice, 1, 1)->lbNum->getPosition());
}

TEST_F(JellyMuBiaoTest, CollectingCountsDownToTheTick) {
    JellyMuBiao* mu = counter(FT_Fruit2, 2);
    mu->SetAddFen_Jelly();
    EXPECT_EQ(mu->Count, 1);
    EXPECT_EQ(mu->lbNum->getString(), "1");
    EXPECT_FALSE(mu->spGou->isVisible());
    // 30 frames are half a second, enough for the first pulse to end, so the second collection
    // meets an idle icon.
    step(30);
    mu->SetAddFen_Jelly();
    EXPECT_EQ(mu->Count, 0);
    EXPECT_TRUE(mu->IsWin());
    EXPECT_TRUE(mu->spGou->isVisible());
    EXPECT_FALSE(mu->lbNum->isVisible());
    // MuNumber still holds the original 2 although Count has reached 0.
    EXPECT_EQ(mu->MuNumber, 2);

    // Further collections stay at 0 and no longer pulse.
    step(30);
    mu->SetAddFen_Jelly();
    EXPECT_EQ(mu->Count, 0);
    EXPECT_FALSE(mu->blBusy);
    EXPECT_EQ(mu->spIcon->getNumberOfRunningActions(), 0u);

    // A monster spread raises it again; the tick stays.
    mu->AddFen();
    EXPECT_EQ(mu->Count, 1);
    EXPECT_EQ(mu->lbNum->getString(), "1");
    EXPECT_FALSE(mu->IsWin());
    EXPECT_TRUE(mu->spGou->isVisible());
}

// With an amount of 0 the target is met from the start, but the swap from number to tick happens
// only in SetAddFen_Jelly. That call must leave Count at 0 and not take it to -1.
TEST_F(JellyMuBiaoTest, AmountZeroIsMetButShowsItsNumberUntilTheFirstCollection) {
    JellyMuBiao* mu = counter(FT_Land, 0);
    EXPECT_TRUE(mu->IsWin());
    EXPECT_TRUE(mu->lbNum->isVisible());
    EXPECT_EQ(mu->lbNum->getString(), "0");
    EXPECT_FALSE(mu->spGou->isVisible());
    mu->SetAddFen_Jelly();
    EXPECT_EQ(mu->Count, 0);
    EXPECT_TRUE(mu->spGou->isVisible());
    EXPECT_FALSE(mu->lbNum->isVisible());
    EXPECT_FALSE(mu->blBusy);  // met already: no pulse
}

TEST_F(JellyMuBiaoTest, IconPulse) {
    JellyMuBiao* mu = counter(FT_Fruit3, 5);
    // The icon's own scale need not be 1, so the pulse is measured against the scale it starts
    // with.
    const float base = mu->spIcon->getScale();
    mu->SetAddFen_Jelly();
    EXPECT_TRUE(mu->blBusy);
    step(12);  // 0.2 s: grown by 1.6
    EXPECT_NEAR(mu->spIcon->getScale(), base * 1.6f, 0.05f);
    // A second collection during the pulse counts but starts no second pulse.
    mu->SetAddFen_Jelly();
    // 5 - 2 = 3: blBusy holds back the second pulse only, not the counting.
    EXPECT_EQ(mu->Count, 3);
    EXPECT_EQ(mu->spIcon->getNumberOfRunningActions(), 1u);
    // 12 + 14 = 26 frames, about 0.43 s, by which time the pulse has ended, cleared blBusy and
    // restored the scale.
    step(14);
    EXPECT_FALSE(mu->blBusy);
    EXPECT_NEAR(mu->spIcon->getScale(), base, 1e-4f);
    // The next one pulses again.
    mu->SetAddFen_Jelly();
    EXPECT_TRUE(mu->blBusy);
    EXPECT_EQ(mu->Count, 2);
}

// This kind counts 3 down to 1 like the others, but its icon stays still and blBusy is never set.
TEST_F(JellyMuBiaoTest, MaoCounterNeverPulses) {
    JellyMuBiao* mu = counter(FT_DjMao, 3);
    mu->SetAddFen_Jelly();
    mu->SetAddFen_Jelly();
    EXPECT_FALSE(mu->blBusy);
    EXPECT_EQ(mu->spIcon->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(mu->Count, 1);
}

}  // namespace
