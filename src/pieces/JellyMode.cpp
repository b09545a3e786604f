// The fruit piece: pictures, count-down number, selected look, kind changes and props.
#include "pieces/JellyMode.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/label/Label.h"
#include "services/My_Class.h"

namespace {

// Turns a piece's kind, prop and count-down state into the picture and child effects it shows. The
// look methods test that state in a fixed order: the DJ_ZhouWeiBian prop picture first, then the
// count-down picture while a label exists and MaxCount is at least 1, then the plain picture for
// the kind. A kind change swaps Type and parks the old one in SaveType. Props set DJType at once,
// but without quick their look arrives later, through effect callbacks that end by calling the
// caller's done.
std::string formatName(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// Selection effect per colour; only the level colours 1 to 6 have one.
const char* const kSelEffects[7] = {
    "",
    "play_effect_xuanze_red.csb",
    "play_effect_xuanze_orange.csb",
    "play_effect_xuanze_blue.csb",
    "play_effect_xuanze_green.csb",
    "play_effect_xuanze_purple.csb",
    "play_effect_xuanze_yellow.csb",
};

void noFrameEvent(int) {}

}  // namespace

JellyMode* JellyMode::create(FruitType_Jelly type) {
    if (type == FT_None) return nullptr;
    return engine::createAutoreleased<JellyMode>(type);
}

bool JellyMode::init(FruitType_Jelly type) {
    MaxCount = 0;
    Type = type;
    SaveType = FT_None;
    // getImgName reads DJType, so it has to be cleared before the picture is chosen at the end.
    DJType = DJ_None;
    lbCount = nullptr;
    SelEffect = nullptr;
    if (type < 11 || type == FT_FromMode || type == FT_FromToMode) setName(kFruitName);
    return initWithFile(getImgName(type));
}

void JellyMode::SetXY(int x, int y) {
    X = x;
    Y = y;
}

// A DJ_TongSe or DJ_LianJie prop overrides the kind, so the argument then makes no difference.
// DJ_ZhouWeiBian has no case here; the look methods test for it before they ask for a name.
std::string JellyMode::getImgName(FruitType_Jelly type) const {
    if (DJType == DJ_TongSe) return "color_jelly.png";
    if (DJType == DJ_LianJie) return "linkcolor_jelly.png";
    if (type >= FT_Fruit1 && type <= FT_Fruit10) return formatName("fruit%d_jelly.png", type);
    switch (type) {
        case FT_FromMode:
            return "frommode_jelly.png";
        case FT_FromToMode:
            return "fromtomode_jelly.png";
        case FT_DjMao:
            return "djmao_jelly.png";
        case FT_Holder:
            return "fruit1_jelly.png";
        // The empty name makes showPicture keep the current picture.
        default:
            return "";
    }
}

std::string JellyMode::getSelImgName(FruitType_Jelly type) const {
    if (type >= FT_Fruit1 && type <= FT_DjMao) return getImgName(type);
    return "";
}

std::string JellyMode::getSpriteName() const {
    return getImgName(Type);
}

// Adds half of the 60-unit cell to the node's own position. Passing the result back to setPosition
// would therefore lift the piece: 100 reads as 130.
engine::Vec2 JellyMode::getPosition() const {
    return engine::Node::getPosition() + engine::Vec2(0, 30);
}

namespace {

// A sprite with no picture name keeps the one it has.
void showPicture(engine::Sprite* sprite, const std::string& name) {
    if (!name.empty()) sprite->setTexture(name);
}

// In the node's own coordinates, as its children need: a 60 by 50 node gives (30, 25).
engine::Vec2 contentCentre(const engine::Node* node) {
    const engine::Size& s = node->getContentSize();
    return engine::Vec2(s.width / 2, s.height / 2);
}

}  // namespace

// The label is built once and stays after the count ends, so lbCount alone doesn't mean a count is
// still running; the look methods test MaxCount as well.
void JellyMode::SetMaxCount(int n) {
    MaxCount = n;
    if (!lbCount) {
        showPicture(this, formatName("fruitmove%d_jelly.png", Type));
        lbCount = engine::Label::createWithBMFont("game_move.fnt", std::to_string(n));
        lbCount->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        lbCount->setPosition(contentCentre(this));
        addChild(lbCount);
        lbCount->setScale(0.7f);
    }
    lbCount->setString(std::to_string(n));
    if (n < 1) {
        lbCount->setVisible(false);
        // Counted down to nothing: from now on it looks like a plain fruit.
        showPicture(this, getImgName(Type));
    }
}

// MaxCount keeps the real value, so the shown number can be temporary: with MaxCount 5 and 3 on
// the label, RunNoSelMode_Jelly writes 5 back and shows the label again.
void JellyMode::SetMaxCountLabel(int n) {
    if (!lbCount) return;
    lbCount->setString(std::to_string(n));
    if (n < 1) lbCount->setVisible(false);
}

void JellyMode::RunSelMode_Jelly() {
    if (DJType == DJ_ZhouWeiBian) {
        showPicture(this, formatName("zhouweibian%d_jelly.png", Type));
    } else if (!lbCount || MaxCount < 1) {
        if (SelEffect) {
            // Selected again without leaving the chain: one effect is enough.
            SelEffect->removeFromParentAndCleanup(true);
            SelEffect = nullptr;
        }
        // The range test keeps the index inside the table. Kinds above 6 get only the pulse.
        if (Type >= 0 && Type <= 6 && kSelEffects[Type][0] != '\0') {
            SelEffect =
                My_Class::RunCsbAction(this, kSelEffects[Type], contentCentre(this), false, 0, 1.0f, 1, 0.0f,
                                       nullptr, [](engine::Node* effect) { effect->setScale(1.0f); });
            // These props are drawn as the piece's picture, so the colour effect is created but
            // kept hidden.
            if (DJType == DJ_TongSe || DJType == DJ_LianJie) SelEffect->setVisible(false);
        }
    } else {
        showPicture(this, formatName("fruitmove%d_jelly.png", Type));
    }
    // One pulse takes 0.7 seconds and repeats until stopAllActions ends it.
    runAction(engine::RepeatForever::create(engine::Sequence::create(engine::ScaleTo::create(0.35f, 1.15f),
                                                                     engine::ScaleTo::create(0.35f, 1.0f))));
}

void JellyMode::RunNoSelMode_Jelly() {
    if (DJType == DJ_ZhouWeiBian) {
        showPicture(this, formatName("zhouweibian%d_jelly.png", Type));
    } else if (!lbCount || MaxCount < 1) {
        if (SelEffect) {
            SelEffect->removeFromParentAndCleanup(true);
            // SelEffect is a plain pointer to a child, so it must be cleared along with the
            // removal or later calls would use a node that may be gone.
            SelEffect = nullptr;
        }
        if (lbCount) {
            // A count-down piece at 0 is an ordinary fruit now.
            lbCount->setVisible(false);
            showPicture(this, getImgName(Type));
        }
    } else {
        lbCount->setString(std::to_string(MaxCount));
        lbCount->setVisible(true);
    }
    stopAllActions();
    // The pulse can stop anywhere between 1.0 and 1.15, so the scale has to be reset by hand.
    setScale(1.0f);
    if (DJType != DJ_None) SetDaoJuVisible(true);
}

// Unlike RunNoSelMode_Jelly, this resets the picture in every state and leaves the number label
// and the prop's idle effect as they are.
void JellyMode::StopAll_Jelly() {
    if (SelEffect) {
        SelEffect->removeFromParentAndCleanup(true);
        SelEffect = nullptr;
    }
    stopAllActions();
    setScale(1.0f);
    if (DJType == DJ_ZhouWeiBian)
        showPicture(this, formatName("zhouweibian%d_jelly.png", Type));
    else if (lbCount && MaxCount >= 1)
        showPicture(this, formatName("fruitmove%d_jelly.png", Type));
    else
        showPicture(this, getSelImgName(Type));
}

// Works as a toggle. From kind 2, ChangType(5) gives Type 5 and SaveType 2; the next call,
// whatever its argument, returns to 2 and clears SaveType.
void JellyMode::ChangType(FruitType_Jelly t) {
    if (Type == FT_DjMao || (DJType >= DJ_Heng && DJType <= DJ_ZhouWeiBian)) return;
    if (SaveType == FT_None) {
        // Changing to the same kind saves nothing, so the next call still counts as a first
        // change.
        if (t != Type) {
            SaveType = Type;
            Type = t;
        }
    } else {
        Type = SaveType;
        SaveType = FT_None;
    }
    if (lbCount && MaxCount >= 1)
        showPicture(this, formatName("fruitmove%d_jelly.png", Type));
    else
        showPicture(this, getImgName(Type));
}

void JellyMode::ChangType(bool keep) {
    // Forgetting the saved kind makes the current one permanent, and the next ChangType(t) starts
    // a new change instead of going back.
    if (Type != FT_DjMao && !keep) SaveType = FT_None;
}

void JellyMode::SetDaoJuDan(FruitDJ_Jelly dj) {
    DJType = dj;
}

void JellyMode::SetDaoJuVisible(bool visible) {
    if (DJType == DJ_TongSe || DJType == DJ_LianJie) return;
    // There may be no such child yet: without quick, the idle effect is attached only when the
    // creation effect calls back.
    engine::Node* effect = getChildByTag(kDaoJuEffectTag);
    if (effect && effect->isVisible() != visible) effect->setVisible(visible);
}

void JellyMode::SetDaoJu_Jelly(FruitDJ_Jelly dj, bool quick, const std::function<void()>& done) {
    DJType = dj;
    // Stays empty for line and area props, which are shown by a child effect over the fruit.
    std::string picture;
    if (dj == DJ_TongSe) picture = "color_jelly.png";
    if (dj == DJ_ZhouWeiBian) picture = formatName("zhouweibian%d_jelly.png", Type);
    if (dj == DJ_LianJie) picture = "linkcolor_jelly.png";

    if (!quick) engine::Audio::instance().playEffect("createdj_jelly.mp3");

    const engine::Vec2 centre = contentCentre(this);
    const engine::Vec2 raised = centre + engine::Vec2(0, 2);
    // The callbacks below capture this by value, because the caller's done may no longer exist
    // when they run.
    std::function<void()> finished = done;

    if (dj >= DJ_Heng && dj <= DJ_ZhouWei && quick) {
        // Both line props share the vertical file here, turned 90 degrees for DJ_Heng; the
        // animated path below uses a separate horizontal file with no turn.
        const char* idle = dj == DJ_ZhouWei ? "play_effect_fanweibaozha_xunhuan_daiji.csb"
                                            : "play_effect_shubaozha_xunhuan_daiji.csb";
        My_Class::RunCsbAction(this, idle, raised, true, kDaoJuEffectTag, 1.0f, dj == DJ_ZhouWei ? 1 : 10,
                               dj == DJ_Heng ? 90.0f : 0.0f, nullptr, nullptr);
        if (finished) finished();
        return;
    }
    if (dj >= DJ_Heng && dj <= DJ_ZhouWei) {
        const char* creation = dj == DJ_Heng  ? "play_effect_hengbaozha_shengcheng.csb"
                               : dj == DJ_Shu ? "play_effect_shubaozha_shengcheng.csb"
                                              : "play_effect_fanweibaozha_shengcheng.csb";
        std::string idle = dj == DJ_Heng  ? "play_effect_hengbaozha_xunhuan_daiji.csb"
                           : dj == DJ_Shu ? "play_effect_shubaozha_xunhuan_daiji.csb"
                                          : "play_effect_fanweibaozha_xunhuan_daiji.csb";
        int idleZ = dj == DJ_ZhouWei ? 1 : 10;
        // The idle effect is attached before finished runs, so the caller can already reach it
        // through SetDaoJuVisible. The callback holds a plain this, so the piece must still exist
        // when it fires.
        My_Class::RunCsbAction(this, creation, centre, false, 0, 1.0f, 10, 0.0f, noFrameEvent,
                               [this, idle, idleZ, centre, finished](engine::Node* effect) {
                                   My_Class::RunCsbAction(this, idle, centre, true, kDaoJuEffectTag, 1.0f,
                                                          idleZ, 0.0f, nullptr, nullptr);
                                   if (finished) finished();
                                   effect->removeFromParentAndCleanup(true);
                               });
        return;
    }
    if (dj >= DJ_TongSe && dj <= DJ_LianJie) {
        My_Class::RunCsbAction(this, "play_effect_fanweibaozha_shengcheng.csb", centre, false, 0, 1.0f, 10,
                               0.0f, noFrameEvent, [this, picture, finished](engine::Node* effect) {
                                   // The picture changes while the creation effect is still
                                   // attached, and finished then sees the new look.
                                   showPicture(this, picture);
                                   if (finished) finished();
                                   effect->removeFromParentAndCleanup(true);
                               });
        return;
    }
    // No prop (or an unknown kind): nothing to show, the caller goes on.
    if (finished) finished();
}
