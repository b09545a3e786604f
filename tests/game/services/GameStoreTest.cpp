// The persistent keys: per-level names, defaults, switches, surviving a reopen.
#include "services/GameStore.h"
#include "tests/game/GameTestSupport.h"

class GameStoreTest : public GameTest {};

TEST_F(GameStoreTest, LevelKeysHaveAtLeastThreeDigits) {
    struct Case {
        const char* pattern;
        int level;
        const char* key;
    } cases[] = {
        {GameKeys::kScore, 7, "VelmoraScore007"},
        {GameKeys::kScore, 123, "VelmoraScore123"},
        {GameKeys::kXingCurrent, 65, "VelmoraXing065Current"},
        {GameKeys::kBestScore, 1, "VelmoraBestScore001"},
        {GameKeys::kScoreOverCount, 350, "VelmoraScoreOverCount350"},
        {GameKeys::kScore, 1000, "VelmoraScore1000"},
        // Not a format string: a stray conversion stays literal text.
        {"Velmora%s%03d", 4, "Velmora%s004"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameStore::levelKey(c.pattern, c.level), c.key) << c.pattern;
}

TEST_F(GameStoreTest, ReadersGetTheirOwnDefaultUntilTheFirstWrite) {
    EXPECT_EQ(GameStore::getInt(GameKeys::kCurrentLevel, -1), -1);
    EXPECT_EQ(GameStore::getInt(GameKeys::kCurrentLevel, 0), 0);
    EXPECT_EQ(GameStore::getLevelInt(GameKeys::kXingCurrent, 2, -1), -1);

    GameStore::setInt(GameKeys::kCurrentLevel, 35);
    GameStore::setLevelInt(GameKeys::kXingCurrent, 2, 0);
    EXPECT_EQ(GameStore::getInt(GameKeys::kCurrentLevel, -1), 35);
    EXPECT_EQ(GameStore::getInt("VelmoraXing002Current", -1), 0);
    // No key is written in advance.
    auto entries = engine::Store::shared().entries();
    EXPECT_EQ(entries.size(), 2u);
}

TEST_F(GameStoreTest, AFreshLaunchAndLevelSetUpWriteOnlyTheirOwnKeys) {
    ASSERT_NE(launchLevel(35), nullptr);
    step(180);
    // The launch arms the menu music and names the level and its chapter; the
    // set-up stores the budget kind. Every other key stays absent until its
    // own moment comes.
    const std::vector<std::pair<std::string, int>> expected = {
        {"VelmoraBackgroundMusic", 1},
        {"VelmoraCurrentBigLevel", 1},
        {"VelmoraCurrentLevel", 35},
        {"VelmoraMoveTime", 0},
    };
    EXPECT_EQ(engine::Store::shared().entries(), expected);
}

TEST_F(GameStoreTest, SwitchesFlipBetweenOnAndOff) {
    // Absent reads as on (1), so the first toggle turns it off.
    EXPECT_EQ(GameStore::toggle(GameKeys::kSound), 0);
    EXPECT_EQ(GameStore::toggle(GameKeys::kSound), 1);
    EXPECT_EQ(GameStore::getInt(GameKeys::kSound, -7), 1);
    // Any value other than 1 counts as off and becomes 1.
    GameStore::setInt(GameKeys::kMusic, 5);
    EXPECT_EQ(GameStore::toggle(GameKeys::kMusic), 1);
}

TEST_F(GameStoreTest, WritesSurviveReopeningTheFile) {
    GameStore::setLevelInt(GameKeys::kScore, 12, 4321);
    GameStore::setInt(GameKeys::kCurrentBigLevel, 3);
    engine::Store::setShared(nullptr);
    engine::Store::setShared(engine::Store::open(storePath()));
    EXPECT_EQ(GameStore::getLevelInt(GameKeys::kScore, 12, 0), 4321);
    EXPECT_EQ(GameStore::getInt(GameKeys::kCurrentBigLevel, 1), 3);
}

TEST_F(GameStoreTest, ABatchHoldsItsWritesUntilTheOutermostOneEnds) {
    GameStore::setLevelInt(GameKeys::kScore, 7, 10);
    {
        GameStore::Batch outer;
        GameStore::setLevelInt(GameKeys::kScore, 7, 300);
        {
            GameStore::Batch inner;
            GameStore::setLevelInt(GameKeys::kXingCurrent, 8, 0);
            GameStore::setLevelInt(GameKeys::kScore, 7, 420);
        }
        // Held back, yet read as written.
        EXPECT_EQ(GameStore::getLevelInt(GameKeys::kScore, 7, 0), 420);
        EXPECT_EQ(GameStore::getLevelInt(GameKeys::kXingCurrent, 8, -1), 0);
        EXPECT_EQ(engine::Store::shared().getInteger("VelmoraScore007", 0), 10);
        EXPECT_EQ(engine::Store::shared().getInteger("VelmoraXing008Current", -1), -1);
    }
    const std::vector<std::pair<std::string, int>> expected = {{"VelmoraScore007", 420},
                                                               {"VelmoraXing008Current", 0}};
    EXPECT_EQ(engine::Store::shared().entries(), expected);
    // Without a batch a write goes straight to the store again.
    GameStore::setLevelInt(GameKeys::kScore, 7, 5);
    EXPECT_EQ(engine::Store::shared().getInteger("VelmoraScore007", 0), 5);
}

TEST_F(GameStoreTest, AWriteRestingOnADefaultNeverLowersProgress) {
    struct Case {
        const char* key;
        int written, stored, kept;
    } cases[] = {
        {"VelmoraBestScore005", 400, 900, 900},
        {"VelmoraBestScore005", 950, 900, 950},
        {"VelmoraXing006Current", 0, 2, 2},  // the unlock would re-lock its stars
        {"VelmoraXing005Current", 1, 3, 3},
        {"VelmoraXing1000Current", -1, 0, 0},
        {"VelmoraScoreOverCount005", 1, 7, 7},
        {"VelmoraOverCountVideo", 1, 4, 4},
        {"VelmoraScore005", 400, 900, 400},  // the last play's score, not progress
        {"VelmoraCurrentLevel", 1, 35, 1},
        {"VelmoraXing05Current", 0, 2, 0},  // no level key: fewer than three digits
        {"VelmoraXing005Currently", 0, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameStore::keepProgress(c.key, c.written, c.stored), c.kept) << c.key << " " << c.written;
}
