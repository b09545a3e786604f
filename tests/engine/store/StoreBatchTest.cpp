// Several values written as one: all land together, a later entry wins, a locked file keeps them waiting.
#include <sqlite3.h>

#include "StoreFixture.h"
#include "engine/store/Store.h"

using engine::Store;

namespace {

using Entries = std::vector<std::pair<std::string, int>>;
using StoreBatchTest = StoreFixture;

// Writes several keys with one setIntegers() call and reads them back from a reopened file, once
// with the file free and once while a second connection holds its lock. Under the lock the whole
// batch stays pending, yet reads already show it, and flushPending() saves it after the lock goes.
TEST_F(StoreBatchTest, ValuesLandTogetherAndALaterEntryForAKeyWins) {
    {
        auto store = Store::open(file());
        ASSERT_TRUE(store->setInteger("VelmoraScore007", 10));
        EXPECT_TRUE(store->setIntegers(
            {{"VelmoraScore007", 300}, {"VelmoraXing007Current", 2}, {"VelmoraScore007", 420}}));
        EXPECT_EQ(store->pendingCount(), 0u);
        // An empty batch counts as a success.
        EXPECT_TRUE(store->setIntegers({}));
    }
    EXPECT_EQ(Store::open(file())->entries(),
              (Entries{{"VelmoraScore007", 420}, {"VelmoraXing007Current", 2}}));
}

TEST_F(StoreBatchTest, UnderAnotherProgramsLockTheBatchWaitsWholeAndLandsWhole) {
    // The temporary store closes at once, leaving -1 in the file for the batch to replace with 0.
    Store::open(file())->setInteger("VelmoraXing008Current", -1);
    auto store = Store::open(file());
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    const Entries won = {
        {"VelmoraScore007", 420}, {"VelmoraXing007Current", 2}, {"VelmoraXing008Current", 0}};
    EXPECT_FALSE(store->setIntegers(won));
    EXPECT_EQ(store->pendingCount(), 3u);
    EXPECT_EQ(store->entries(), won);  // reads see the waiting values

    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(store->flushPending());
    // Closing first makes the last check read the file, not values in memory.
    store.reset();
    EXPECT_EQ(Store::open(file())->entries(), won);
}

}  // namespace
