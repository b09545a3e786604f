// Map objects: cells from polylines, road pictures and rotations, portals and tutorial steps.
#include "tests/game/game/SceneFixture.h"

using engine::Vec2;

class MapObjectsTest : public SceneTest {
protected:
    // Sets the level up before starting it, with the object groups spliced into an otherwise
    // default map. The default cells fill a board nine wide and six high, so the paths below stay
    // inside it.
    GameScene_Jelly* withGroups(const std::string& groups,
                                const std::vector<CellCode>& cells = rect(0, 0, 9, 6)) {
        useLevel("1[25#4|1:10]500", cells, makeTmx({}, {}, groups));
        return start(1);
    }
    GameScene_Jelly* withPath(const std::vector<Vec2>& cells) {
        return withGroups("<objectgroup name=\"obj\">" + polyObject(cells) + "</objectgroup>");
    }
    struct RoadAt {
        int x, y;
        const char* picture;  // null: no road on that cell
        float rotation;
    };
    // Checks roads by position, 60 units to a cell: cell (2, 1) is looked up at OriginX + 120,
    // OriginY + 60. A failed ASSERT leaves only this helper, and the calling test carries on.
    void expectRoads(GameScene_Jelly* g, const std::vector<RoadAt>& roads) {
        size_t drawn = 0;
        for (const RoadAt& r : roads) {
            engine::Node* n = boardSpriteAt(g, 13, Vec2(g->OriginX + r.x * 60, g->OriginY + r.y * 60));
            if (!r.picture) {
                EXPECT_EQ(n, nullptr) << r.x << "," << r.y;
                continue;
            }
            ++drawn;
            ASSERT_NE(n, nullptr) << r.x << "," << r.y;
            EXPECT_EQ(pictureOf(n), r.picture) << r.x << "," << r.y;
            EXPECT_FLOAT_EQ(n->getRotation(), r.rotation) << r.x << "," << r.y;
            EXPECT_FLOAT_EQ(n->getScale(), 0.745f);
        }
        // The total catches roads on cells the list does not mention. With two pictures and two
        // null entries, exactly two sprites may exist.
        EXPECT_EQ(boardSprites(g, 13).size(), drawn);
    }
};

TEST_F(MapObjectsTest, PointsBecomeCellsByTruncation) {
    // Object at (0, 64) measured upward (file y 800); point (95, 31) gives fx 95, fy 33.
    GameScene_Jelly* g = withGroups(
        "<objectgroup name=\"objhelp\"><object x=\"0\" y=\"800\"><properties><property name=\"HelpFileName\" "
        "value=\"level001_help1_jelly.png\"/></properties><polyline points=\"0,0 95,31 31,-31\"/></object>"
        "<object x=\"3\" y=\"3\"/></objectgroup>");
    // The second object has neither a polyline nor a file name and adds no entry, so the sizes
    // here and below stay at one.
    ASSERT_EQ(g->vecHelpCells.size(), 1u);
    // With 32 units to a cell, 95 / 32 = 2.97 gives 2 and 33 / 32 = 1.03 gives 1. The last point,
    // (31, 95), gives (0, 2). Rounding to the nearest would turn 2.97 into 3 and fail here.
    std::vector<Vec2> expected = {{0, 2}, {2, 1}, {0, 2}};
    ASSERT_EQ(g->vecHelpCells[0].size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g->vecHelpCells[0][i].x, expected[i].x) << i;
        EXPECT_EQ(g->vecHelpCells[0][i].y, expected[i].y) << i;
    }
    ASSERT_EQ(g->vecHelpFiles.size(), 1u);
    EXPECT_EQ(g->vecHelpFiles[0], "level001_help1_jelly.png");
    ASSERT_EQ(g->vecHelpSprites.size(), 1u);
    engine::Sprite* help = g->vecHelpSprites[0];
    EXPECT_EQ(pictureOf(help), "level001_help1_jelly.png");
    EXPECT_EQ(help->getLocalZOrder(), 40);
    EXPECT_FLOAT_EQ(help->getScale(), 0.9f);
    EXPECT_FLOAT_EQ(help->getPositionX(), -200);
}

// The last cell touches the first, so the path counts as a loop and its ends are corners too.
// Direction picks the picture: anticlockwise uses road9, turning by -90 from cell to cell, and
// clockwise uses road8, turning by +90.
TEST_F(MapObjectsTest, ClosedPathGetsCornerRoadsEverywhere) {
    GameScene_Jelly* g = withPath({{1, 1}, {2, 1}, {2, 2}, {1, 2}});
    expectRoads(g, {{1, 1, "road9_jelly.png", 90},
                    {2, 1, "road9_jelly.png", 0},
                    {2, 2, "road9_jelly.png", -90},
                    {1, 2, "road9_jelly.png", 180}});
    GameScene_Jelly* back = withPath({{1, 1}, {1, 2}, {2, 2}, {2, 1}});
    expectRoads(back, {{1, 1, "road8_jelly.png", 0},
                       {1, 2, "road8_jelly.png", 90},
                       {2, 2, "road8_jelly.png", 180},
                       {2, 1, "road8_jelly.png", -90}});
}

