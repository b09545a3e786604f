// Map objects: conveyor paths and their roads, portals, hidden pictures and tutorial steps.
#include <string>
#include <vector>

#include "engine/io/TmxMap.h"
#include "engine/sprite/Sprite.h"
#include "game/GameScene_Jelly.h"
#include "game/TutorialStep.h"
#include "services/My_Class.h"

using namespace engine;

namespace {

// Turns the object groups of a tiled map into board state and sprites. Each polyline becomes a
// list of grid cells through cellsOf, and GetVec_FromTmxObj files those lists by group, adding
// sprites to nodeBoard as it goes. Conveyor paths also pass through drawRoads, which asks roadFor
// for a picture and rotation based on where each cell's neighbours lie. LevelColors should be
// filled first, because tutorial pictures depend on its first entry. The lists are only appended
// to here, never cleared.
constexpr int kTilePixels = 32;

// The cells of an object's polyline, in order.
std::vector<Vec2> cellsOf(const TmxObject& object) {
    std::vector<Vec2> cells;
    for (const Vec2& point : object.polyline) {
        // Polyline points are offsets from the object, with y running the opposite way to the
        // object's own y, hence the subtraction. The cast to int comes before the division so that
        // the result is a whole cell: x 64 with an offset of 40 gives 104, and 104 / 32 is cell 3.
        // Whole values also keep the exact float comparisons in the far tests reliable.
        float fx = object.x + point.x, fy = object.y - point.y;
        cells.emplace_back(static_cast<float>(static_cast<int>(fx) / kTilePixels),
                           static_cast<float>(static_cast<int>(fy) / kTilePixels));
    }
    return cells;
}

enum Side { kNone, kSelf, kLeft, kRight, kBelow, kAbove };

// Where a neighbour lies from a cell, when it is the cell itself or beside it.
Side sideOf(const Vec2& cell, const Vec2& other) {
    int dx = static_cast<int>(other.x - cell.x), dy = static_cast<int>(other.y - cell.y);
    if (dx == 0 && dy == 0) return kSelf;
    if (dy == 0 && dx == -1) return kLeft;
    if (dy == 0 && dx == 1) return kRight;
    if (dx == 0 && dy == -1) return kBelow;
    if (dx == 0 && dy == 1) return kAbove;
    // Diagonal cells end up here as well as distant ones, so roadFor needs the far tests to tell a
    // straight line from the rest.
    return kNone;
}

bool adjacent(Side s) {
    return s != kNone && s != kSelf;
}

// Two or more cells away on the same row or column.
bool farLeft(const Vec2& c, const Vec2& o) {
    return o.y == c.y && o.x - c.x <= -2;
}
bool farRight(const Vec2& c, const Vec2& o) {
    return o.y == c.y && o.x - c.x >= 2;
}
bool farBelow(const Vec2& c, const Vec2& o) {
    return o.x == c.x && o.y - c.y <= -2;
}
bool farAbove(const Vec2& c, const Vec2& o) {
    return o.x == c.x && o.y - c.y >= 2;
}

struct Road {
    const char* picture;
    float rotation;
};

// The road piece for a path cell from its previous and next cells, or none.
bool roadFor(const Vec2& c, const Vec2& prev, const Vec2& next, Road* road) {
    // The road is written only when the result is true; on false the caller's Road stays
    // uninitialised and must not be read.
    const Side p = sideOf(c, prev), n = sideOf(c, next);
    const char* straight = "road1_jelly.png";
    if (adjacent(p) && adjacent(n)) {
        struct Entry {
            Side prev, next;
            Road road;
        };
        // The order of prev and next gives the direction of travel: left to right is rotation 0,
        // right to left is 180. A corner taken the other way round uses the other corner picture,
        // so left to below is road8 while below to left is road9. A pair without an entry gets no
        // road.
        static const Entry table[] = {
            {kLeft, kRight, {"road1_jelly.png", 0}},    {kRight, kLeft, {"road1_jelly.png", 180}},
            {kBelow, kAbove, {"road1_jelly.png", -90}}, {kAbove, kBelow, {"road1_jelly.png", 90}},
            {kLeft, kBelow, {"road8_jelly.png", 180}},  {kLeft, kAbove, {"road9_jelly.png", 0}},
            {kRight, kBelow, {"road9_jelly.png", 180}}, {kRight, kAbove, {"road8_jelly.png", 0}},
            {kBelow, kLeft, {"road9_jelly.png", -90}},  {kBelow, kRight, {"road8_jelly.png", 90}},
            {kAbove, kLeft, {"road8_jelly.png", -90}},  {kAbove, kRight, {"road9_jelly.png", 90}},
            {kLeft, kLeft, {"road1_jelly.png", 0}},     {kBelow, kBelow, {"road1_jelly.png", -90}},
        };
        for (const Entry& e : table)
            if (e.prev == p && e.next == n) {
                *road = e.road;
                return true;
            }
        return false;
    }
    // The ends of an open path: one neighbour beside the cell, the other far along a line.
    const bool pSelf = p == kSelf, nSelf = n == kSelf;
    // drawRoads wraps round, so the first cell of an open path has the last cell as its prev. For
    // cells (0,0), (1,0), (2,0), the first sees next on its right and prev two to the right,
    // giving a straight piece at 0. The self cases arise when neighbouring entries of the path,
    // wrap included, are the same cell.
    bool found = true;
    if (p == kLeft && (farLeft(c, next) || nSelf))
        *road = {straight, 0};
    else if (p == kRight && farRight(c, next))
        *road = {straight, 180};
    else if (p == kBelow && (farBelow(c, next) || nSelf))
        *road = {straight, 90};
    else if (p == kAbove && (farAbove(c, next) || farLeft(c, next)))
        *road = {straight, -90};
    else if (n == kLeft && (farLeft(c, prev) || pSelf))
        *road = {straight, 180};
    else if (n == kRight && farRight(c, prev))
        *road = {straight, 0};
    else if (n == kBelow && (farBelow(c, prev) || pSelf))
        *road = {straight, -90};
    else if (n == kAbove && (farAbove(c, prev) || farRight(c, prev)))
        *road = {straight, 90};
    else
        found = false;
    return found;
}

}  // namespace

