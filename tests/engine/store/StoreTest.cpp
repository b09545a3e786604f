// Reading, writing, erasing and listing integers; keeping them across opens.
#include <sqlite3.h>

#include <climits>

#include "StoreFixture.h"
#include "engine/store/Store.h"

using engine::Store;

using StoreTest = StoreFixture;

// Absence is not an error: the caller's own default comes back, so three callers can get -1, 0 and
// 1 for the same key. The empty listing at the end shows that reading a missing key does not write
// the default into the store.
TEST_F(StoreTest, AbsentKeyGivesEachCallersDefault) {
    auto store = Store::open(file());
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->getInteger("VelmoraCurrentLevel", -1), -1);
    EXPECT_EQ(store->getInteger("VelmoraCurrentLevel", 0), 0);
    EXPECT_EQ(store->getInteger("VelmoraCurrentLevel", 1), 1);
    EXPECT_TRUE(store->entries().empty());
}

TEST_F(StoreTest, ValuesSurviveReopeningAndOverwrites) {
    const struct {
        const char* key;
        int value;
    } cases[] = {
        {"VelmoraSound", 0},        {"VelmoraXing007Current", 3},
        {"VelmoraScore123", 98765}, {"min", INT_MIN},
        {"max", INT_MAX},           {"", 42},
        {"VelmoraScore123", -5},  // the later write wins
    };
    {
        // The inner block destroys this store before the file is opened again, so the values below
        // come from the file and not from a live object.
        auto store = Store::open(file());
        for (const auto& c : cases) EXPECT_TRUE(store->setInteger(c.key, c.value)) << c.key;
    }
    auto store = Store::open(file());
    // Each default differs from the stored value, so a lost write cannot pass: a missing
    // VelmoraSound would read as 1, not 0.
    EXPECT_EQ(store->getInteger("VelmoraSound", 1), 0);
    EXPECT_EQ(store->getInteger("VelmoraXing007Current", -1), 3);
    EXPECT_EQ(store->getInteger("VelmoraScore123", 0), -5);
    EXPECT_EQ(store->getInteger("min", 0), INT_MIN);
    EXPECT_EQ(store->getInteger("max", 0), INT_MAX);
    EXPECT_EQ(store->getInteger("", 0), 42);
    // Seven writes over six distinct keys, since VelmoraScore123 is written twice; the empty key
    // counts as an ordinary one.
    EXPECT_EQ(store->entries().size(), 6u);
    EXPECT_TRUE(log_.empty());
}

TEST_F(StoreTest, KeysAreDataNotSql) {
    auto store = Store::open(file());
    // The explicit length 10 keeps the zero byte and what follows it; built from the bare literal,
    // the string would end at "nul" and equal the last key.
    const std::string hostile[] = {
        "x'); DROP TABLE entries; --",
        "a\"b'c",
        "%s%d%n",
        std::string("nul\0inside", 10),
        "nul",  // must not collide with the key above
    };
    // Values follow the position, 1 to 5. If keys were cut at the zero byte, the fourth would read
    // back 5, written last under "nul", instead of 4.
    int v = 1;
    for (const auto& key : hostile) ASSERT_TRUE(store->setInteger(key, v++));
    v = 1;
    for (const auto& key : hostile) EXPECT_EQ(store->getInteger(key, 0), v++);
    EXPECT_EQ(store->entries().size(), 5u);
    EXPECT_TRUE(store->erase(hostile[0]));
    EXPECT_EQ(store->getInteger(hostile[0], -7), -7);
    EXPECT_EQ(store->getInteger(hostile[1], 0), 2);
}

TEST_F(StoreTest, EraseRemovesOnlyThatKey) {
    auto store = Store::open(file());
    store->setInteger("a", 1);
    store->setInteger("b", 2);
    EXPECT_TRUE(store->erase("a"));
    // Success means that the key is absent afterwards, not that something was removed.
    EXPECT_TRUE(store->erase("never-written"));
    EXPECT_EQ(store->getInteger("a", -1), -1);
    EXPECT_EQ(store->getInteger("b", -1), 2);
}

