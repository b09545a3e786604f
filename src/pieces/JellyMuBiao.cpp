// Target counters: icon, number left, a pulse per collected item and the tick when met.
#include "pieces/JellyMuBiao.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Text.h"

// Builds one counter of the target display and keeps its number in step with play. create hands
// its arguments to init, which loads a node-file layout, puts the icon in it and keeps pointers to
// the number and the tick. After that, SetAddFen_Jelly lowers Count and AddFen raises it, each
// rewriting the label. blBusy links SetAddFen_Jelly to ScaleOver, which ends the icon's pulse, so
// one pulse runs at a time.
JellyMuBiao* JellyMuBiao::create(FruitType_Jelly type, int count, int inDialog, int /*extra*/) {
    if (type == FT_None) return nullptr;
    return engine::createAutoreleased<JellyMuBiao>(type, count, inDialog);
}

bool JellyMuBiao::init(FruitType_Jelly type, int count, int inDialog) {
    if (!engine::Node::init()) return false;
    MuType = type;
    blBusy = false;
    Count = MuNumber = count;

    spIcon = engine::Sprite::create(getImgName(type));
    // Later code uses spIcon without a null check, so a missing picture is replaced by an empty
    // sprite.
    if (!spIcon) spIcon = engine::Sprite::create();  // a kind without an icon

    const char* file = inDialog != 0 ? "JellyMubiaoMode2.csb" : "JellyMuBiaoMode.csb";
    engine::Node* layout = engine::NodeReader::createNode(file);
    engine::Node* holder = layout ? layout->getChildByName("node") : nullptr;
    lbNum = layout ? dynamic_cast<engine::Text*>(layout->getChildByName("lbNum")) : nullptr;
    spGou = layout ? layout->getChildByName("spGou") : nullptr;
    // One test covers a layout that failed to load, a missing child and an lbNum that is not a
    // Text, because a null layout leaves all three pointers null. It comes before addChild, so a
    // failed init attaches nothing.
    if (!holder || !lbNum || !spGou) {
        VLOG("JellyMuBiao: %s lacks node, lbNum or spGou", file);
        return false;
    }
    addChild(layout);
    layout->setScale(0.8f);
    if (engine::Node* placeholder = holder->getChildByName("sprite")) placeholder->setVisible(false);
    holder->addChild(spIcon);
    lbNum->setString(std::to_string(Count));
    spGou->setVisible(false);
    return true;
}

void JellyMuBiao::SetAddFen_Jelly() {
    // IsWin is read before the count drops, so the last item still pulses. An item arriving during
    // the 0.4 second pulse is counted without starting another, which would multiply the 1.6 scale
    // again.
    if (!IsWin() && !blBusy && MuType != FT_DjMao) {
        blBusy = true;
        auto* grow = engine::ScaleBy::create(0.2f, 1.6f);
        engine::Sprite* icon = spIcon;
        spIcon->runAction(engine::Sequence::create(
            grow, grow->reverse(), engine::CallFunc::create([this, icon] { ScaleOver(icon, true); })));
    }
    if (Count > 0) {
        Count -= 1;
        lbNum->setString(std::to_string(Count));
    }
    // With Count at 1, the step above makes it 0 and the tick replaces the number here.
    if (!spGou->isVisible() && IsWin()) {
        spGou->setVisible(true);
        lbNum->setVisible(false);
    }
}

void JellyMuBiao::AddFen() {
    Count += 1;
    lbNum->setString(std::to_string(Count));
}

void JellyMuBiao::ScaleOver(engine::Node* /*node*/, bool /*flag*/) {
    blBusy = false;
}

std::string JellyMuBiao::getImgName(FruitType_Jelly type) {
    // The enum value goes straight into the name: 8 gives "fruit8_jelly.png".
    if (type >= FT_Fruit1 && type <= 8) return "fruit" + std::to_string(type) + "_jelly.png";
    switch (type) {
        case FT_Fruit9:
            return "dot9_jelly.png";
        case FT_Fruit10:
            return "dot10_jelly.png";
        case FT_FromMode:
            return "mu_frommode_jelly.png";
        case FT_Ice:
            return "mu_ice1_jelly.png";
        case FT_LinkIce:
            return "mu_link_ice1_jelly.png";
        case FT_Land:
            return "mu_land1_jelly.png";
        case FT_NiKuai:
            return "mu_nikuan1_jelly.png";
        case FT_GuaiWu:
            return "mu_guaiwu1_jelly.png";
        case FT_DjMao:
            return "mu_djmao_jelly.png";
        case FT_ModeCount:
            return "mu_modecount_jelly.png";
        case FT_ClearMacNumber:
            return "mu_clearmacnumber_jelly.png";
        case FT_HideImg:
            return "hideimg_jelly.png";
        default:
            return "";
    }
}
