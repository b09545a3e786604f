// Node files of the HUD, the menus and the dialogs, with the child names the screens look up.
#include <string>

#include "tools/assetgen/Generators.h"
#include "tools/assetgen/PictureSize.h"
#include "tools/assetgen/nodes/NodeJson.h"

namespace assetgen {

namespace {

constexpr double kW = 480;
constexpr double kH = 800;
const char* const kMoveFont = "game_move.fnt";
const char* const kScoreFont = "win_score.fnt";

// A child of a full-screen root placed by percent, so it follows the frame's size.
Nd at(Nd n, double px, double py) {
    return n.pos(px * kW, py * kH).percentPos(px, py);
}

void hud(Output& out) {
    // The game sizes the HUD to (W, 160), anchors it at its centre and stretches it
    // horizontally, so x positions are percentages kept well inside the edges.
    constexpr double h = 160;
    auto hx = [&](Nd n, double px, double y) { return n.pos(px * kW, y).percentPos(px, y / h); };
    Nd root("Node", "root");
    root.anchor(0.5, 0.5).size(kW, h);
    root.add(hx(sprite("", "ui_ding_jelly.png", 0, 0), 0.5, h / 2));
    // Centres stay within 16 % .. 84 % so that a 600-wide frame, stretched 1.25 times
    // by the game, still shows every widget whole. Top row: pause, budget, targets;
    // under them: level number, score, star bar.
    root.add(hx(button("btPause", "btpause_jelly.png", "btpause2_jelly.png", 0, 0), 0.16, 110).z(2));
    root.add(hx(text("lbLevel", kMoveFont, "1-1", 0, 0), 0.16, 48).scale(0.6).z(2));
    const double budgetPx = 0.34;
    root.add(hx(sprite("", "ui_mubiaobk2.png", 0, 0), budgetPx, 96).scale(0.8).z(1));
    // The budget's caption tag sits just above the badge, clear of its rim; the targets' tag rides
    // on the pill's top edge.
    root.add(hx(sprite("spMove", "ui_move_jelly.png", 0, 0), budgetPx, 146).z(3));
    root.add(hx(sprite("spTime", "ui_time_jelly.png", 0, 0), budgetPx, 146).z(3).visible(false));
    root.add(hx(text("lbMove", kMoveFont, "0", 0, 0), budgetPx, 94).scale(0.8).z(2));
    root.add(hx(text("lbScore", kScoreFont, "0", 0, 0), budgetPx, 42).scale(0.6).z(2));
    root.add(hx(sprite("", "ui_cap_score.png", 0, 0), budgetPx, 18).scale(0.8).z(2));
    // The targets sit in the pill, centred on lbTarge; the star bar runs under it.
    const double targetPx = 0.655;
    root.add(hx(sprite("", "ui_mubiaobk1.png", 0, 0), targetPx, 108).z(1));
    root.add(hx(sprite("", "ui_cap_target.png", 0, 0), targetPx, 145).z(3));
    root.add(hx(text("lbTarge", kScoreFont, "0", 0, 0), targetPx, 104).z(2));
    const double barY = 44;
    PixelSize bar = pictureSize(out, "ui_jindu_jelly.png", {180, 20});
    root.add(hx(sprite("", "ui_jindu_track.png", 0, 0), targetPx, barY).z(1));
    root.add(hx(Nd("LoadingBar", "LoadingBar_1")
                    .set("picture", "ui_jindu_jelly.png")
                    .set("percent", 0)
                    .set("direction", "left"),
                targetPx, barY)
                 .z(2));
    const double marks[3] = {0.45, 0.66, 0.86};
    const char* lit[3] = {"spStar11", "spStar21", "spStar31"};
    for (int i = 0; i < 3; ++i) {
        double px = (targetPx * kW - bar.width / 2.0 + marks[i] * bar.width) / kW;
        root.add(hx(sprite("", "ui_xing_jelly.png", 0, 0), px, barY).z(3));
        root.add(hx(sprite(lit[i], "ui_xing_jelly1.png", 0, 0), px, barY).z(4));
    }
    writeNodeFile(out, "csb_ui/ui_ding", "gameDing.csb", root);
}

// Target counter: "node" holds the icon, "lbNum" the amount, "spGou" the tick.
void targetCounter(Output& out, const std::string& name, bool inDialog) {
    Nd root("Node", "root");
    if (inDialog) root.add(sprite("", "targetkuang2_jelly.png", 0, -6).z(-1));
    Nd holder = group("node", 0, inDialog ? 10 : 8);
    holder.add(sprite("sprite", "fruit1_jelly.png", 0, 0));
    root.add(holder);
    if (inDialog) {
        root.add(text("lbNum", kScoreFont, "0", 0, -34).scale(0.7).z(2));
        root.add(sprite("spGou", "gou_jelly.png", 0, -32).z(3));
    } else {
        root.add(text("lbNum", kScoreFont, "0", 20, -22).scale(0.75).z(2));
        root.add(sprite("spGou", "gou_jelly.png", 20, -18).scale(0.8).z(3));
    }
    writeNodeFile(out, "csb_ui/ui_ding", name, root);
}

// Dialog trees are centred on their origin: the game places the root at the
// screen centre. `dy` lifts the dialog to leave room for an advertisement slot.
Nd lift(Nd n, double x, double y, double dy) {
    return n.pos(x, y + dy);
}

void addAdSlot(Output& out, Nd& root, double panelBottom) {
    PixelSize ad = pictureSize(out, "ui_nativebk.png", {440, 260});
    double y = panelBottom - 14 - ad.height / 2.0;
    root.add(imageView("adkuang", "ui_nativebk.png", 0, y).z(1));
}

// Lift that centres the title (overhanging the panel by `overhang`), the panel of
// height h and the ad slot below it on the screen; `layerLift` is how far the game
// already raises the dialog layer.
double adLift(Output& out, double h, double overhang, double layerLift) {
    PixelSize ad = pictureSize(out, "ui_nativebk.png", {440, 260});
    double top = h / 2.0 + overhang, bottom = -(h / 2.0 + 14 + ad.height);
    return -(top + bottom) / 2.0 - layerLift;
}

void winDialog(Output& out, bool ad) {
    PixelSize panel = pictureSize(out, "winkuang.png", {400, 440});
    PixelSize title = pictureSize(out, "wintitle.png", {380, 100});
    double dy = ad ? adLift(out, panel.height, title.height / 2.0, 0) : 0;
    double top = panel.height / 2.0;
    Nd root("Node", "root");
    root.add(lift(sprite("", "winkuang.png", 0, 0), 0, 0, dy));
    root.add(lift(sprite("", "wintitle.png", 0, 0), 0, top, dy).z(2));
    root.add(lift(sprite("", "winlevel.png", 0, 0), -40, top - 78, dy).z(2));
    root.add(lift(text("lbLevel", kMoveFont, "1-1", 0, 0), 78, top - 78, dy).scale(0.8).z(3));
    const double sx[3] = {-100, 0, 100}, sy[3] = {40, 58, 40};
    const char* empty[3] = {"xing10", "xing20", "xing30"};
    const char* lit[3] = {"xing11", "xing21", "xing31"};
    for (int i = 0; i < 3; ++i) {
        root.add(lift(sprite(empty[i], "winxing0.png", 0, 0), sx[i], sy[i], dy).z(3));
        root.add(lift(sprite(lit[i], "winxing1.png", 0, 0), sx[i], sy[i], dy).z(4));
    }
    root.add(lift(sprite("", "winpanel.png", 0, 0), 0, -52, dy).z(1));
    root.add(lift(text("lbScore", kScoreFont, "0", 0, 0), 0, -52, dy).z(2));
    double by = -top + 76;
    root.add(
        lift(button("btRestart", "btrestart_jelly.png", "btrestart2_jelly.png", 0, 0), -120, by, dy).z(5));
    root.add(lift(button("btNext", "btnext.png", "btnext2.png", 0, 0), 0, by, dy).z(5));
    root.add(lift(button("btClose", "btmenu_jelly.png", "btmenu2_jelly.png", 0, 0), 120, by, dy).z(5));
    if (ad) addAdSlot(out, root, dy - panel.height / 2.0);
    writeNodeFile(out, "csb_ui/ui_win", ad ? "winNodeAd.csb" : "winNode.csb", root);
}

void failDialog(Output& out, bool ad) {
    PixelSize panel = pictureSize(out, "winkuang.png", {400, 440});
    PixelSize title = pictureSize(out, "gameovertitle.png", {360, 96});
    double dy = ad ? adLift(out, panel.height, title.height / 2.0, 0) : 0;
    double top = panel.height / 2.0;
    Nd root("Node", "root");
    root.add(lift(sprite("", "winkuang.png", 0, 0), 0, 0, dy));
    root.add(lift(sprite("", "gameovertitle.png", 0, 0), 0, top, dy).z(2));
    root.add(lift(sprite("", "winlevel.png", 0, 0), -40, top - 78, dy).z(2));
    root.add(lift(text("lbLevel", kMoveFont, "1-1", 0, 0), 78, top - 78, dy).scale(0.8).z(3));
    root.add(lift(sprite("", "gameovertitle1.png", 0, 0), 0, 20, dy).z(2));
    double by = -top + 76;
    root.add(
        lift(button("btRestart", "btrestart1_over_jelly.png", "btrestart2_over_jelly.png", 0, 0), -62, by, dy)
            .z(5));
    root.add(lift(button("btClose", "btmenu_jelly.png", "btmenu2_jelly.png", 0, 0), 112, by, dy).z(5));
    if (ad) addAdSlot(out, root, dy - panel.height / 2.0);
    writeNodeFile(out, "csb_ui/ui_gameover", ad ? "gameOverNodeAd.csb" : "gameOverNode.csb", root);
}

void pauseDialog(Output& out, bool ad) {
    PixelSize panel = pictureSize(out, "pausekuang_jelly.png", {400, 440});
    PixelSize title = pictureSize(out, "pausetitle01.png", {360, 96});
    // The game shows the pause layer 50 units above its place.
    double dy = ad ? adLift(out, panel.height, title.height / 2.0, 50) : 0;
    double top = panel.height / 2.0;
    Nd root("Node", "root");
    root.add(lift(sprite("", "pausekuang_jelly.png", 0, 0), 0, 0, dy));
    root.add(lift(sprite("", "pausetitle01.png", 0, 0), 0, top, dy).z(2));
    // Resume on top, restart and menu under it, the two switches below them: four round
    // buttons side by side would not fit the panel without touching.
    root.add(lift(button("btResume", "btplay1_jelly.png", "btplay2_jelly.png", 0, 0), 0, 70, dy).z(5));
    root.add(lift(button("btRestart", "btrestart_icon1_jelly.png", "btrestart_icon2_jelly.png", 0, 0), -75,
                  -45, dy)
                 .z(5));
    root.add(
        lift(button("btMenu", "btmenu_icon_jelly.png", "btmenu2_icon_jelly.png", 0, 0), 75, -45, dy).z(5));
    root.add(
        lift(button("btMusicOn", "btmusicon_jelly.png", "btmusicon2_jelly.png", 0, 0), -50, -145, dy).z(5));
    root.add(lift(button("btMusicOff", "btmusicoff_jelly.png", "btmusicoff2_jelly.png", 0, 0), -50, -145, dy)
                 .z(5)
                 .visible(false));
    root.add(
        lift(button("btSoundOn", "btsoundon_jelly.png", "btsoundon2_jelly.png", 0, 0), 50, -145, dy).z(5));
    root.add(lift(button("btSoundOff", "btsoundoff_jelly.png", "btsoundoff2_jelly.png", 0, 0), 50, -145, dy)
                 .z(5)
                 .visible(false));
    if (ad) addAdSlot(out, root, dy - panel.height / 2.0);
    writeNodeFile(out, "csb_ui/ui_pause", ad ? "pauseNodeAd.csb" : "pauseNode.csb", root);
}

void targetDialog(Output& out) {
    PixelSize panel = pictureSize(out, "targetkuang_jelly.png", {400, 320});
    double top = panel.height / 2.0;
    Nd root("Node", "root");
    root.add(sprite("", "targetkuang_jelly.png", 0, 0));
    root.add(sprite("", "targetitle.png", 0, top).z(2));
    // Marker of the target row; the counters bring their own cards.
    root.add(group("targeNode", 0, 4));
    root.add(sprite("spMove", "target_moves.png", 0, -top + 58).z(2));
    root.add(sprite("spTime", "target_time.png", 0, -top + 58).z(2).visible(false));
    writeNodeFile(out, "csb_ui/ui_target", "targeNode.csb", root);
}

void videoDialog(Output& out) {
    PixelSize panel = pictureSize(out, "videokuang.png", {400, 400});
    double top = panel.height / 2.0;
    Nd root("Node", "root");
    root.add(sprite("", "videokuang.png", 0, 0));
    // Each bonus icon carries its title, so showing one icon shows the right title.
    auto icon = [&](const std::string& name, const std::string& picture, const std::string& title) {
        PixelSize s = pictureSize(out, picture, {80, 80});
        Nd n = sprite(name, picture, 0, 40).z(2);
        n.add(sprite("", title, s.width / 2.0, s.height / 2.0 + (top - 40 - 24)));
        return n;
    };
    root.add(icon("spmovesicon", "video_moves_jelly.png", "videotitlemove.png"));
    root.add(icon("sptimeicon", "video_time_jelly.png", "videotitletime.png").visible(false));
    root.add(sprite("", "video_jindu3_jelly.png", 0, -40).z(1));
    root.add(Nd("LoadingBar", "progress")
                 .set("picture", "video_jindu2_jelly.png")
                 .set("percent", 100)
                 .set("direction", "left")
                 .pos(0, -40)
                 .z(2));
    root.add(button("btPlayVideo", "btvideo_jelly.png", "btvideo2_jelly.png", 0, -top + 70)
                 .set("disabled", "btvideo3_jelly.png")
                 .z(5));
    root.add(
        button("btClose", "btclose_jelly.png", "btclose2_jelly.png", panel.width / 2.0 - 24, top - 24).z(6));
    writeNodeFile(out, "csb_ui/ui_video", "videoNode.csb", root);
}

void rateDialog(Output& out) {
    PixelSize panel = pictureSize(out, "ratekuang.png", {400, 340});
    double top = panel.height / 2.0;
    Nd root("Node", "root");
    root.add(sprite("", "ratekuang.png", 0, 0));
    root.add(sprite("", "ratetitle.png", 0, top).z(2));
    root.add(sprite("", "ratekuangbk.png", 0, 20).z(1));  // the row of five stars
    root.add(button("btRate", "btlikeit.png", "btlikeit2.png", 0, -top + 70).z(5));
    root.add(
        button("btClose", "btclose_jelly.png", "btclose2_jelly.png", panel.width / 2.0 - 24, top - 24).z(6));
    writeNodeFile(out, "csb_ui/ui_rate", "rateNode.csb", root);
}

void giftDialog(Output& out) {
    PixelSize panel = pictureSize(out, "gifkuang.png", {400, 420});
    PixelSize box = pictureSize(out, "btGif.png", {110, 110});
    double top = panel.height / 2.0;
    Nd root("Node", "root");
    root.add(sprite("", "gifkuang.png", 0, 0));
    root.add(sprite("", "gif_level.png", 0, top - 46).z(2));
    root.add(text("lbLevel", "fnt_giflevel.fnt", "1-1", 0, top - 46).z(3));
    // The game adds the box animation 70 units below "nodeGif"; the tap area covers it.
    // The box (about 170 high above its origin) then stands between the level pill and the buttons.
    const double gifY = 40;
    root.add(group("nodeGif", 0, gifY).z(3));
    root.add(button("btClickAd", "btGif.png", "btGif.png", 0, gifY - 70 + box.height / 2.0 + 10)
                 .set("pressedZoom", false)
                 .opacity(0)
                 .z(4));
    // The "free" tag sits on the box's right edge, clear of its bow.
    root.add(imageView("gifAd", "gif_ad.png", 116, gifY + 40).scale(0.85).z(5));
    root.add(button("btGetit", "btgifplay1.png", "btgifplay2.png", 0, -top + 70).z(5));
    root.add(button("btPlay", "bt_gif_play.png", "bt_gif_play2.png", 0, -top + 70).z(5).visible(false));
    root.add(
        button("btClose", "btclose_jelly.png", "btclose2_jelly.png", panel.width / 2.0 - 24, top - 24).z(6));
    writeNodeFile(out, "csb_ui/ui_gif", "GifLayer.csb", root);
}

// Full-screen background: centred and enlarged so it still covers 480x1040 and 600x800.
Nd background(const std::string& picture) {
    return at(sprite("", picture, 0, 0), 0.5, 0.5).scale(1.3);
}

void mainMenu(Output& out) {
    Nd root("Node", "root");
    root.size(kW, kH).set("layout", Json{{"stretch", true}});
    root.add(background("biglevbk1.jpg"));
    PixelSize title = pictureSize(out, "title_jelly.png", {400, 200});
    root.add(
        at(sprite("title", "title_jelly.png", 0, 0), 0.5, 0.76).margin("top", 190 - title.height / 2.0).z(2));
    root.add(at(button("btPlay", "btplay1_jelly.png", "btplay2_jelly.png", 0, 0), 0.5, 0.42).z(3));
    PixelSize more = pictureSize(out, "btmore.png", {90, 90});
    Nd btMore = at(button("btMore", "btmore.png", "btmore2.png", 0, 0), 0.5, 0.27).z(3);
    btMore.add(sprite("number", "btmore_01.png", more.width - 10, more.height - 10).z(1));
    root.add(btMore);
    root.add(at(button("btIconTui", "icontui2_jelly.png", "icontui2_jelly.png", 0, 0), 0.84, 0.6).z(3));
    // The bottom row stays 36 units above the bottom edge on every frame.
    auto bottom = [&](Nd n, double px) {
        PixelSize s = pictureSize(out, n.json()["normal"].get<std::string>(), {80, 80});
        return at(n, px, (36 + s.height / 2.0) / kH).margin("bottom", 36).z(3);
    };
    root.add(bottom(button("btRate", "btrate1_jelly.png", "btrate2_jelly.png", 0, 0), 0.17));
    root.add(bottom(button("btRank", "btrank_jelly.png", "btrank2_jelly.png", 0, 0), 0.39));
    root.add(bottom(button("btMusicOn", "btmusicon_jelly.png", "btmusicon2_jelly.png", 0, 0), 0.61));
    root.add(bottom(button("btMusicOff", "btmusicoff_jelly.png", "btmusicoff2_jelly.png", 0, 0), 0.61)
                 .visible(false));
    root.add(bottom(button("btSoundOn", "btsoundon_jelly.png", "btsoundon2_jelly.png", 0, 0), 0.83));
    root.add(bottom(button("btSoundOff", "btsoundoff_jelly.png", "btsoundoff2_jelly.png", 0, 0), 0.83)
                 .visible(false));
    writeNodeFile(out, "csb_ui/ui_menu", "Layer.csb", root);
}

Nd backButton(Output& out) {
    PixelSize s = pictureSize(out, "back_jelly.png", {70, 70});
    return button("btBack", "back_jelly.png", "back2_jelly.png", 16 + s.width / 2.0, kH - 16 - s.height / 2.0)
        .margin("left", 16)
        .margin("top", 16)
        .z(10);
}

void chapterList(Output& out) {
    Nd root("Node", "root");
    root.size(kW, kH).set("layout", Json{{"stretch", true}});
    root.add(background("biglevbk1.jpg"));
    root.add(backButton(out));
    // Five items of 210 units; the view stretches between the header and the bottom.
    root.add(Nd("ScrollView", "scrollView")
                 .pos(0, 20)
                 .size(kW, kH - 130)
                 .set("innerSize", Json::array({480, 1050}))
                 .set("swallowTouches", false)
                 .set("bounce", true)
                 .percentSize(1, 0)
                 .margin("top", 110)
                 .margin("bottom", 20)
                 .z(2));
    writeNodeFile(out, "csb_ui/ui_menu", "bigLevelLayer.csb", root);

    // The chapter card is "spButton"; "btClick" is an invisible tap area of the same size.
    Nd item("Node", "root");
    item.add(sprite("", "biglevelspriteyun_jelly.png", -150, 74).scale(0.55).z(-1));
    item.add(button("btClick", "biglevelsprite1_jelly.png", "biglevelsprite1_jelly.png", 0, 0)
                 .set("zoomScale", 0)
                 .opacity(0));
    item.add(sprite("spButton", "biglevelsprite1_jelly.png", 0, 0).z(1));
    item.add(sprite("spSuo", "suo.png", 110, 4).z(3));
    item.add(sprite("biglevelcaidai", "biglevelcaidai.png", -60, -70).z(4).visible(false));
    item.add(text("lbStarCount", kMoveFont, "0/192", -42, -70).scale(0.6).z(5).visible(false));
    writeNodeFile(out, "csb_ui/ui_menu", "bigLevelMode.csb", item);
}

void levelSelection(Output& out) {
    Nd root("Node", "root");
    root.size(kW, kH).set("layout", Json{{"stretch", true}});
    root.add(background("levelbk.jpg"));
    // The title banner spans the top, so the back button sits at the bottom left.
    PixelSize back = pictureSize(out, "back_jelly.png", {76, 76});
    root.add(
        button("btBack", "back_jelly.png", "back2_jelly.png", 16 + back.width / 2.0, 16 + back.height / 2.0)
            .margin("left", 16)
            .margin("bottom", 16)
            .z(10));
    PixelSize bk = pictureSize(out, "leveltitlebk.png", {300, 80});
    double titleY = kH - bk.height / 2.0;
    root.add(
        sprite("", "leveltitlebk.png", kW / 2, titleY).percentPos(0.5, titleY / kH).margin("top", 0).z(2));
    PixelSize t = pictureSize(out, "leveltitle1_jelly.png", {240, 60});
    root.add(sprite("title", "leveltitle1_jelly.png", kW / 2, titleY)
                 .percentPos(0.5, titleY / kH)
                 .margin("top", (bk.height - t.height) / 2.0 - 8)
                 .z(3));
    // Only the dot row's height is read. The button grid hangs from the top edge, so the
    // row is pinned to the top too and stays just under the last row on tall frames.
    PixelSize dot = pictureSize(out, "dothui_jelly.png", {22, 22});
    const double dotY = 133;
    root.add(sprite("dothui", "dothui_jelly.png", kW / 2, dotY)
                 .percentPos(0.5, dotY / kH)
                 .margin("top", kH - dotY - dot.height / 2.0));
    writeNodeFile(out, "csb_ui/ui_menu", "levelLayer.csb", root);
}

}  // namespace

void generateEffectNodeFiles(Output& out);

void generateNodeFiles(Output& out) {
    hud(out);
    targetCounter(out, "JellyMuBiaoMode.csb", false);
    targetCounter(out, "JellyMubiaoMode2.csb", true);
    winDialog(out, false);
    winDialog(out, true);
    failDialog(out, false);
    failDialog(out, true);
    pauseDialog(out, false);
    pauseDialog(out, true);
    targetDialog(out);
    videoDialog(out);
    rateDialog(out);
    giftDialog(out);
    mainMenu(out);
    chapterList(out);
    levelSelection(out);
    generateEffectNodeFiles(out);
}

}  // namespace assetgen
