// Prop previews: a frame with the prop's looping effect, or the hidden colour picture.
#include "pieces/DaoJu_Jelly.h"

#include "services/My_Class.h"

// Builds a preview sprite for a prop: a picture chosen by kind, plus a looping effect for the line
// and area props. create refuses DJ_None and passes the rest to init, which needs getImgName's
// picture first because the effect is centred on the sprite's size. The cell in DJX and DJY is
// left for the user to set.
DaoJu_Jelly* DaoJu_Jelly::create(FruitDJ_Jelly dj, FruitType_Jelly colour) {
    if (dj == DJ_None) return nullptr;
    return engine::createAutoreleased<DaoJu_Jelly>(dj, colour);
}

bool DaoJu_Jelly::init(FruitDJ_Jelly dj, FruitType_Jelly colour) {
    DJKind = dj;
    DJColor = colour;
    const std::string picture = getImgName(dj);
    // The ring and link props have no preview picture: an empty sprite stands in.
    if (!(picture.empty() ? engine::Sprite::init() : initWithFile(picture))) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    const engine::Size& size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    switch (dj) {
        // Both line props play the same effect file and differ only in the angle, 90 here and 0
        // for DJ_Shu.
        case DJ_Heng:
            My_Class::RunCsbAction(this, "play_effect_shubaozha_xunhuan_daiji.csb", centre, true, kEffectTag,
                                   1.0f, 10, 90.0f, nullptr, nullptr);
            break;
        case DJ_Shu:
            My_Class::RunCsbAction(this, "play_effect_shubaozha_xunhuan_daiji.csb", centre, true, kEffectTag,
                                   1.0f, 10, 0.0f, nullptr, nullptr);
            break;
        case DJ_ZhouWei:
            My_Class::RunCsbAction(this, "play_effect_fanweibaozha_xunhuan_daiji.csb", centre, true,
                                   kEffectTag, 1.0f, 10, 0.0f, nullptr, nullptr);
            break;
        case DJ_TongSe:
            // The picture is loaded but hidden, and no child with kEffectTag exists for this kind.
            setVisible(false);
            break;
        default:
            break;
    }
    return true;
}

std::string DaoJu_Jelly::getImgName(FruitDJ_Jelly dj) {
    // The range check relies on DJ_Heng, DJ_Shu and DJ_ZhouWei keeping the consecutive values 1 to
    // 3.
    if (dj >= DJ_Heng && dj <= DJ_ZhouWei) return "daojubk_jelly.png";
    if (dj == DJ_TongSe) return "color_jelly.png";
    return "";
}
