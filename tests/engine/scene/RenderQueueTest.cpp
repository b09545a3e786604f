// Batching of triangles by texture and clip.
#include <gtest/gtest.h>

#include "engine/scene/RenderQueue.h"

using namespace engine;

// Feeds quads and triangles to a RenderQueue and checks the batches and draw items it builds, with
// no renderer involved. A batch grows while texture and clip stay the same, and a change of either
// starts the next one. The items record for a draw its owner, its batch and its range of vertices
// there. Between frames clear() empties both lists and drops the owner.
TEST(RenderQueue, MergesRunsOfTheSameTextureAndClipAndIntersectsNestedClips) {
    RenderQueue q;
    Vertex quad[4] = {};
    auto* texA = reinterpret_cast<Texture*>(0x10);  // only compared, never used
    q.addQuad(texA, quad);
    q.addQuad(texA, quad);
    q.addQuad(nullptr, quad);
    q.pushClip(Rect(0, 0, 100, 100));
    q.addQuad(nullptr, quad);
    q.pushClip(Rect(50, 80, 100, 100));
    q.addQuad(nullptr, quad);
    q.popClip();
    q.addQuad(nullptr, quad);
    q.popClip();
    q.addQuad(nullptr, quad);
    const auto& b = q.batches();
    ASSERT_EQ(b.size(), 6u);
    EXPECT_EQ(b[0].vertices.size(), 12u);
    EXPECT_EQ(b[0].texture, texA);
    EXPECT_FALSE(b[1].clipped);
    EXPECT_TRUE(b[2].clipped);
    EXPECT_EQ(b[2].clip, Rect(0, 0, 100, 100));
    // The inner clip spans x 50 to 150 and y 80 to 180, but the outer one ends at 100 on both
    // axes, which leaves 50 by 20.
    EXPECT_EQ(b[3].clip, Rect(50, 80, 50, 20));
    // Same texture and clip as b[2], yet a batch of its own: only the latest run may grow, or this
    // quad would be drawn before the one in b[3].
    EXPECT_EQ(b[4].clip, Rect(0, 0, 100, 100));
    EXPECT_FALSE(b[5].clipped);
    q.clear();
    EXPECT_TRUE(q.batches().empty());
}

TEST(RenderQueue, AClearedQueueStartsEmptyBatchesOnItsKeptMemory) {
    RenderQueue q;
    Vertex quad[4] = {};
    quad[0].color = Color4B(1, 2, 3, 4);
    auto* texA = reinterpret_cast<Texture*>(0x10);
    for (int i = 0; i < 100; ++i) q.addQuad(texA, quad);
    q.addQuad(nullptr, quad);
    // A hundred quads of six vertices make this buffer of 600 the largest of the frame.
    const Vertex* kept = q.batches()[0].vertices.data();
    q.clear();
    q.addQuad(nullptr, quad);
    q.addQuad(texA, quad);
    q.addQuad(nullptr, quad);
    const auto& b = q.batches();
    ASSERT_EQ(b.size(), 3u);
    for (const auto& batch : b) {
        EXPECT_EQ(batch.vertices.size(), 6u);
        EXPECT_EQ(batch.vertices[0].color, Color4B(1, 2, 3, 4));
    }
    EXPECT_EQ(b[0].texture, nullptr);
    EXPECT_EQ(b[1].texture, texA);
    // The largest buffer of the last frame serves again.
    EXPECT_TRUE(b[0].vertices.data() == kept || b[1].vertices.data() == kept);
}

TEST(RenderQueue, EachDrawKnowsItsNodeAndWhereItsVerticesSit) {
    RenderQueue q;
    Vertex quad[4] = {};
    Vertex tri[3] = {};
    auto* texA = reinterpret_cast<Texture*>(0x10);
    int first = 0, second = 0;
    q.setOwner(&first);
    q.addQuad(texA, quad);
    q.addTriangles(texA, tri, 3);  // merged into the same batch
    q.setOwner(&second);
    q.addQuad(nullptr, quad);
    q.addTriangles(nullptr, tri, 2);  // no whole triangle: no draw
    const auto& items = q.items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].owner, &first);
    EXPECT_EQ(items[1].owner, &first);
    EXPECT_EQ(items[2].owner, &second);
    EXPECT_EQ(items[1].batch, 0u);
    // The quad took vertices 0 to 5 of the shared batch, so the triangle starts at 6.
    EXPECT_EQ(items[1].first, 6u);
    EXPECT_EQ(items[1].count, 3u);
    EXPECT_EQ(items[2].batch, 1u);
    EXPECT_EQ(items[2].first, 0u);
    EXPECT_EQ(items[2].count, 6u);
    // A new frame starts with no draws and no owner.
    q.clear();
    q.addQuad(nullptr, quad);
    ASSERT_EQ(q.items().size(), 1u);
    EXPECT_EQ(q.items()[0].owner, nullptr);
}
