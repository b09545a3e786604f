// Fruit pieces: pictures per kind, count-down number, selected look, kind changes and props.
#include <functional>
#include <string>
#include <vector>

#include "engine/label/Label.h"
#include "pieces/JellyMode.h"
#include "tests/game/pieces/PiecesTestSupport.h"

namespace {

// Puts single pieces on the board and follows what changes their look: a count, a prop, selection
// and a temporary kind. The picture depends on these together, so the tests combine them and
// compare the drawn picture with the one expected. Effects and pulses run on step, and a few tests
// count frames of 1/60 s to reach a given moment.
class JellyModeTest : public PiecesTest {
protected:
    // A kind without a piece gives null and is not added; otherwise the board holds the piece and
    // runs its actions.
    JellyMode* piece(FruitType_Jelly type) {
        JellyMode* p = JellyMode::create(type);
        if (p) board_->addChild(p, 15);
        return p;
    }
};

TEST_F(JellyModeTest, PicturesAndNamesByKind) {
    struct Case {
        FruitType_Jelly type;
        const char* picture;
        bool named;  // "FRUIT" marks pieces that link by colour
    };
    const Case cases[] = {
        {FT_Fruit1, "fruit1_jelly.png", true},     {FT_Fruit2, "fruit2_jelly.png", true},
        {FT_Fruit3, "fruit3_jelly.png", true},     {FT_Fruit4, "fruit4_jelly.png", true},
        {FT_Fruit5, "fruit5_jelly.png", true},     {FT_Fruit6, "fruit6_jelly.png", true},
        {FT_Fruit7, "fruit7_jelly.png", true},     {FT_Fruit10, "fruit10_jelly.png", true},
        {FT_FromMode, "frommode_jelly.png", true}, {FT_FromToMode, "fromtomode_jelly.png", true},
        {FT_DjMao, "djmao_jelly.png", false},      {FT_Holder, "fruit1_jelly.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        JellyMode* p = piece(c.type);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(pictureOf(p), c.picture);
        EXPECT_TRUE(pictureLoaded(p));
        EXPECT_EQ(p->getSpriteName(), c.picture);
        EXPECT_EQ(p->getName() == "FRUIT", c.named);
        EXPECT_EQ(p->GetType(), c.type);
        EXPECT_EQ(p->GetDJType(), DJ_None);
        EXPECT_EQ(p->GetMaxCount(), 0);
        EXPECT_FALSE(p->IsModeCount());
        // FT_None in SaveType means that no temporary kind change is pending.
        EXPECT_EQ(p->SaveType, FT_None);
        EXPECT_EQ(p->SelEffect, nullptr);
    }
    // No piece for no kind, nor for kinds that have no piece picture.
    EXPECT_EQ(JellyMode::create(FT_None), nullptr);
    EXPECT_EQ(JellyMode::create(FT_Ice), nullptr);
    EXPECT_EQ(JellyMode::create(FT_ModeCount), nullptr);
}

TEST_F(JellyModeTest, PropPicturesOverrideTheKind) {
    JellyMode* p = piece(FT_Fruit5);
    // The holder has no selected picture, although it does have a normal one.
    EXPECT_EQ(p->getSelImgName(FT_Holder), "");
    EXPECT_EQ(p->getSelImgName(FT_DjMao), "djmao_jelly.png");
    EXPECT_EQ(p->getImgName(FT_Ice), "");

    // SetDaoJuDan only records the prop. Later picture lookups follow it, but the sprite is not
    // redrawn by this call.
    p->SetDaoJuDan(DJ_TongSe);
    EXPECT_EQ(pictureOf(p), "fruit5_jelly.png");  // no visual change
    // With the colour prop the kind passed in no longer matters, not even for the mao piece.
    for (FruitType_Jelly t : {FT_Fruit1, FT_Fruit5, FT_DjMao}) EXPECT_EQ(p->getImgName(t), "color_jelly.png");
    EXPECT_EQ(p->getSpriteName(), "color_jelly.png");
    p->SetDaoJuDan(DJ_LianJie);
    EXPECT_EQ(p->getImgName(FT_Fruit2), "linkcolor_jelly.png");
    p->SetDaoJuDan(DJ_ZhouWeiBian);
    // The ring prop does not override this lookup; its ring picture is chosen when the piece is
    // selected or reset.
    EXPECT_EQ(p->getImgName(FT_Fruit2), "fruit2_jelly.png");
}

TEST_F(JellyModeTest, PositionIsTheCellCentre) {
    // Placed at the bottom centre of cell (2, 3) of a board with its origin at (40, 100).
    JellyMode* p = piece(FT_Fruit1);
    p->SetXY(2, 3);
    p->setAnchorPoint(engine::Vec2(0.5f, 0));
    // The node itself stands at x = 40 + 120 = 160 and y = 100 + 180 - 30 = 250, the bottom edge
    // of a cell 60 high.
    p->setPosition(40 + 2 * 60, 100 + 3 * 60 - 30);
    EXPECT_EQ(p->GetX(), 2);
    EXPECT_EQ(p->GetY(), 3);
    // The piece reports 250 + 30 = 280, the cell centre, and not the position that was set.
    EXPECT_EQ(p->getPosition(), engine::Vec2(160, 280));
    // Through the base type the raw position comes back. The function is chosen by static type, so
    // code holding a Node pointer and code holding a JellyMode pointer get different heights for
    // the same piece.
    EXPECT_EQ(static_cast<engine::Node*>(p)->getPosition(), engine::Vec2(160, 250));
}

TEST_F(JellyModeTest, CountDownNumber) {
    JellyMode* p = piece(FT_Fruit2);
    p->SetMaxCount(3);
    ASSERT_TRUE(p->IsModeCount());
    // The label exists only after SetMaxCount, so it must not be read on a plain piece.
    engine::Label* label = p->lbCount;
    EXPECT_EQ(label->getParent(), p);
    EXPECT_EQ(label->getBMFontFilePath(), "game_move.fnt");
    EXPECT_TRUE(label->hasFont());
    EXPECT_EQ(label->getString(), "3");
    EXPECT_TRUE(label->isVisible());
    EXPECT_FLOAT_EQ(label->getScale(), 0.7f);
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getPosition(),
              engine::Vec2(p->getContentSize().width / 2, p->getContentSize().height / 2));
    EXPECT_EQ(pictureOf(p), "fruitmove2_jelly.png");
    EXPECT_TRUE(pictureLoaded(p));

    // A chain preview shows the count to come; the count itself stays.
    p->SetMaxCountLabel(1);
    EXPECT_EQ(label->getString(), "1");
    EXPECT_EQ(p->GetMaxCount(), 3);
    // A previewed count of 0 hides the label instead of showing a zero.
    p->SetMaxCountLabel(0);
    EXPECT_FALSE(label->isVisible());
    // Leaving the chain shows the real count again.
    p->RunNoSelMode_Jelly();
    EXPECT_EQ(label->getString(), "3");
    EXPECT_TRUE(label->isVisible());

    // A second SetMaxCount reuses the label.
    p->SetMaxCount(2);
    // The same label node must be kept; a second one would be drawn over the first.
    EXPECT_EQ(p->lbCount, label);
    EXPECT_EQ(label->getString(), "2");
    EXPECT_EQ(p->GetMaxCount(), 2);
}

TEST_F(JellyModeTest, CountDownAtZeroLooksAndSelectsLikeAPlainFruit) {
    JellyMode* p = piece(FT_Fruit4);
    // The piece first gets a real count, so that the label exists and the count picture is in use
    // before 0 takes them back.
    p->SetMaxCount(2);
    p->SetMaxCount(0);
    // The piece stays a count-down piece at 0; only its label, picture and selected look fall back
    // to those of a plain fruit.
    EXPECT_TRUE(p->IsModeCount());
    EXPECT_FALSE(p->lbCount->isVisible());

    p->RunSelMode_Jelly();
    EXPECT_EQ(effectsOf(p, "play_effect_xuanze_green.csb").size(), 1u);
    EXPECT_EQ(p->SelEffect, effectsOf(p, "play_effect_xuanze_green.csb")[0]);
    p->RunNoSelMode_Jelly();
    EXPECT_EQ(p->SelEffect, nullptr);
    EXPECT_FALSE(p->lbCount->isVisible());
    EXPECT_EQ(pictureOf(p), "fruit4_jelly.png");
}

TEST_F(JellyModeTest, CountDownSelectedShowsItsCountPicture) {
    JellyMode* p = piece(FT_Fruit3);
    p->SetMaxCount(4);
    p->RunSelMode_Jelly();
    // Above 0 the count picture stands in for the colour effect, so SelEffect stays null while the
    // piece is selected.
    EXPECT_EQ(p->SelEffect, nullptr);
    EXPECT_EQ(effectCount(p), 0);
    EXPECT_EQ(pictureOf(p), "fruitmove3_jelly.png");
    EXPECT_EQ(p->getNumberOfRunningActions(), 1u);  // the pulse
}

// The effect belongs to the kind, one file for each of the first six fruits; a mix-up would still
// play something, just in the wrong colour.
TEST_F(JellyModeTest, EachColourSelectsWithItsOwnEffect) {
    const struct {
        FruitType_Jelly kind;
        const char* effect;
    } cases[] = {
        {FT_Fruit1, "play_effect_xuanze_red.csb"},    {FT_Fruit2, "play_effect_xuanze_orange.csb"},
        {FT_Fruit3, "play_effect_xuanze_blue.csb"},   {FT_Fruit4, "play_effect_xuanze_green.csb"},
        {FT_Fruit5, "play_effect_xuanze_purple.csb"}, {FT_Fruit6, "play_effect_xuanze_yellow.csb"},
    };
    for (const auto& c : cases) {
        JellyMode* p = piece(c.kind);
        p->RunSelMode_Jelly();
        ASSERT_NE(p->SelEffect, nullptr) << c.effect;
        EXPECT_EQ(p->SelEffect->getName(), c.effect);
    }
}

TEST_F(JellyModeTest, SelectedLookPlaysTheColourEffectAndPulses) {
    JellyMode* p = piece(FT_Fruit3);
    const engine::Vec2 centre(p->getContentSize().width / 2, p->getContentSize().height / 2);
    p->RunSelMode_Jelly();
    ASSERT_NE(p->SelEffect, nullptr);
    engine::Node* effect = p->SelEffect;
    EXPECT_EQ(effect->getName(), "play_effect_xuanze_blue.csb");
    EXPECT_EQ(effect->getParent(), p);
    EXPECT_EQ(effect->getLocalZOrder(), 1);
    EXPECT_EQ(effect->getPosition(), centre);
    EXPECT_TRUE(effect->isVisible());
    EXPECT_FLOAT_EQ(effect->getScale(), 0.5f);  // the file's own scale until its last frame

    // 0.35 s up to 1.15, 0.35 s back down to 1.0, forever.
    step(21);
    EXPECT_NEAR(p->getScale(), 1.15f, 0.02f);
    // 25 frames in total, one past the last frame of the effect, which is where its scale has
    // reached 1.
    step(4);  // past the effect's last frame (24)
    EXPECT_FLOAT_EQ(effect->getScale(), 1.0f);
    EXPECT_EQ(p->SelEffect, effect);  // played once, but stays until the piece leaves the chain
    // 25 + 17 = 42 frames are 0.7 s, the end of one full pulse; 21 more frames reach the second
    // peak at 1.05 s.
    step(17);
    EXPECT_NEAR(p->getScale(), 1.0f, 0.02f);
    step(21);
    EXPECT_NEAR(p->getScale(), 1.15f, 0.02f);

    p->RunNoSelMode_Jelly();
    EXPECT_EQ(p->SelEffect, nullptr);
    EXPECT_EQ(effectCount(p), 0);
    EXPECT_FLOAT_EQ(p->getScale(), 1.0f);
    EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
    // Half a second more shows that no pulse is left running to move the scale again.
    step(30);
    EXPECT_FLOAT_EQ(p->getScale(), 1.0f);
}

TEST_F(JellyModeTest, SelectedLookWithPropsDrawnAsThePicture) {
    struct Case {
        FruitDJ_Jelly dj;
        // For the colour and link props the effect is still created and kept in SelEffect, but it
        // is hidden; for the row prop it shows.
        bool effectVisible;
        const char* picture;  // while selected
    };
    const Case cases[] = {
        {DJ_TongSe, false, "fruit6_jelly.png"},
        {DJ_LianJie, false, "fruit6_jelly.png"},
        {DJ_Heng, true, "fruit6_jelly.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dj);
        JellyMode* p = piece(FT_Fruit6);
        p->SetDaoJuDan(c.dj);
        p->RunSelMode_Jelly();
        ASSERT_NE(p->SelEffect, nullptr);
        EXPECT_EQ(p->SelEffect->getName(), "play_effect_xuanze_yellow.csb");
        EXPECT_EQ(p->SelEffect->isVisible(), c.effectVisible);
        EXPECT_EQ(pictureOf(p), c.picture);
    }
    // The ring prop shows its ring picture instead of an effect, selected and not.
    JellyMode* ring = piece(FT_Fruit6);
    ring->SetDaoJuDan(DJ_ZhouWeiBian);
    ring->RunSelMode_Jelly();
    EXPECT_EQ(ring->SelEffect, nullptr);
    EXPECT_EQ(effectCount(ring), 0);
    EXPECT_EQ(pictureOf(ring), "zhouweibian6_jelly.png");
    EXPECT_TRUE(pictureLoaded(ring));
    // The ring piece has no effect, yet it still pulses: the one action is the pulse, and leaving
    // the chain stops it.
    EXPECT_EQ(ring->getNumberOfRunningActions(), 1u);
    ring->RunNoSelMode_Jelly();
    EXPECT_EQ(pictureOf(ring), "zhouweibian6_jelly.png");
    EXPECT_EQ(ring->getNumberOfRunningActions(), 0u);
}

TEST_F(JellyModeTest, LeavingTheChainShowsAHiddenPropEffectAgain) {
    JellyMode* p = piece(FT_Fruit1);
    // The quick form attaches the idle effect at once, so it can be fetched without stepping.
    p->SetDaoJu_Jelly(DJ_Shu, true, nullptr);
    engine::Node* idle = p->getChildByTag(JellyMode::kDaoJuEffectTag);
    ASSERT_NE(idle, nullptr);
    p->SetDaoJuVisible(false);
    EXPECT_FALSE(idle->isVisible());
    // Selecting and leaving again is enough to undo the earlier hiding; nobody calls
    // SetDaoJuVisible(true) here.
    p->RunSelMode_Jelly();
    p->RunNoSelMode_Jelly();
    EXPECT_TRUE(idle->isVisible());
}

TEST_F(JellyModeTest, ResetPictures) {
    struct Case {
        const char* name;
        FruitType_Jelly type;
        FruitDJ_Jelly dj;
        // 0 is a real case of its own: a count-down piece that has run out, which must reset to
        // the plain fruit picture.
        int maxCount;  // -1: not a count-down piece
        const char* picture;
    };
    const Case cases[] = {
        {"plain", FT_Fruit2, DJ_None, -1, "fruit2_jelly.png"},
        {"ring prop", FT_Fruit2, DJ_ZhouWeiBian, -1, "zhouweibian2_jelly.png"},
        {"colour prop", FT_Fruit2, DJ_TongSe, -1, "color_jelly.png"},
        {"count-down", FT_Fruit2, DJ_None, 3, "fruitmove2_jelly.png"},
        {"count-down at 0", FT_Fruit2, DJ_None, 0, "fruit2_jelly.png"},
        {"mao", FT_DjMao, DJ_None, -1, "djmao_jelly.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JellyMode* p = piece(c.type);
        if (c.maxCount >= 0) p->SetMaxCount(c.maxCount);
        p->SetDaoJuDan(c.dj);
        p->RunSelMode_Jelly();
        // Five frames leave the pulse under way, so StopAll_Jelly has a running action and a
        // changed scale to put right.
        step(5);
        p->StopAll_Jelly();
        EXPECT_EQ(p->SelEffect, nullptr);
        EXPECT_EQ(effectCount(p), 0);
        EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(p->getScale(), 1.0f);
        // StopAll_Jelly redraws the piece from its state. The colour prop was only recorded
        // through SetDaoJuDan, and its picture appears here.
        EXPECT_EQ(pictureOf(p), c.picture);
    }
}

// ChangType with a kind works as a toggle. From fruit 1 a change to fruit 3 saves fruit 1; the
// next call with any kind restores the saved one and clears SaveType. ChangType(true) leaves the
// saved kind in place, while ChangType(false) clears it and so makes the new kind permanent.
TEST_F(JellyModeTest, TemporaryKindChange) {
    // Steps: a kind is ChangType(kind); kKeep / kCommit are ChangType(true / false).
    constexpr int kKeep = -1, kCommit = -2;
    struct Case {
        const char* name;
        FruitType_Jelly type;
        FruitDJ_Jelly dj;
        int maxCount;  // -1: not a count-down piece
        std::vector<int> steps;
        // finalSave is FT_None when no change is pending: after a restore, after a commit, or when
        // the change was ignored.
        FruitType_Jelly finalType, finalSave;
        const char* picture;
    };
    const Case cases[] = {
        {"recolour", FT_Fruit1, DJ_None, -1, {FT_Fruit3}, FT_Fruit3, FT_Fruit1, "fruit3_jelly.png"},
        {"second call restores, ignoring its kind",
         FT_Fruit1,
         DJ_None,
         -1,
         {FT_Fruit3, FT_Fruit5},
         FT_Fruit1,
         FT_None,
         "fruit1_jelly.png"},
        {"same kind changes nothing",
         FT_Fruit1,
         DJ_None,
         -1,
         {FT_Fruit1},
         FT_Fruit1,
         FT_None,
         "fruit1_jelly.png"},
        {"keep leaves it temporary",
         FT_Fruit1,
         DJ_None,
         -1,
         {FT_Fruit3, kKeep, FT_Fruit5},
         FT_Fruit1,
         FT_None,
         "fruit1_jelly.png"},
        {"commit makes it permanent",
         FT_Fruit1,
         DJ_None,
         -1,
         {FT_Fruit3, kCommit},
         FT_Fruit3,
         FT_None,
         "fruit3_jelly.png"},
        {"after a commit a change saves the new kind",
         FT_Fruit1,
         DJ_None,
         -1,
         {FT_Fruit3, kCommit, FT_Fruit4},
         FT_Fruit4,
         FT_Fruit3,
         "fruit4_jelly.png"},
        {"mao ignores it", FT_DjMao, DJ_None, -1, {FT_Fruit3}, FT_DjMao, FT_None, "djmao_jelly.png"},
        {"line prop ignores it", FT_Fruit1, DJ_Heng, -1, {FT_Fruit3}, FT_Fruit1, FT_None, "fruit1_jelly.png"},
        {"column prop ignores it",
         FT_Fruit1,
         DJ_Shu,
         -1,
         {FT_Fruit3},
         FT_Fruit1,
         FT_None,
         "fruit1_jelly.png"},
        {"area prop ignores it",
         FT_Fruit1,
         DJ_ZhouWei,
         -1,
         {FT_Fruit3},
         FT_Fruit1,
         FT_None,
         "fruit1_jelly.png"},
        {"colour prop ignores it",
         FT_Fruit1,
         DJ_TongSe,
         -1,
         {FT_Fruit3},
         FT_Fruit1,
         FT_None,
         "fruit1_jelly.png"},
        {"ring prop ignores it",
         FT_Fruit1,
         DJ_ZhouWeiBian,
         -1,
         {FT_Fruit3},
         FT_Fruit1,
         FT_None,
         "fruit1_jelly.png"},
        {"link prop changes, keeping its picture",
         FT_Fruit1,
         DJ_LianJie,
         -1,
         {FT_Fruit3},
         FT_Fruit3,
         FT_Fruit1,
         "linkcolor_jelly.png"},
        {"count-down shows the new kind's count picture",
         FT_Fruit1,
         DJ_None,
         2,
         {FT_Fruit4},
         FT_Fruit4,
         FT_Fruit1,
         "fruitmove4_jelly.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JellyMode* p = piece(c.type);
        if (c.maxCount >= 0) p->SetMaxCount(c.maxCount);
        p->SetDaoJuDan(c.dj);
        // The cast below is needed: a plain int does not convert to the enum but does convert to
        // bool, so without it the kind would end up in the true/false form of ChangType.
        for (int s : c.steps) {
            if (s == kKeep)
                p->ChangType(true);
            else if (s == kCommit)
                p->ChangType(false);
            else
                p->ChangType(static_cast<FruitType_Jelly>(s));
        }
        EXPECT_EQ(p->GetType(), c.finalType);
        EXPECT_EQ(p->SaveType, c.finalSave);
        EXPECT_EQ(pictureOf(p), c.picture);
    }
}

TEST_F(JellyModeTest, PropVisibilityLeavesPictureProps) {
    for (FruitDJ_Jelly dj : {DJ_TongSe, DJ_LianJie}) {
        SCOPED_TRACE(dj);
        JellyMode* p = piece(FT_Fruit2);
        // These props have no idle effect of their own, so a plain node under the effect's tag
        // stands in for one and shows whether the call touches it.
        engine::Node* marker = engine::Node::create();
        p->addChild(marker, 1, JellyMode::kDaoJuEffectTag);
        p->SetDaoJuDan(dj);
        p->SetDaoJuVisible(false);
        EXPECT_TRUE(marker->isVisible());
    }
    for (FruitDJ_Jelly dj : {DJ_Heng, DJ_Shu, DJ_ZhouWei}) {
        SCOPED_TRACE(dj);
        JellyMode* p = piece(FT_Fruit2);
        // Attached the quick way, these props have their idle effect at once, ready to be hidden
        // and shown.
        p->SetDaoJu_Jelly(dj, true, nullptr);
        engine::Node* idle = p->getChildByTag(JellyMode::kDaoJuEffectTag);
        ASSERT_NE(idle, nullptr);
        p->SetDaoJuVisible(false);
        EXPECT_FALSE(idle->isVisible());
        p->SetDaoJuVisible(true);
        EXPECT_TRUE(idle->isVisible());
    }
    // Nothing to show on a piece without a prop effect.
    JellyMode* plain = piece(FT_Fruit2);
    plain->SetDaoJuVisible(false);
    EXPECT_EQ(plain->getChildrenCount(), 0u);
}

// Covers both ways of attaching a prop. The slow way plays a sound and a creation effect before
// the new look appears. The quick way skips the sound, and for the row, column and area props it
// also skips the creation effect, so that done comes before the call returns. The picture props
// play their creation effect either way.
TEST_F(JellyModeTest, AttachingAProp) {
    struct Case {
        FruitDJ_Jelly dj;
        bool quick;
        const char* creation;  // "" when the prop shows at once
        const char* idle;      // "" when the prop has no idle effect
        int idleZ;
        float idleRotation;
        // Quick idle effects sit 2 above the centre, slow ones exactly on it.
        float idleRaise;
        const char* picture;
    };
    // The slow row prop has an idle file of its own, but the quick one reuses the column file
    // turned by 90 degrees. The area effect lies at z 1 and the line effects at z 10.
    const Case cases[] = {
        {DJ_Heng, false, "play_effect_hengbaozha_shengcheng.csb", "play_effect_hengbaozha_xunhuan_daiji.csb",
         10, 0, 0, "fruit2_jelly.png"},
        {DJ_Shu, false, "play_effect_shubaozha_shengcheng.csb", "play_effect_shubaozha_xunhuan_daiji.csb", 10,
         0, 0, "fruit2_jelly.png"},
        {DJ_ZhouWei, false, "play_effect_fanweibaozha_shengcheng.csb",
         "play_effect_fanweibaozha_xunhuan_daiji.csb", 1, 0, 0, "fruit2_jelly.png"},
        {DJ_Heng, true, "", "play_effect_shubaozha_xunhuan_daiji.csb", 10, 90, 2, "fruit2_jelly.png"},
        {DJ_Shu, true, "", "play_effect_shubaozha_xunhuan_daiji.csb", 10, 0, 2, "fruit2_jelly.png"},
        {DJ_ZhouWei, true, "", "play_effect_fanweibaozha_xunhuan_daiji.csb", 1, 0, 2, "fruit2_jelly.png"},
        {DJ_TongSe, false, "play_effect_fanweibaozha_shengcheng.csb", "", 0, 0, 0, "color_jelly.png"},
        {DJ_TongSe, true, "play_effect_fanweibaozha_shengcheng.csb", "", 0, 0, 0, "color_jelly.png"},
        {DJ_ZhouWeiBian, false, "play_effect_fanweibaozha_shengcheng.csb", "", 0, 0, 0,
         "zhouweibian2_jelly.png"},
        {DJ_ZhouWeiBian, true, "play_effect_fanweibaozha_shengcheng.csb", "", 0, 0, 0,
         "zhouweibian2_jelly.png"},
        {DJ_LianJie, false, "play_effect_fanweibaozha_shengcheng.csb", "", 0, 0, 0, "linkcolor_jelly.png"},
        {DJ_LianJie, true, "play_effect_fanweibaozha_shengcheng.csb", "", 0, 0, 0, "linkcolor_jelly.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dj) + (c.quick ? " quick" : " slow"));
        // Clears the record so that the sound count below belongs to this case alone.
        audio_->clearEvents();
        JellyMode* p = piece(FT_Fruit2);
        const engine::Vec2 centre(p->getContentSize().width / 2, p->getContentSize().height / 2);

        // What the caller can see when done arrives.
        int done = 0;
        std::string pictureAtDone;
        bool idleAtDone = false;
        // The callback writes to locals of this iteration by reference, so it has to arrive before
        // the iteration ends. It records the state on arrival, which proves that the new picture
        // and the idle effect are in place before done is called.
        p->SetDaoJu_Jelly(c.dj, c.quick, [&] {
            ++done;
            pictureAtDone = pictureOf(p);
            idleAtDone = p->getChildByTag(JellyMode::kDaoJuEffectTag) != nullptr;
        });
        // The prop type is set at once, even while the creation effect still hides the change of
        // look.
        EXPECT_EQ(p->GetDJType(), c.dj);
        EXPECT_EQ(effectsPlayed("createdj_jelly.mp3"), c.quick ? 0 : 1);

        if (*c.creation) {
            auto creation = effectsOf(p, c.creation);
            ASSERT_EQ(creation.size(), 1u);
            EXPECT_EQ(creation[0]->getLocalZOrder(), 10);
            EXPECT_EQ(creation[0]->getPosition(), centre);
            EXPECT_EQ(done, 0);
            EXPECT_EQ(pictureOf(p), "fruit2_jelly.png");  // the new look comes at the effect's end
            // After 20 frames the effect is still playing. The 40 frames further down make 60 in
            // all, one second, by which time done must have come exactly once.
            step(20);
            EXPECT_EQ(done, 0);
        } else {
            EXPECT_EQ(done, 1);
        }
        step(40);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(pictureAtDone, c.picture);
        EXPECT_EQ(pictureOf(p), c.picture);
        EXPECT_TRUE(pictureLoaded(p));
        if (*c.creation) {
            EXPECT_TRUE(effectsOf(p, c.creation).empty());
        }

        engine::Node* idle = p->getChildByTag(JellyMode::kDaoJuEffectTag);
        // Line and area props have their idle effect by the time done comes; picture props never
        // get one.
        EXPECT_EQ(idleAtDone, *c.idle != '\0');
        if (*c.idle) {
            ASSERT_NE(idle, nullptr);
            EXPECT_EQ(idle->getName(), c.idle);
            EXPECT_EQ(idle->getLocalZOrder(), c.idleZ);
            EXPECT_FLOAT_EQ(idle->getRotation(), c.idleRotation);
            EXPECT_EQ(idle->getPosition(), centre + engine::Vec2(0, c.idleRaise));
            // Only the idle effect is left, so the creation effect has been removed and not merely
            // hidden.
            EXPECT_EQ(effectCount(p), 1);
        } else {
            EXPECT_EQ(idle, nullptr);
            EXPECT_EQ(effectCount(p), 0);
        }
        // The idle effect keeps looping without calling back again.
        step(130);
        EXPECT_EQ(done, 1);
        if (*c.idle) {
            EXPECT_EQ(p->getChildByTag(JellyMode::kDaoJuEffectTag), idle);
        }
    }
}

// A null pointer and empty braces both mean no callback, and the prop must still be completed when
// the creation effect ends.
TEST_F(JellyModeTest, AttachingAPropWithoutCompletion) {
    JellyMode* line = piece(FT_Fruit1);
    JellyMode* colour = piece(FT_Fruit1);
    line->SetDaoJu_Jelly(DJ_ZhouWei, false, nullptr);
    colour->SetDaoJu_Jelly(DJ_TongSe, true, {});
    // One area prop and one colour prop are tried, since the first ends in an idle effect and the
    // second in a new picture.
    step(40);
    ASSERT_NE(line->getChildByTag(JellyMode::kDaoJuEffectTag), nullptr);
    EXPECT_EQ(pictureOf(colour), "color_jelly.png");
}

}  // namespace

namespace {

// The per-colour clear and line effects are content the clearing code plays by colour.
TEST(JellyEffectTables, EveryColourHasItsEffectsInTheAssetTree) {
    // Entry 0 is empty in both tables because the colours count from 1, so a colour can be used
    // directly as the index.
    EXPECT_EQ(csb_XiaoChu[0], "");
    EXPECT_EQ(csb_HengXiao[0], "");
    const std::filesystem::path effects = std::filesystem::path(VELMORA_ASSET_ROOT) / "effect";
    for (int colour = 1; colour <= 6; ++colour) {
        SCOPED_TRACE(colour);
        EXPECT_TRUE(std::filesystem::exists(effects / csb_XiaoChu[colour])) << csb_XiaoChu[colour];
        EXPECT_TRUE(std::filesystem::exists(effects / csb_HengXiao[colour])) << csb_HengXiao[colour];
        // Comparing only with lower colours checks each pair once, 15 pairs for six colours, and
        // catches an entry copied to two places.
        for (int other = 1; other < colour; ++other) {
            EXPECT_NE(csb_XiaoChu[colour], csb_XiaoChu[other]);
            EXPECT_NE(csb_HengXiao[colour], csb_HengXiao[other]);
        }
    }
    const char* const clear[7] = {"",
                                  "play_effect_yuansuxiaochu_red.csb",
                                  "play_effect_yuansuxiaochu_orange.csb",
                                  "play_effect_yuansuxiaochu_blue.csb",
                                  "play_effect_yuansuxiaochu_green.csb",
                                  "play_effect_yuansuxiaochu_purple.csb",
                                  "play_effect_yuansuxiaochu_yellow.csb"};
    // The two tables do not use the same colour words: entry 2 is orange for clearing but pink for
    // the line effect, so one name cannot be built from the other.
    const char* const line[7] = {"",
                                 "play_effect_shubaozha_red.csb",
                                 "play_effect_shubaozha_pink.csb",
                                 "play_effect_shubaozha_blue.csb",
                                 "play_effect_shubaozha_green.csb",
                                 "play_effect_shubaozha_purple.csb",
                                 "play_effect_shubaozha_yellow.csb"};
    // Starts at 0 so that the empty first entry is compared as well.
    for (int colour = 0; colour <= 6; ++colour) {
        EXPECT_EQ(csb_XiaoChu[colour], clear[colour]) << colour;
        EXPECT_EQ(csb_HengXiao[colour], line[colour]) << colour;
    }
}

}  // namespace
