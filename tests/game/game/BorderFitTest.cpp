// The board's frame, as its pictures draw it, lies on screen for every level at every phone shape.
#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "engine/io/Texture.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "tests/game/game/SceneFixture.h"

namespace {

const std::set<std::string> kBorderPictures = {"b1_fruit.png", "b2_fruit.png", "b22_fruit.png",
                                               "b3_fruit.png", "b2x_fruit.png"};

// The box of a picture's visible pixels in the sprite's own space (origin bottom left).
struct Ink {
    float x0, y0, x1, y1;
    bool empty;
};

Ink inkOf(const engine::Texture& t) {
    int minX = t.pixelWidth(), minY = t.pixelHeight(), maxX = -1, maxY = -1;
    const auto& px = t.pixels();
    for (int y = 0; y < t.pixelHeight(); ++y)
        for (int x = 0; x < t.pixelWidth(); ++x)
            if (px[(static_cast<std::size_t>(y) * t.pixelWidth() + x) * 4 + 3] > 32) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < 0) return {0, 0, 0, 0, true};
    const float h = static_cast<float>(t.pixelHeight());
    return {float(minX), h - float(maxY + 1), float(maxX + 1), h - float(minY), false};
}

}  // namespace

class BorderFitTest : public SceneTest {};

TEST_F(BorderFitTest, FrameOfEveryLevelIsOnScreenAtEveryPhoneShape) {
    const engine::Size frames[] = {{480, 800}, {720, 1280}, {1080, 2340}, {800, 1280}, {1536, 2048}};
    std::map<const engine::Texture*, Ink> inks;
    int levelsSeen = 0;
    std::ostringstream faults;
    for (const engine::Size& frame : frames) {
        for (int level = 1; level <= 483; ++level) {
            if (!LevelSource::current().hasLevel(level)) continue;
            GameScene_Jelly* g = launchLevel(level, frame);
            ASSERT_NE(g, nullptr) << "level " << level;
            ++levelsSeen;
            // A layout taller than the screen first slides its top rows into view; only the frame
            // around the rows on view has to be on screen.
            if (g->TopRow > 9) step(90);
            const float low = g->OriginY + (g->MinRow - 0.5f) * g->CellHeight - 1;
            const float high = g->OriginY + (g->MaxRow + 0.5f) * g->CellHeight + 1;
            const engine::Size screen = engine::Director::getInstance().getVisibleSize();
            int pieces = 0;
            bool off = false;
            for (engine::Node* n : g->nodeBoard->getChildren()) {
                if (!kBorderPictures.count(pictureOf(n))) continue;
                if (n->getPositionY() < low || n->getPositionY() > high) continue;
                ++pieces;
                const engine::Texture* texture = static_cast<engine::Sprite*>(n)->getTexture();
                auto it = inks.find(texture);
                if (it == inks.end()) it = inks.emplace(texture, inkOf(*texture)).first;
                const Ink& ink = it->second;
                if (ink.empty || off) continue;
                for (engine::Vec2 corner : {engine::Vec2(ink.x0, ink.y0), engine::Vec2(ink.x1, ink.y0),
                                            engine::Vec2(ink.x0, ink.y1), engine::Vec2(ink.x1, ink.y1)}) {
                    const engine::Vec2 p = n->convertToWorldSpace(corner);
                    // Half a design unit of slack for edge smoothing.
                    if (p.x < -0.5f || p.y < -0.5f || p.x > screen.width + 0.5f ||
                        p.y > screen.height + 0.5f) {
                        faults << "level " << level << " at " << frame.width << "x" << frame.height << ": "
                               << pictureOf(n) << " reaches (" << p.x << ", " << p.y << ") on a "
                               << screen.width << "x" << screen.height << " screen\n";
                        off = true;
                        break;
                    }
                }
            }
            EXPECT_GT(pieces, 0) << "level " << level << " has no frame";
            if (faults.tellp() > 4000) break;  // enough to see the pattern
        }
    }
    EXPECT_GT(levelsSeen, 350);
    EXPECT_EQ(faults.str(), "");
}