void GameScene_Jelly::GetVec_FromTmxObj(const TmxMap& map) {
    if (const TmxObjectGroup* paths = map.objectGroup("obj")) {
        for (const TmxObject& object : paths->objects)
            if (!object.polyline.empty()) vecPaths.push_back(cellsOf(object));
        // Draws every path held in vecPaths, not just those added above, so a second call without
        // clearing it would draw the earlier roads again.
        for (const std::vector<Vec2>& path : vecPaths) drawRoads(path);
    }

    if (const TmxObjectGroup* portals = map.objectGroup("objdown")) {
        for (const TmxObject& object : portals->objects) {
            std::vector<Vec2> cells = cellsOf(object);
            // The first point of an object is one end of the portal and each later point is the
            // other. vecDownPos and vecSlidePos match index by index only while each object has
            // exactly two points.
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const int x = static_cast<int>(cells[i].x), y = static_cast<int>(cells[i].y);
                if (i == 0) {
                    vecDownPos.push_back(cells[i]);
                    RunChuanChong_Action(x, y, 1);
                } else {
                    vecSlidePos.push_back(cells[i]);
                    RunChuanChong_Action(x, y, 2);
                }
            }
        }
    }

    if (const TmxObjectGroup* hides = map.objectGroup("objhide")) {
        for (const TmxObject& object : hides->objects) {
            if (object.polyline.empty()) continue;
            std::vector<Vec2> cells = cellsOf(object);
            Sprite* picture = Sprite::create(object.name + "_jelly.png");
            // Skipped before either list grows: Test_HideImgClear reads and erases vecHideImgs and
            // vecHideImgCells at the same index, so they must stay the same length.
            if (!picture) continue;
            picture->setAnchorPoint(Vec2(0, 0));
            // With the anchor at the lower left, the picture spreads right and up from the first
            // cell, so the polyline has to start at the picture's lower-left cell.
            picture->setPosition(cells[0].x * CellWidth + OriginX - CellWidth / 2,
                                 cells[0].y * CellHeight + OriginY - CellHeight / 2);
            nodeBoard->addChild(picture, 13);
            vecHideImgs.pushBack(picture);
            vecHideImgCells.push_back(cells);
        }
        // Replaces any amount already stored for this target with the number of pictures actually
        // created; with none, the stored amount stays.
        if (!vecHideImgs.empty()) TargetCount[FT_HideImg] = static_cast<int>(vecHideImgs.size());
    }

    if (const TmxObjectGroup* helps = map.objectGroup("objhelp")) {
        for (const TmxObject& object : helps->objects) {
            if (object.polyline.empty()) continue;
            auto file = object.properties.find("HelpFileName");
            std::string name = file == object.properties.end() ? std::string() : file->second;
            vecHelpFiles.push_back(name);
            Sprite* picture =
                Sprite::create(board::helpPictureFor(name, LevelColors.empty() ? 1 : LevelColors[0]));
            // An empty sprite stands in for a picture that fails to load, so the file, sprite and
            // cell lists keep one entry per step at the same index.
            if (!picture) picture = Sprite::create();
            picture->setPosition(-200, -200);
            nodeBoard->addChild(picture, 40);
            picture->setScale(0.9f);
            vecHelpSprites.pushBack(picture);
            vecHelpCells.push_back(cellsOf(object));
        }
    }
}

void GameScene_Jelly::drawRoads(const std::vector<Vec2>& path) {
    const std::size_t n = path.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A path of one cell is its own prev and next, which roadFor answers with no road.
        const Vec2& prev = path[i == 0 ? n - 1 : i - 1];
        const Vec2& next = path[i == n - 1 ? 0 : i + 1];
        Road road;
        if (!roadFor(path[i], prev, next, &road)) continue;
        Sprite* sprite = Sprite::create(road.picture);
        sprite->setPosition(path[i].x * CellWidth + OriginX, path[i].y * CellHeight + OriginY);
        sprite->setScale(0.745f);
        sprite->setRotation(road.rotation);
        nodeBoard->addChild(sprite, 13);
    }
}

void GameScene_Jelly::RunChuanChong_Action(int x, int y, int end) {
    // End 1, used for a portal object's first point, sits 35 below the cell's position; any other
    // value sits 36 above it.
    Vec2 at(OriginX + x * CellWidth, OriginY + y * CellHeight + (end == 1 ? -35 : 36));
    My_Class::RunCsbAction(nodeBoard, "play_effect_chuansongmen.csb", at, true, 0, 1, 35, 0, nullptr,
                           [](Node*) {});
}
