// The border drawn around the present cells of the board.
#include "engine/sprite/Sprite.h"
#include "game/BoardValues.h"
#include "game/GameScene_Jelly.h"

using namespace engine;

// Works out which cells are present, then visits each grid cell once: a present cell places its
// own sides and outer corners on nodeBoard, an absent one the inner corners and diagonal
// crossings. The border follows the maps as they stand at the call.
void GameScene_Jelly::DrawBianKuang() {
    // Presence with a one-cell margin, so neighbours outside the grid read as absent.
    bool present[kCols + 2][kRows + 2] = {};
    // Grid cell (0, 0) lands at present[1][1]. A kNoCell cell still counts when one of the three
    // layers holds something.
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y)
            present[x + 1][y + 1] =
                ModeMap[x][y] || BlockMap[x][y] || DiBlockMap[x][y] || FruitMap[x][y] == board::kEmpty;

    const float W = CellWidth, H = CellHeight;
    auto put = [&](const char* picture, float px, float py, float rotation, int z) {
        Sprite* s = Sprite::create(picture);
        s->setPosition(px, py);
        s->setRotation(rotation);
        s->setScale(0.48f);
        nodeBoard->addChild(s, z);
    };
    // One side: nothing when both diagonals are present; the short piece moves
    // 5 away from the one diagonal that is present.
    auto edge = [&](bool first, bool second, Vec2 at, Vec2 away, float rotation) {
        // With both diagonals present, each end of this side gets a b3 or b2x picture, drawn from
        // an absent cell.
        if (first && second) return;
        if (!first && !second)
            put("b2_fruit.png", at.x, at.y, rotation, 2);
        else if (first)
            put("b22_fruit.png", at.x + away.x, at.y + away.y, rotation, 2);
        else
            put("b22_fruit.png", at.x - away.x, at.y - away.y, rotation, 2);
    };

    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y) {
            const int i = x + 1, j = y + 1;
            const bool L = present[i - 1][j], R = present[i + 1][j], D = present[i][j - 1],
                       U = present[i][j + 1];
            const bool DL = present[i - 1][j - 1], DR = present[i + 1][j - 1];
            const bool UL = present[i - 1][j + 1], UR = present[i + 1][j + 1];
            const float px = OriginX + x * W, py = OriginY + y * H;

            if (present[i][j]) {
                // The half unit puts the border just outside the cell. Inner corners share that
                // line: the left neighbour's xR equals px - W / 2 + 0.5f.
                const float xL = px - W / 2 - 0.5f, xR = px + W / 2 + 0.5f;
                const float yB = py - H / 2 - 0.5f, yT = py + H / 2 + 0.5f;
                if (!D) edge(DL, DR, Vec2(px, yB), Vec2(5, 0), 0);
                if (!U) edge(UL, UR, Vec2(px, yT), Vec2(5, 0), 180);
                if (!L) edge(DL, UL, Vec2(xL, py), Vec2(0, 5), 90);
                if (!R) edge(DR, UR, Vec2(xR, py), Vec2(0, 5), -90);

                // An outer corner needs all three cells around it absent; if the diagonal one is
                // present, a b2x crossing goes there instead.
                if (!L && !UL && !U) put("b1_fruit.png", xL, yT, 180, 5);
                if (!U && !UR && !R) put("b1_fruit.png", xR, yT, -90, 5);
                if (!R && !DR && !D) put("b1_fruit.png", xR, yB, 0, 5);
                if (!L && !DL && !D) put("b1_fruit.png", xL, yB, 90, 5);
            } else {
                if (L && UL && U) put("b3_fruit.png", px - W / 2 + 0.5f, py + H / 2 - 0.5f, 180, 3);
                if (U && UR && R) put("b3_fruit.png", px + W / 2 - 0.5f, py + H / 2 - 0.5f, -90, 3);
                if (R && DR && D) put("b3_fruit.png", px + W / 2 - 0.5f, py - H / 2 + 0.5f, 0, 3);
                if (L && DL && D) put("b3_fruit.png", px - W / 2 + 0.5f, py - H / 2 + 0.5f, 90, 3);

                // Testing the top corners is enough: of the two absent cells at a crossing, the
                // lower one has it as a top corner, so it is drawn once.
                if (L && U && !UL) put("b2x_fruit.png", px - W / 2, py + H / 2, 0, 6);
                if (U && R && !UR) put("b2x_fruit.png", px + W / 2, py + H / 2, 90, 6);
            }
        }
}