TEST_F(MapObjectsTest, OpenStraightPathsIncludeTheirEnds) {
    expectRoads(withPath({{1, 0}, {2, 0}, {3, 0}, {4, 0}}), {{1, 0, "road1_jelly.png", 0},
                                                             {2, 0, "road1_jelly.png", 0},
                                                             {3, 0, "road1_jelly.png", 0},
                                                             {4, 0, "road1_jelly.png", 0}});
    // Walking left instead of right keeps the picture and turns it by 180, so the order of the
    // points matters, not just the cells they cover.
    expectRoads(
        withPath({{4, 0}, {3, 0}, {2, 0}}),
        {{4, 0, "road1_jelly.png", 180}, {3, 0, "road1_jelly.png", 180}, {2, 0, "road1_jelly.png", 180}});
    // On a vertical path the two ends are rotated by 90 and the inner cells by -90, so the ends
    // cannot be treated like the cells between them.
    expectRoads(withPath({{2, 0}, {2, 1}, {2, 2}, {2, 3}}), {{2, 0, "road1_jelly.png", 90},
                                                             {2, 1, "road1_jelly.png", -90},
                                                             {2, 2, "road1_jelly.png", -90},
                                                             {2, 3, "road1_jelly.png", 90}});
}

// Once an open path bends, its first and last cells stay bare. The bend at (2, 0) is entered from
// the left and left upward, just like cell (2, 1) of the anticlockwise loop, and gets the same
// picture and rotation.
TEST_F(MapObjectsTest, TurningOpenPathsAndShortPathsLoseEnds) {
    expectRoads(withPath({{1, 0}, {2, 0}, {2, 1}, {2, 2}}), {{1, 0, nullptr, 0},
                                                             {2, 0, "road9_jelly.png", 0},
                                                             {2, 1, "road1_jelly.png", -90},
                                                             {2, 2, nullptr, 0}});
    // Two cells: only the one whose neighbour lies left or below gets a road.
    expectRoads(withPath({{1, 0}, {2, 0}}), {{1, 0, nullptr, 0}, {2, 0, "road1_jelly.png", 0}});
    // Here the first cell gets the road, in the pair above the second: the side the neighbour lies
    // on decides, not the place in the path.
    expectRoads(withPath({{3, 1}, {3, 0}}), {{3, 1, "road1_jelly.png", -90}, {3, 0, nullptr, 0}});
    // A single cell has no neighbour to take a direction from, so nothing is drawn.
    expectRoads(withPath({{4, 4}}), {{4, 4, nullptr, 0}});
}

// The first point of a polyline is the entrance and goes to vecDownPos, the second is the exit and
// goes to vecSlidePos. Both share an index, which is what ties a pair together.
TEST_F(MapObjectsTest, PortalsPairEntrancesWithExitsAndShowMarkers) {
    GameScene_Jelly* g = withGroups("<objectgroup name=\"objdown\">" + polyObject({{1, 4}, {3, 1}}) +
                                    polyObject({{5, 4}, {6, 0}}) + "</objectgroup>");
    ASSERT_EQ(g->vecDownPos.size(), 2u);
    ASSERT_EQ(g->vecSlidePos.size(), 2u);
    EXPECT_EQ(g->vecDownPos[1].x, 5);
    EXPECT_EQ(g->vecDownPos[1].y, 4);
    EXPECT_EQ(g->vecSlidePos[0].x, 3);
    EXPECT_EQ(g->vecSlidePos[0].y, 1);
    std::vector<engine::Node*> markers = boardSprites(g, 35);
    // Two portals give four markers, entrance before exit within a pair. The entrance marker sits
    // 35 below its cell position (4 * 60 - 35) and the exit marker 36 above (1 * 60 + 36).
    ASSERT_EQ(markers.size(), 4u);
    EXPECT_FLOAT_EQ(markers[0]->getPositionX(), g->OriginX + 60);
    EXPECT_FLOAT_EQ(markers[0]->getPositionY(), g->OriginY + 240 - 35);
    EXPECT_FLOAT_EQ(markers[1]->getPositionY(), g->OriginY + 60 + 36);
    // The markers loop for the whole level.
    step(600);
    EXPECT_EQ(boardSprites(g, 35).size(), 4u);
}

TEST_F(MapObjectsTest, MissingGroupsLeaveTheListsEmpty) {
    GameScene_Jelly* g = withGroups("");
    EXPECT_TRUE(g->vecPaths.empty());
    EXPECT_TRUE(g->vecDownPos.empty());
    EXPECT_TRUE(g->vecHideImgs.empty());
    EXPECT_TRUE(g->vecHelpFiles.empty());
    // Without hidden pictures the target is -1, not 0, so code reading it has to tell "no such
    // target" from "none left".
    EXPECT_EQ(g->TargetCount[FT_HideImg], -1);
}
