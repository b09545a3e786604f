// The whole state of a set-up level as JSON (format in docs/sim.md).
#include "tools/sim/SimDump.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/io/Texture.h"
#include "engine/label/Label.h"
#include "engine/nodefile/Timeline.h"
#include "engine/sprite/Sprite.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/GameScene_Jelly.h"
#include "pieces/FruitBlock_Jelly.h"
#include "pieces/JellyMode.h"
#include "pieces/JellyMuBiao.h"
#include "tools/sim/SimHelp.h"

namespace velmora::sim {

namespace {

// Floats printed as floats ("0.48", not the double nearest to it).
double tidy(float v) {
    // Seven significant digits drop the noise a float gains when widened: 0.48f becomes about
    // 0.4799999893 as a double, prints as "0.48" and is read back as the double 0.48. Longer
    // values are rounded, so 12345678 comes out as 12345680.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return std::strtod(buf, nullptr);
}

Json point(const engine::Vec2& p) {
    return Json::array({tidy(p.x), tidy(p.y)});
}

Json cellList(const std::vector<engine::Vec2>& cells) {
    Json out = Json::array();
    // Cells are kept as float vectors but dumped as whole numbers, so 3.0 is written as 3. The
    // cast cuts the fraction off instead of rounding, which would turn 2.9 into 2.
    for (const engine::Vec2& c : cells)
        out.push_back(Json::array({static_cast<int>(c.x), static_cast<int>(c.y)}));
    return out;
}

// An empty inner list stays in the result as [], so index i here is still index i of the source.
Json cellLists(const std::vector<std::vector<engine::Vec2>>& lists) {
    Json out = Json::array();
    for (const auto& l : lists) out.push_back(cellList(l));
    return out;
}

// The bare file name of a texture's key.
std::string baseName(const std::string& key) {
    // "a/b/c.png" gives "c.png"; a key without a slash is returned whole, and one that ends in a
    // slash gives an empty string.
    std::size_t slash = key.find_last_of('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

}  // namespace

// A null node is allowed: each dynamic_cast of null gives null, so control falls through to the
// final null. textOf relies on the same.
Json pictureOf(const engine::Node* node) {
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(node))
        return sprite->getTexture() ? Json(baseName(sprite->getTexture()->key())) : Json(nullptr);
    if (auto* button = dynamic_cast<const engine::Button*>(node)) {
        // A button's picture depends on the state it is in, so the dump shows the current one. The
        // empty test has to come before the texture is dereferenced.
        const engine::Picture& shown = button->currentPicture();
        return shown.empty() ? Json(nullptr) : Json(baseName(shown.texture->key()));
    }
    if (auto* image = dynamic_cast<const engine::ImageView*>(node))
        return image->getPictureName().empty() ? Json(nullptr) : Json(image->getPictureName());
    return nullptr;
}

// A text node holding an empty string gives "", while null means that the node is missing or
// carries no text.
Json textOf(const engine::Node* node) {
    if (auto* t = dynamic_cast<const engine::Text*>(node)) return t->getString();
    if (auto* l = dynamic_cast<const engine::Label*>(node)) return l->getString();
    return nullptr;
}

namespace {

Json visibleOf(const engine::Node* node) {
    return node ? Json(node->isVisible()) : Json(nullptr);
}

// The pointer is used unchecked, so the lists passed to counters must hold no null entries. The
// enum is cast because the dump writes kinds as numbers.
Json counter(const JellyMuBiao* m) {
    return Json{{"type", static_cast<int>(m->MuType)},
                {"count", m->Count},
                {"muNumber", m->MuNumber},
                {"x", tidy(m->getPositionX())},
                {"y", tidy(m->getPositionY())}};
}

Json counters(const engine::RefVector<JellyMuBiao>& list) {
    Json out = Json::array();
    for (const JellyMuBiao* m : list) out.push_back(counter(m));
    return out;
}

Json block(const FruitBlock_Jelly* b) {
    // An empty cell becomes null instead of an object, so it can't be mistaken for a block whose
    // type is 0.
    if (!b) return nullptr;
    return Json{{"type", static_cast<int>(b->GetType())}, {"index", b->GetIndex()}};
}

Json piece(const JellyMode* p) {
    if (!p) return nullptr;
    // The node's own position (bottom centre of its cell), not the centre
    // JellyMode::getPosition reports.
    const engine::Node* node = p;
    return Json{{"type", static_cast<int>(p->Type)},
                {"dj", static_cast<int>(p->DJType)},
                {"maxCount", p->MaxCount},
                {"saveType", static_cast<int>(p->SaveType)},
                {"pos", point(node->getPosition())}};
}

Json boardChildren(const engine::Node* board) {
    Json out = Json::array();
    // A missing board gives an empty array, not null, so a reader can loop over the result either
    // way. Children of the children are not visited.
    if (!board) return out;
    for (const engine::Node* c : board->getChildren()) {
        out.push_back(Json{{"picture", pictureOf(c)},
                           {"name", c->getName()},
                           {"tag", c->getTag()},
                           {"x", tidy(c->getPositionX())},
                           {"y", tidy(c->getPositionY())},
                           {"rotation", tidy(c->getRotation())},
                           {"scaleX", tidy(c->getScaleX())},
                           {"scaleY", tidy(c->getScaleY())},
                           {"z", c->getLocalZOrder()},
                           {"visible", c->isVisible()}});
    }
    return out;
}

// The clear's own counters.
void addClearFields(Json& out, const GameScene_Jelly& g) {
    out["clearIndex"] = g.ClearIndex;
    out["turnCount"] = g.TurnCount;
}

// Turn resolution: consecutive failed chain checks, reshuffles, the level's end
// and the per-turn flags, each under its member's name.
void addTurnState(Json& out, const GameScene_Jelly& g) {
    out["noLinkCount"] = g.NoLinkCount;
    out["reshuffles"] = g.ReshuffleCount;
    // A negative GameOverArg is written as null, while 0 and above go out as they are: -1 gives
    // null, 0 gives 0.
    out["gameOver"] = g.GameOverArg < 0 ? Json(nullptr) : Json(g.GameOverArg);
    out["blFillDone"] = g.blFillDone;
    out["blGuaiWuAte"] = g.blGuaiWuAte;
    out["blGuaiWuDone"] = g.blGuaiWuDone;
    out["blModeCountPending"] = g.blModeCountPending;
    out["blPathPending"] = g.blPathPending;
    out["blNeedMao"] = g.blNeedMao;
    out["blTurnPending"] = g.blTurnPending;
    out["blWonShown"] = g.blWonShown;
}

}  // namespace

// Json keeps keys in the order they were first added, so the order of the statements below is the
// order of fields in the output; moving one changes the dump's text. The seed comes from the
// caller, not from the game layer.
Json dumpState(const GameScene_Jelly& g, int64_t seed) {
    Json out;
    out["level"] = g.CurLevel;
    out["seed"] = seed;
    out["colorCount"] = g.ColorCount;
    out["levelColors"] = g.LevelColors;
    out["moveMode"] = g.blMoveMode;
    out["moveCount"] = g.MoveCount;
    out["moveTotal"] = g.MoveTotal;
    out["targetScore"] = g.TargetScore;
    out["starScore"] = g.StarScore;
    out["score"] = g.Score;
    out["starCount"] = g.StarCount;
    // The array is assigned before the loop so that the key exists, as [], even when TargetCount
    // has no entries.
    out["targetCount"] = Json::array();
    for (int v : g.TargetCount) out["targetCount"].push_back(v);
    out["window"] = Json{{"minCol", g.MinCol},
                         {"maxCol", g.MaxCol},
                         {"minRow", g.MinRow},
                         {"maxRow", g.MaxRow},
                         {"topRow", g.TopRow}};
    out["originX"] = tidy(g.OriginX);
    out["originY"] = tidy(g.OriginY);
    out["cellWidth"] = tidy(g.CellWidth);
    out["cellHeight"] = tidy(g.CellHeight);
    out["boardScale"] = tidy(g.BoardScale);
    out["boardPosition"] = g.nodeBoard ? point(g.nodeBoard->getPosition()) : Json(nullptr);

    // The whole grid is listed, including cells outside the window. Columns form the outer loop,
    // so cell (x, y) sits at index x * kRows + y: (0, 1) is entry 1 and (1, 0) is entry kRows.
    Json cells = Json::array();
    for (int x = 0; x < GameScene_Jelly::kCols; ++x)
        for (int y = 0; y < GameScene_Jelly::kRows; ++y)
            cells.push_back(Json{{"x", x},
                                 {"y", y},
                                 {"fruitMap", g.FruitMap[x][y]},
                                 {"heng", g.HengLineMap[x][y]},
                                 {"shu", g.ShuLineMap[x][y]},
                                 {"piece", piece(g.ModeMap[x][y])},
                                 {"block", block(g.BlockMap[x][y])},
                                 {"diBlock", block(g.DiBlockMap[x][y])}});
    out["cells"] = std::move(cells);

    out["targets"] = counters(g.vecMuBiao);
    out["numberTargets"] = counters(g.vecNumberMuBiao);
    out["paths"] = cellLists(g.vecPaths);
    out["portals"] = Json{{"down", cellList(g.vecDownPos)}, {"slide", cellList(g.vecSlidePos)}};
    out["hideImgCells"] = cellLists(g.vecHideImgCells);
    out["helpCells"] = cellLists(g.vecHelpCells);
    out["helpFiles"] = g.vecHelpFiles;

    // The level label is looked up by name under nodeDing. Without nodeDing the search is skipped,
    // and textOf turns the null into a JSON null.
    engine::Node* level = g.nodeDing ? engine::findNodeInFile(g.nodeDing, "lbLevel") : nullptr;
    // These texts are read from the widgets themselves, not from MoveCount or Score, so the dump
    // reveals a label that has fallen behind its value.
    out["hud"] = Json{{"lbMove", textOf(g.lbMove)},
                      {"lbScore", textOf(g.lbScore)},
                      {"lbTarge", textOf(g.lbTarge)},
                      {"lbTargeVisible", visibleOf(g.lbTarge)},
                      {"lbLevel", textOf(level)},
                      {"spMoveVisible", visibleOf(g.spMove)},
                      {"spTimeVisible", visibleOf(g.spTime)},
                      {"barStar", g.barStar ? Json(tidy(g.barStar->getPercent())) : Json(nullptr)}};
    // blPause is a static member, shared by all game layers, while the other flags belong to g.
    out["flags"] = Json{{"blPause", GameScene_Jelly::blPause},
                        {"blWin", g.blWin},
                        {"blShowGif", g.blShowGif},
                        {"actionCount", g.ActionCount},
                        {"downCount", g.DownCount}};
    addLinkState(out, g);
    out["board"] = boardChildren(g.nodeBoard);
    addClearFields(out, g);
    addTurnState(out, g);
    addTutorialState(out, g);

    out["store"] = dumpStore(engine::Store::shared());
    return out;
}

Json dumpStore(const engine::Store& store) {
    Json out = Json::object();
    // This reference reaches the container inside the JSON value. It requires out to be an object
    // already, which is why out starts as Json::object(); that also makes an empty store come out
    // as {}.
    auto& members = out.get_ref<Json::object_t&>();
    // The entries are a local copy, so the loop can move the keys out of it without touching the
    // store. Reserving their number first keeps the container from reallocating while it fills.
    auto entries = store.entries();
    members.reserve(entries.size());
    // The store lists each key once, in order: appending skips the ordered
    // object's search for an existing key, which would cost a scan per key.
    for (auto& [key, value] : entries) members.Json::object_t::Container::emplace_back(std::move(key), value);
    return out;
}

}  // namespace velmora::sim