TEST_F(StoreTest, EntriesAreSortedByKeyBytes) {
    auto store = Store::open(file());
    for (const char* key : {"VelmoraXing010Current", "VelmoraSound", "VelmoraXing002Current", "B", "a"})
        store->setInteger(key, static_cast<int>(std::string(key).size()));
    // Capitals sort before small letters in byte order, so "B" comes first and "a" last, whatever
    // the order of writing. Each value is the length of its key.
    std::vector<std::pair<std::string, int>> expected = {{"B", 1},
                                                         {"VelmoraSound", 12},
                                                         {"VelmoraXing002Current", 21},
                                                         {"VelmoraXing010Current", 21},
                                                         {"a", 1}};
    EXPECT_EQ(store->entries(), expected);
}

TEST_F(StoreTest, FileIsInWalModeAndValuesOutsideInt32ReadAsDefault) {
    {
        auto store = Store::open(file());
        store->setInteger("ok", 1);
    }
    // Another program may have put wider or non-integer values in the file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // WAL mode is recorded in the database file, so this separate connection reports what the
    // store left there.
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    // An unfinalized statement would make sqlite3_close refuse to close the connection.
    sqlite3_finalize(stmt);
    // 4294967296 is 2 to the 32nd, whose low 32 bits are zero: plain truncation would read as 0,
    // while the test expects the default -1.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO entries VALUES('wide', 4294967296);"
                           "INSERT INTO entries VALUES('text', 'seven');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    auto store = Store::open(file());
    std::vector<std::pair<std::string, int>> expected = {{"ok", 1}};
    // Screens read the same keys every time they are built: one line per key.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(store->getInteger("wide", -1), -1);
        EXPECT_EQ(store->getInteger("text", -1), -1);
        EXPECT_EQ(store->getInteger("ok", -1), 1);
        EXPECT_EQ(store->entries(), expected);
    }
    // Three rounds meet each bad key through both getInteger and entries, yet only its first
    // meeting is logged, hence two lines, "wide" before "text". Other log lines are filtered out
    // here.
    std::vector<std::string> reported;
    for (const std::string& line : log_)
        if (line.find("does not hold a 32-bit integer") != std::string::npos) reported.push_back(line);
    // Must be an ASSERT, because the lines after it index the vector.
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_NE(reported[0].find("\"wide\""), std::string::npos);
    EXPECT_NE(reported[1].find("\"text\""), std::string::npos);
}

TEST_F(StoreTest, SharedStoreIsReplaceable) {
    Store::setShared(nullptr);
    Store::shared().setInteger("VelmoraCurrentLevel", 5);
    EXPECT_EQ(Store::shared().getInteger("VelmoraCurrentLevel", -1), 5);
    EXPECT_FALSE(Store::shared().isPersistent());
    // A fresh in-memory store knows nothing of the one it replaces, again and again.
    for (int round = 0; round < 3; ++round) {
        Store::shared().setInteger("round", round);
        Store::setShared(nullptr);
        // In round 0 this looks for the 5 written before the loop; in later rounds the empty
        // listing is what shows that "round" is gone.
        EXPECT_EQ(Store::shared().getInteger("VelmoraCurrentLevel", -1), -1);
        EXPECT_TRUE(Store::shared().entries().empty());
        EXPECT_EQ(Store::shared().pendingCount(), 0u);
    }
    // Leaves a value in the in-memory store, so that the -1 read after the switch to the file
    // proves nothing is carried over.
    Store::shared().setInteger("VelmoraCurrentLevel", 5);

    Store::setShared(Store::open(file()));
    EXPECT_TRUE(Store::shared().isPersistent());
    EXPECT_EQ(Store::shared().getInteger("VelmoraCurrentLevel", -1), -1);
    Store::shared().setInteger("VelmoraCurrentLevel", 6);
    Store::setShared(nullptr);  // closes the file
    // The 6 was written through the shared store, so finding it here shows that it reached the
    // file before the replacement.
    EXPECT_EQ(Store::open(file())->getInteger("VelmoraCurrentLevel", -1), 6);
}
