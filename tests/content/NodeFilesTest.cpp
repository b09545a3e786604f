// The generated node files hold every child the screens look up, and effect timelines behave as played.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/nodefile/NodeFileData.h"
#include "tests/content/AssetTree.h"

namespace fs = std::filesystem;
using engine::NodeKind;

namespace {

// Checks the asset tree's node files against tables kept here: which children a file must hold and
// of what kind, how full-screen widgets are placed, and whether an effect's timeline suits being
// played once or looped. Files are read through load, which records a failure and hands back empty
// data when one is missing or does not parse. The child test walks slash-separated paths down from
// the root, and the effect test compares the first and last keys of looping tracks. A screen that
// starts to look up another child needs a new row in its table to be covered.
const fs::path kRoot = VELMORA_ASSET_ROOT;

engine::NodeFileData load(const std::string& name) {
    // An empty path is how a name that cannot be found shows up here.
    fs::path p = content::resolve(kRoot, name);
    if (p.empty()) {
        // Non-fatal on purpose: the fatal gtest macros return without a value, so they cannot be
        // used in a function that returns data.
        ADD_FAILURE() << name << " is missing";
        return {};
    }
    // Receives the parser's reason, which becomes the failure text when no data comes back.
    std::string error;
    auto data = engine::parseNodeFile(content::readText(p), name, &error);
    if (!data) {
        ADD_FAILURE() << error;
        return {};
    }
    // Handed out by value, so the caller's variable owns the tree that its node pointers will
    // refer to.
    return *data;
}

// Paths start below the root, which is not named itself: "btMore/number" means number inside
// btMore.
struct Child {
    std::string path;  // "a/b": child b of the root's child a
    NodeKind kind;
};

// The list is a minimum. Children of the file that are not listed here do not fail the test.
struct Required {
    std::string file;
    std::vector<Child> children;
};

// Takes the first list by value and extends that copy, so the shared constant tables stay
// unchanged.
std::vector<Child> join(std::vector<Child> a, const std::vector<Child>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Two files share this shape, so a change here alters what both must hold. The sprite has to sit
// inside node, while the label and spGou are direct children of the root.
const std::vector<Child> kCounter = {{"node", NodeKind::Node},
                                     {"node/sprite", NodeKind::Sprite},
                                     {"lbNum", NodeKind::Text},
                                     {"spGou", NodeKind::Sprite}};
// Used as it is for winNode.csb and again, with the slot added, for winNodeAd.csb, so the two
// files cannot drift apart.
const std::vector<Child> kWin = {
    {"xing10", NodeKind::Sprite}, {"xing20", NodeKind::Sprite}, {"xing30", NodeKind::Sprite},
    {"xing11", NodeKind::Sprite}, {"xing21", NodeKind::Sprite}, {"xing31", NodeKind::Sprite},
    {"lbScore", NodeKind::Text},  {"lbLevel", NodeKind::Text},  {"btRestart", NodeKind::Button},
    {"btNext", NodeKind::Button}, {"btClose", NodeKind::Button}};
const std::vector<Child> kFail = {
    {"lbLevel", NodeKind::Text}, {"btRestart", NodeKind::Button}, {"btClose", NodeKind::Button}};
const std::vector<Child> kPause = {{"btResume", NodeKind::Button},   {"btRestart", NodeKind::Button},
                                   {"btMenu", NodeKind::Button},     {"btMusicOn", NodeKind::Button},
                                   {"btMusicOff", NodeKind::Button}, {"btSoundOn", NodeKind::Button},
                                   {"btSoundOff", NodeKind::Button}};
// The one child that the Ad files must hold on top of what their plain counterparts need.
const std::vector<Child> kAdSlot = {{"adkuang", NodeKind::ImageView}};

// Must stay below the lists it copies. Constants in one source file are initialised from top to
// bottom, so a list defined further down would still be unbuilt when copied here.
const std::vector<Required> kRequired = {
    {"gameDing.csb",
     {{"btPause", NodeKind::Button},
      {"spTime", NodeKind::Sprite},
      {"spMove", NodeKind::Sprite},
      {"lbMove", NodeKind::Text},
      {"lbTarge", NodeKind::Text},
      {"lbScore", NodeKind::Text},
      {"lbLevel", NodeKind::Text},
      {"LoadingBar_1", NodeKind::LoadingBar},
      {"spStar11", NodeKind::Sprite},
      {"spStar21", NodeKind::Sprite},
      {"spStar31", NodeKind::Sprite}}},
    {"JellyMuBiaoMode.csb", kCounter},
    {"JellyMubiaoMode2.csb", kCounter},
    {"winNode.csb", kWin},
    {"winNodeAd.csb", join(kWin, kAdSlot)},
    {"gameOverNode.csb", kFail},
    {"gameOverNodeAd.csb", join(kFail, kAdSlot)},
    {"pauseNode.csb", kPause},
    {"pauseNodeAd.csb", join(kPause, kAdSlot)},
    {"targeNode.csb",
     {{"spMove", NodeKind::Sprite}, {"spTime", NodeKind::Sprite}, {"targeNode", NodeKind::Node}}},
    {"videoNode.csb",
     {{"progress", NodeKind::LoadingBar},
      {"spmovesicon", NodeKind::Sprite},
      {"sptimeicon", NodeKind::Sprite},
      {"btPlayVideo", NodeKind::Button},
      {"btClose", NodeKind::Button}}},
    {"GifLayer.csb",
     {{"gifAd", NodeKind::ImageView},
      {"lbLevel", NodeKind::Text},
      {"nodeGif", NodeKind::Node},
      {"btClickAd", NodeKind::Button},
      {"btGetit", NodeKind::Button},
      {"btPlay", NodeKind::Button},
      {"btClose", NodeKind::Button}}},
    {"rateNode.csb", {{"btRate", NodeKind::Button}, {"btClose", NodeKind::Button}}},
    {"Layer.csb",
     {{"btPlay", NodeKind::Button},
      {"btRate", NodeKind::Button},
      {"btRank", NodeKind::Button},
      {"btIconTui", NodeKind::Button},
      {"btMore", NodeKind::Button},
      {"btMore/number", NodeKind::Sprite},
      {"btMusicOn", NodeKind::Button},
      {"btMusicOff", NodeKind::Button},
      {"btSoundOn", NodeKind::Button},
      {"btSoundOff", NodeKind::Button}}},
    {"bigLevelLayer.csb", {{"btBack", NodeKind::Button}, {"scrollView", NodeKind::ScrollView}}},
    {"bigLevelMode.csb",
     {{"btClick", NodeKind::Button},
      {"spButton", NodeKind::Sprite},
      {"spSuo", NodeKind::Sprite},
      {"lbStarCount", NodeKind::Text},
      {"biglevelcaidai", NodeKind::Sprite}}},
    {"levelLayer.csb",
     {{"btBack", NodeKind::Button}, {"title", NodeKind::Sprite}, {"dothui", NodeKind::Sprite}}},
};

// Children of `parent` named `name`.
std::vector<const engine::NodeDesc*> named(const engine::NodeDesc& parent, const std::string& name) {
    // Collects every match instead of stopping at the first, so the caller can tell a missing
    // child from an ambiguous one. The pointers lead into the parent's children and are valid only
    // while that tree lives.
    std::vector<const engine::NodeDesc*> found;
    for (const auto& c : parent.children)
        if (c.name == name) found.push_back(&c);
    return found;
}

}  // namespace

TEST(NodeFiles, EveryScreenFileHasTheChildrenItLooksUpOnceEachWithTheRightKind) {
    for (const Required& r : kRequired) {
        SCOPED_TRACE(r.file);
        // Has to outlive the inner loop, which holds plain pointers into this tree.
        engine::NodeFileData data = load(r.file);
        for (const Child& c : r.children) {
            const engine::NodeDesc* node = &data.root;
            // Splits the path at each slash. For "btMore/number" the first round finds btMore
            // under the root and the second finds number under btMore.
            std::stringstream parts(c.path);
            std::string part;
            // The null check comes first, so a missing parent ends the walk and its children are
            // not looked up.
            while (node && std::getline(parts, part, '/')) {
                auto found = named(*node, part);
                // A duplicate is reported but does not stop the walk, which goes on with the first
                // match, so the kind is still checked.
                EXPECT_LE(found.size(), 1u) << c.path << " is ambiguous";
                node = found.empty() ? nullptr : found.front();
            }
            // Fatal, because the next check reads through the pointer. It also ends the whole
            // test, so files later in the table stay unchecked until this one is mended.
            ASSERT_NE(node, nullptr) << "no child " << c.path;
            // Compared as integers, so a mismatch prints two plain numbers.
            EXPECT_EQ(static_cast<int>(node->kind), static_cast<int>(c.kind))
                << c.path << " has the wrong type";
        }
    }
}

TEST(NodeFiles, FullScreenFilesPlaceTheirWidgetsByLayoutSoTheyFollowTheFrame) {
    for (const char* file : {"Layer.csb", "bigLevelLayer.csb", "levelLayer.csb", "gameDing.csb"}) {
        SCOPED_TRACE(file);
        engine::NodeFileData data = load(file);
        // Looks at direct children of the root only. Deeper nodes may be placed in other ways.
        for (const auto& c : data.root.children) {
            // Children without a name are exempt from the layout rule.
            if (c.name.empty()) continue;
            // Must come before the lines below, which read through the optional layout.
            ASSERT_TRUE(c.layout.has_value()) << c.name << " has no layout";
            // One of these is enough: a percent position or a margin to a single edge. A layout
            // with none of them leaves the widget at a fixed spot.
            bool placed = c.layout->percentPosition || c.layout->left || c.layout->right || c.layout->top ||
                          c.layout->bottom;
            EXPECT_TRUE(placed) << c.name << " is not placed by percent or margin";
        }
    }
}

namespace {

// Chooses the rules a timeline has to meet: Once bounds its length on both sides, Loop needs
// matching ends.
enum class Play { Once, Loop };

struct EffectTiming {
    std::string file;
    Play play;
};

// How the game plays each effect: one-shot ones are removed at their last frame,
// idle ones loop for as long as their owner shows them.
const std::vector<EffectTiming> kEffects = {
    {"play_effect_xuanze_red.csb", Play::Once},
    {"play_effect_xuanze_orange.csb", Play::Once},
    {"play_effect_xuanze_blue.csb", Play::Once},
    {"play_effect_xuanze_green.csb", Play::Once},
    {"play_effect_xuanze_purple.csb", Play::Once},
    {"play_effect_xuanze_yellow.csb", Play::Once},
    {"play_effect_yuansuxiaochu_red.csb", Play::Once},
    {"play_effect_yuansuxiaochu_orange.csb", Play::Once},
    {"play_effect_yuansuxiaochu_blue.csb", Play::Once},
    {"play_effect_yuansuxiaochu_green.csb", Play::Once},
    {"play_effect_yuansuxiaochu_purple.csb", Play::Once},
    {"play_effect_yuansuxiaochu_yellow.csb", Play::Once},
    {"play_effect_shubaozha_red.csb", Play::Once},
    {"play_effect_shubaozha_pink.csb", Play::Once},
    {"play_effect_shubaozha_blue.csb", Play::Once},
    {"play_effect_shubaozha_green.csb", Play::Once},
    {"play_effect_shubaozha_purple.csb", Play::Once},
    {"play_effect_shubaozha_yellow.csb", Play::Once},
    {"play_effect_hengbaozha_shengcheng.csb", Play::Once},
    {"play_effect_shubaozha_shengcheng.csb", Play::Once},
    {"play_effect_fanweibaozha_shengcheng.csb", Play::Once},
    {"play_effect_baozha_3x3.csb", Play::Once},
    {"play_effect_same_01.csb", Play::Once},
    {"play_effect_same_02.csb", Play::Once},
    {"play_effect_ice_1.csb", Play::Once},
    {"play_effect_ice_xiaochu.csb", Play::Once},
    {"play_effect_move_stone_1.csb", Play::Once},
    {"play_effect_move_stone_2.csb", Play::Once},
    {"play_effect_jelly1.csb", Play::Once},
    {"play_effect_jelly2.csb", Play::Once},
    {"play_effect_bangbangtang.csb", Play::Once},
    {"play_effect_Chocolate1.csb", Play::Once},
    {"play_effect_hengbaozha_xunhuan_daiji.csb", Play::Loop},
    {"play_effect_shubaozha_xunhuan_daiji.csb", Play::Loop},
    {"play_effect_fanweibaozha_xunhuan_daiji.csb", Play::Loop},
    {"play_effect_xiexian.csb", Play::Loop},
    {"play_effect_chuansongmen.csb", Play::Loop},
    {"play_effect_tishishengcheng01.csb", Play::Loop},
    {"play_effect_tishishengcheng02.csb", Play::Loop},
    {"play_effect_teshulianxian_tishi.csb", Play::Loop},
};

// Values a track shows on its first and last frame (a track holds its end keys outside them).
bool sameLook(const engine::TimelineTrack& t) {
    // A track needs at least one key before it gets here, as front and back are undefined on an
    // empty list. With a single key both ends are the same, so the track passes.
    const auto& a = t.keys.front();
    const auto& b = t.keys.back();
    switch (t.property) {
        // The remainder drops whole turns: keys 0 and 720 differ by 0 and pass, while 0 and 90
        // differ by 90 and fail.
        case engine::TrackProperty::Rotation:
            // A full turn looks the same.
            return std::fabs(std::remainder(a.value[0] - b.value[0], 360.0f)) < 0.01f;
        // On/off tracks keep their state in the flag, so comparing the numeric values would say
        // nothing about them.
        case engine::TrackProperty::Visible:
            return a.flag == b.flag;
        case engine::TrackProperty::Picture:
            return a.picture == b.picture;
        // Every other property must match in both numbers within 0.01. An end key of 1.005 against
        // a start of 1 passes, one of 1.02 does not.
        default:
            return std::fabs(a.value[0] - b.value[0]) < 0.01f && std::fabs(a.value[1] - b.value[1]) < 0.01f;
    }
}

// A node that is fully transparent where the loop wraps may jump unseen.
bool hiddenAtWrap(const engine::TimelineDesc& t, const std::string& target) {
    // The first opacity track of the target decides. Both ends must be exactly 0, because a node
    // visible on either side of the wrap would show the jump.
    for (const auto& track : t.tracks)
        if (track.target == target && track.property == engine::TrackProperty::Opacity)
            return track.keys.front().value[0] == 0 && track.keys.back().value[0] == 0;
    // Without an opacity track the node counts as visible, so its other tracks get no exemption.
    return false;
}

}  // namespace

TEST(NodeFiles, EffectTimelinesEndWhenPlayedOnceAndLoopWithoutAJump) {
    for (const EffectTiming& e : kEffects) {
        SCOPED_TRACE(e.file);
        engine::NodeFileData data = load(e.file);
        // Fatal, since the timeline is read through the optional right after.
        ASSERT_TRUE(data.timeline.has_value()) << "no timeline";
        const engine::TimelineDesc& t = *data.timeline;
        EXPECT_FALSE(t.tracks.empty());
        // One-shot effects must last from 20 to 45, both included. Their end keys are not
        // compared, because the effect is gone after its last frame.
        if (e.play == Play::Once) {
            EXPECT_GE(t.duration, 20);
            EXPECT_LE(t.duration, 45);
        } else {
            // Loops have a lower limit only.
            EXPECT_GE(t.duration, 20);
            for (const auto& track : t.tracks) {
                // Skips all tracks of a hidden target, not just its opacity, so a particle may
                // move back to its start while unseen.
                if (hiddenAtWrap(t, track.target)) continue;
                // Non-fatal, so one run lists all the tracks that jump.
                EXPECT_TRUE(sameLook(track)) << "track " << track.target << " jumps where the loop wraps";
            }
        }
    }
}

// Adds a tighter lower limit for this one file. The general check accepts a duration from 20, but
// here 29 fails and 30 passes, which leaves 30 to 45 when both tests are taken together.
TEST(NodeFiles, SameColourEffectRunsPastTheFrameThatStartsTheColourClear) {
    engine::NodeFileData data = load("play_effect_same_01.csb");
    ASSERT_TRUE(data.timeline.has_value());
    EXPECT_GT(data.timeline->duration, 29);
}
