// The board draws what lies on it inside its box: a piece falling in from above and a blast are
// cut at the board's edges, while score pop-ups and the finger's bubble may reach past them.
#include "engine/io/Texture.h"
#include "engine/label/LabelAtlas.h"
#include "engine/scene/RenderQueue.h"
#include "engine/sprite/Sprite.h"
#include "tests/game/game/SceneFixture.h"

namespace {

engine::Texture* plainTexture(const std::string& key) {
    return engine::Texture::createWithPixels(4, 4, std::vector<uint8_t>(4 * 4 * 4, 255), key);
}

// The batches that draw with the texture.
std::vector<const engine::RenderBatch*> batchesOf(const engine::RenderQueue& q, const engine::Texture* t) {
    std::vector<const engine::RenderBatch*> found;
    for (const engine::RenderBatch& b : q.batches())
        if (b.texture == t) found.push_back(&b);
    return found;
}

}  // namespace

class BoardClipTest : public SceneTest {};

TEST_F(BoardClipTest, PiecesAndBlastsAreCutToTheBoardPopUpsAreNot) {
    GameScene_Jelly* g = launchLevel(5);
    ASSERT_NE(g, nullptr);
    engine::Node* board = g->nodeBoard;
    // A piece just above the top row, as a new one enters; a blast and a score pop-up over the board.
    const float topY = g->OriginY + (g->MaxRow + 0.5f) * g->CellHeight;
    const float midX = g->OriginX + (g->MinCol + g->MaxCol) / 2.0f * g->CellWidth;
    struct Case {
        const char* what;
        int z;
        bool cut;
        engine::Node* node = nullptr;
    } cases[] = {{"falling piece", 15, true}, {"blast", 30, true}, {"finger bubble", 20, false}};
    for (Case& c : cases) {
        engine::Sprite* s = engine::Sprite::createWithTexture(plainTexture(c.what));
        s->setPosition(midX, topY + 20);
        board->addChild(s, c.z);
        c.node = s;
    }
    engine::LabelAtlas* label = engine::LabelAtlas::create("+25", "number_score1_jelly.png", 26, 30, '0');
    ASSERT_NE(label, nullptr);
    label->setPosition(midX, topY + 20);
    board->addChild(label, 30);

    engine::RenderQueue q;
    board->visit(q, g->getNodeToWorldTransform(), 255);

    const engine::Vec2 corner = board->convertToWorldSpace(engine::Vec2(midX, topY));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto found = batchesOf(q, static_cast<engine::Sprite*>(c.node)->getTexture());
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->clipped, c.cut);
        // The box ends a few units above the top row's cells, well below the piece's middle.
        if (c.cut) {
            EXPECT_NEAR(found[0]->clip.maxY(), corner.y, 8.0f);
        }
    }
    int labelBatches = 0;
    for (const engine::RenderBatch& b : q.batches())
        if (b.texture && b.texture->key().find("number_score1_jelly.png") != std::string::npos) {
            ++labelBatches;
            EXPECT_FALSE(b.clipped);
        }
    EXPECT_GT(labelBatches, 0);
}
