// Unusable store files are moved aside, kept intact, and a fresh store starts.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "StoreFixture.h"
#include "engine/store/Store.h"

using engine::Store;
namespace fs = std::filesystem;

namespace {

// Checks what Store::open does with content it cannot use. A table pairs each kind of broken file
// with a function that makes it and the reason to be logged; one loop opens the file, compares the
// moved-aside copy with the original bytes and proves the replacement by a write and a reopen. The
// other tests cover the neighbouring situations: names taken by earlier copies, a missing folder,
// and a file of zero bytes, which counts as new rather than broken.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces earlier content. The temporary stream closes at the end of the statement, so the bytes
// are in the file before a store opens it.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Goes to SQLite directly, past Store, so the file gets exactly the schema the case asks for.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A real store with enough rows to span many pages.
void writeLargeStore(const std::string& path) {
    auto store = Store::open(path);
    for (int i = 0; i < 3000; ++i) store->setInteger("VelmoraScoreOverCount" + std::to_string(i), i);
}

struct BrokenFile {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* reason;  // part of the logged reason
};

}  // namespace

using StoreRecoveryTest = StoreFixture;

TEST_F(StoreRecoveryTest, UnusableFileIsMovedAsideAndAFreshStoreWorks) {
    const BrokenFile cases[] = {
        {"garbage bytes",
         [](const std::string& p) {
             std::string junk;
             // Plain arithmetic gives the same bytes on every run: i = 1 yields 7919 >> 3 = 989,
             // whose low eight bits are 221. The result does not begin with SQLite's header text.
             for (int i = 0; i < 5000; ++i) junk.push_back(static_cast<char>((i * 7919) >> 3));
             writeBytes(p, junk);
         },
         "not a database"},
        {"text file", [](const std::string& p) { writeBytes(p, "VelmoraSound=1\n"); }, "not a database"},
        {"truncated database",
         [](const std::string& p) {
             writeLargeStore(p);
             // Half of a file of many pages still has its header, so it opens as a database and
             // only the integrity check notices the missing pages.
             ASSERT_EQ(truncate(p.c_str(), static_cast<off_t>(fs::file_size(p) / 2)), 0);
         },
         "integrity check"},
        {"foreign schema",
         [](const std::string& p) {
             runSql(p, "CREATE TABLE users(id INTEGER, name TEXT); INSERT INTO users VALUES(1,'x');");
         },
         "foreign schema"},
        {"our table name in a foreign file",
         [](const std::string& p) { runSql(p, "CREATE TABLE entries(key TEXT, value INTEGER);"); },
         "foreign schema"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines from the previous case could otherwise satisfy the checks on the reason.
        log_.clear();
        const std::string path = file(std::string(c.name) + ".db");
        c.make(path);
        const std::string before = readBytes(path);

        auto store = Store::open(path);
        ASSERT_TRUE(store->isPersistent());
        EXPECT_TRUE(store->entries().empty());
        EXPECT_TRUE(logMentions("moved aside to " + path + ".corrupt-1")) << (log_.empty() ? "" : log_[0]);
        EXPECT_TRUE(logMentions(c.reason)) << (log_.empty() ? "" : log_[0]);
        // The old content is kept, untouched, for whoever wants it back.
        EXPECT_EQ(readBytes(path + ".corrupt-1"), before);

        ASSERT_TRUE(store->setInteger("VelmoraCurrentLevel", 9));
        store.reset();
        auto reopened = Store::open(path);
        EXPECT_EQ(reopened->getInteger("VelmoraCurrentLevel", -1), 9);
        // The reopened file is a valid store, so nothing is moved aside a second time.
        EXPECT_FALSE(fs::exists(path + ".corrupt-2"));
    }
}

TEST_F(StoreRecoveryTest, EarlierMovedAsideFilesAreNotOverwritten) {
    writeBytes(file("store.db.corrupt-1"), "first");
    writeBytes(file("store.db"), "second, also not a database ....................................");
    // A stale log beside the broken file must not be replayed into the new one.
    writeBytes(file("store.db-wal"), "stale log");
    auto store = Store::open(file());
    ASSERT_TRUE(store->isPersistent());
    EXPECT_EQ(readBytes(file("store.db.corrupt-1")), "first");
    // Number 1 is taken, so the next free one is used.
    EXPECT_EQ(readBytes(file("store.db.corrupt-2")).substr(0, 6), "second");
    // The log takes the same number as its database. The suffix stays last, because SQLite looks
    // for a log under the database's full name plus -wal.
    EXPECT_EQ(readBytes(file("store.db.corrupt-2-wal")), "stale log");
    EXPECT_TRUE(store->setInteger("k", 1));
    EXPECT_EQ(store->getInteger("k", 0), 1);
}

TEST_F(StoreRecoveryTest, FileThatCannotBeCreatedKeepsWritesInMemoryUntilItCan) {
    const std::string path = file("missing-folder/store.db");
    auto store = Store::open(path);
    EXPECT_TRUE(logMentions("cannot write " + path));
    EXPECT_FALSE(store->setInteger("VelmoraSound", 0));
    EXPECT_EQ(store->getInteger("VelmoraSound", 1), 0);
    EXPECT_EQ(store->pendingCount(), 1u);
    EXPECT_EQ(log_.size(), 1u);  // the same reason is not repeated
    // The store does not create the missing parent folder itself; the write succeeds only after
    // the test has made it.
    EXPECT_FALSE(fs::exists(file("missing-folder")));

    fs::create_directory(file("missing-folder"));
    // This write brings the waiting VelmoraSound along, as the reopened store shows.
    EXPECT_TRUE(store->setInteger("VelmoraMusic", 0));
    store.reset();
    auto reopened = Store::open(path);
    EXPECT_EQ(reopened->getInteger("VelmoraSound", 1), 0);
    EXPECT_EQ(reopened->getInteger("VelmoraMusic", 1), 0);
}

TEST_F(StoreRecoveryTest, EmptyFileBecomesAStore) {
    // SQLite takes a file of zero bytes for a new, empty database, so there is nothing to move
    // aside or to log.
    writeBytes(file(), "");
    auto store = Store::open(file());
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(store->setInteger("a", 1));
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(fs::exists(file("store.db.corrupt-1")));
}
