// Files that cannot be written now are kept, read, and written once they can; other file kinds are refused.
#include <grp.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

#include "FaultVfs.h"
#include "StoreFixture.h"
#include "engine/store/Store.h"
#include "engine/store/StoreFile.h"

using engine::Store;
namespace fs = std::filesystem;

namespace {

// Puts store files into states where they cannot be written, or even read, and checks how a Store
// copes. For faults that can pass, a write returns false and stays pending, reads show the pending
// value, and one log line names the cause; once the cause is gone, the next write, flushPending()
// or closing saves what waits. Permission faults run through runUnprivileged(), while write errors
// and lock waits go through a FaultVfs, which must exist before the store opens. The tests count
// lines in the fixture's log_, so several clear it after their setup.
constexpr uid_t kNobody = 65534;

// A file that cannot be opened reads as an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The store closes on return, so the file is complete and unlocked when a test compares its bytes,
// changes its mode or locks it. A failed ASSERT leaves only this helper, not the test that called
// it.
void writeStore(const std::string& path, std::initializer_list<std::pair<const char*, int>> values) {
    auto store = Store::open(path);
    for (const auto& [key, value] : values) ASSERT_TRUE(store->setInteger(key, value));
}

// Root writes wherever it likes, so permission faults are played as
// "nobody" in a child process; a test run by another user runs the body in
// place. Failures in the child print there and fail the test here.
void runUnprivileged(const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return;
    }
    // Text still buffered here would be copied into the child by fork() and printed twice.
    std::fflush(stdout);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The order matters: groups go first, then the group, then the user, because after
        // setuid() the process no longer has the right to change the other two. Exit code 3 tells
        // a failed switch from a failed check, which gives 1.
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
        // The body works on the child's copy of memory. Changes to captured variables or to log_
        // never reach the parent; only files and the exit code do.
        body();
        std::fflush(stdout);
        // _exit() keeps the child from returning into the test runner and going on with the
        // remaining tests. It does not flush stdio, hence the fflush() before it.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code to read, so this comes before WEXITSTATUS.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the part run as nobody failed (see above)";
}

// Hands a path to the user the unprivileged part runs as.
void giveToTestUser(const std::string& path) {
    // Without root the body runs in place as the current user, who already owns the files.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
}

int linesMentioning(const std::vector<std::string>& log, const std::string& text) {
    int n = 0;
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    for (const auto& line : log) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

bool makeFifo(const std::string& p) {
    return mkfifo(p.c_str(), 0600) == 0;
}

bool makeSocket(const std::string& p) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // A path as long as sun_path would leave no room for the closing zero byte.
    if (fd < 0 || p.size() >= sizeof addr.sun_path) return false;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", p.c_str());
    bool ok = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    // Closing the descriptor does not remove the socket's file, so the path is still there for the
    // store to meet.
    close(fd);
    return ok;
}

// The same device as /dev/null, made in the test's folder (needs root).
bool makeDevice(const std::string& p) {
    return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

}  // namespace

using StoreFaultTest = StoreFixture;

TEST_F(StoreFaultTest, OtherKindsOfFileAreRefusedAndLeftAsTheyAre) {
    const struct {
        const char* name;
        std::function<bool(const std::string&)> make;
    } cases[] = {
        {"fifo", makeFifo},
        {"socket", makeSocket},
        {"device", makeDevice},
        {"folder", [](const std::string& p) { return fs::create_directory(p); }},
        {"link to the null device",
         [](const std::string& p) { return symlink("/dev/null", p.c_str()) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        const std::string path = file(c.name);
        if (!c.make(path)) {
            EXPECT_STREQ(c.name, "device") << "only a device node needs a right the test may lack";
            continue;
        }
        // symlink_status() does not follow links, so for the link case this is the type of the
        // link itself, and the later comparison shows that the link was not replaced.
        const fs::file_type before = fs::symlink_status(path).type();

        auto store = Store::open(path);
        // With isPersistent() false a write counts as done once it is in memory and returns true.
        // A file that is only unwritable for now stays persistent, and its writes return false.
        EXPECT_FALSE(store->isPersistent());
        EXPECT_EQ(log_.size(), 1u);
        EXPECT_TRUE(logMentions(path + " is not a regular file"));
        EXPECT_EQ(fs::symlink_status(path).type(), before);
        EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".corrupt-1")));
        EXPECT_FALSE(fs::exists(path + "-wal"));
        // The run goes on with its values in memory.
        EXPECT_TRUE(store->setInteger("VelmoraCurrentLevel", 35));
        EXPECT_EQ(store->getInteger("VelmoraCurrentLevel", -1), 35);
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(StoreFaultTest, ReadOnlyFileIsReadKeptAndWrittenOnceWritable) {
    const std::string path = file();
    writeStore(path, {{"VelmoraCurrentLevel", 35}, {"VelmoraXing035Current", 2}});
    const std::string before = readBytes(path);
    // The folder changes hands too, because SQLite creates its log files beside the database.
    // Owning the file also lets the child change its mode later on.
    giveToTestUser(dir_.string());
    giveToTestUser(path);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);

    runUnprivileged([&] {
        auto store = Store::open(path);
        EXPECT_TRUE(store->isPersistent());
        EXPECT_EQ(store->getInteger("VelmoraCurrentLevel", -1), 35);
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_TRUE(logMentions("cannot write " + path + ": the file is read-only")) << log_[0];

        EXPECT_FALSE(store->setInteger("VelmoraCurrentLevel", 36));
        EXPECT_FALSE(store->setInteger("VelmoraScore036", 900));
        // An erase waits like a write and hides the stored 2, so the read below gives the default
        // and entries() leaves the key out.
        EXPECT_FALSE(store->erase("VelmoraXing035Current"));
        EXPECT_EQ(store->getInteger("VelmoraCurrentLevel", -1), 36);
        EXPECT_EQ(store->getInteger("VelmoraXing035Current", -1), -1);
        std::vector<std::pair<std::string, int>> seen = {{"VelmoraCurrentLevel", 36},
                                                         {"VelmoraScore036", 900}};
        EXPECT_EQ(store->entries(), seen);
        // Two values and one erase are waiting.
        EXPECT_EQ(store->pendingCount(), 3u);
        EXPECT_EQ(log_.size(), 1u);
        EXPECT_EQ(readBytes(path), before);

        ASSERT_EQ(chmod(path.c_str(), 0644), 0);
        // A write of an unrelated key also saves the three that wait, without a call to
        // flushPending().
        EXPECT_TRUE(store->setInteger("VelmoraMoveTime", 0));
        EXPECT_EQ(store->pendingCount(), 0u);
        EXPECT_TRUE(logMentions(path + " can be written again")) << log_.back();
    });

    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    // Opened by the parent after the child is done, so these values come from the file. The erased
    // key is missing and the rest are in key order.
    auto reopened = Store::open(path);
    std::vector<std::pair<std::string, int>> saved = {
        {"VelmoraCurrentLevel", 36}, {"VelmoraMoveTime", 0}, {"VelmoraScore036", 900}};
    EXPECT_EQ(reopened->entries(), saved);
}

TEST_F(StoreFaultTest, ReadOnlyFolderIsNamedAndItsFileReadAndKept) {
    const std::string folder = file("locked-folder");
    fs::create_directory(folder);
    const std::string path = folder + "/store.db";
    writeStore(path, {{"VelmoraCurrentLevel", 12}});
    ASSERT_FALSE(fs::exists(path + "-wal"));  // a clean close leaves the file alone
    const std::string before = readBytes(path);
    giveToTestUser(path);
    // The file itself stays writable and belongs to the test user, so the folder is the only
    // obstacle. The mode changes after writeStore(), which had to create files there.
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    // The unprivileged user needs search permission on the outer folder to reach the inner one at
    // all.
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);

    runUnprivileged([&] {
        auto store = Store::open(path);
        EXPECT_EQ(store->getInteger("VelmoraCurrentLevel", -1), 12);
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_TRUE(logMentions("cannot write " + path + ": its folder " + folder + " cannot be written"))
            << log_[0];
        // Failing to open the file for writing must not be taken for damage to its contents.
        EXPECT_FALSE(logMentions("integrity check"));
        EXPECT_FALSE(store->setInteger("VelmoraCurrentLevel", 13));
        EXPECT_EQ(store->getInteger("VelmoraCurrentLevel", -1), 13);
        EXPECT_EQ(log_.size(), 1u);
    });

    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    // The 13 set in the child is gone, since closing could not write it either. The file still
    // holds 12.
    EXPECT_EQ(readBytes(path), before);
    // A single entry means that no log file and no set-aside copy was left beside the store.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(StoreFaultTest, WritesThatFailOnTheDeviceWaitAndLandOnceItWorks) {
    const struct {
        const char* name;
        int error;
        const char* reason;
    } cases[] = {
        {"full disk", SQLITE_FULL, "the disk is full"},
        {"failing device", SQLITE_IOERR_WRITE, "an I/O error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the stores of this round, so it is destroyed after them and no
        // connection is left on a layer that has gone.
        FaultVfs vfs;
        const std::string path = file(std::string(c.name) + ".db");
        {
            auto store = Store::open(path);
            ASSERT_TRUE(store->setInteger("VelmoraXing001Current", 3));
            // Drops anything logged during the healthy start, so the count below covers the fault
            // alone.
            log_.clear();

            vfs.writeError = c.error;
            EXPECT_FALSE(store->setInteger("VelmoraXing002Current", 1));
            // This key already has 3 in the file. The waiting 2 hides it for this store, while a
            // second store still reads 3.
            EXPECT_FALSE(store->setInteger("VelmoraXing001Current", 2));
            EXPECT_EQ(store->getInteger("VelmoraXing001Current", -1), 2);
            EXPECT_EQ(store->getInteger("VelmoraXing002Current", -1), 1);
            EXPECT_EQ(store->pendingCount(), 2u);
            ASSERT_EQ(log_.size(), 1u);
            EXPECT_TRUE(logMentions("cannot write " + path + ": " + c.reason)) << log_[0];

            // A second launch meanwhile reads the file as it was and keeps it.
            auto other = Store::open(path);
            EXPECT_EQ(other->getInteger("VelmoraXing001Current", -1), 3);
            other.reset();
            EXPECT_FALSE(fs::exists(path + ".corrupt-1"));

            vfs.writeError = SQLITE_OK;
            // The first write that works takes the two waiting ones along, so the reopened file
            // has three entries.
            EXPECT_TRUE(store->setInteger("VelmoraXing003Current", 0));
            EXPECT_EQ(store->pendingCount(), 0u);
        }
        auto reopened = Store::open(path);
        std::vector<std::pair<std::string, int>> saved = {
            {"VelmoraXing001Current", 2}, {"VelmoraXing002Current", 1}, {"VelmoraXing003Current", 0}};
        EXPECT_EQ(reopened->entries(), saved);
    }
}

TEST_F(StoreFaultTest, NewFileOnAFullDiskIsCreatedOnceSpaceReturns) {
    FaultVfs vfs;
    const std::string path = file();
    vfs.writeError = SQLITE_FULL;
    auto store = Store::open(path);
    // The store counts as persistent although it could not set up its file yet.
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(logMentions("the disk is full"));
    EXPECT_FALSE(store->setInteger("VelmoraSound", 0));
    // The pending 0 is returned and not the default 1, which tells a remembered write from a lost
    // one.
    EXPECT_EQ(store->getInteger("VelmoraSound", 1), 0);
    EXPECT_EQ(log_.size(), 1u);

    vfs.writeError = SQLITE_OK;
    EXPECT_TRUE(store->flushPending());
    store.reset();
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    EXPECT_EQ(Store::open(path)->getInteger("VelmoraSound", 1), 0);
}

TEST_F(StoreFaultTest, FullDiskAtLaunchStillShowsTheFilesValues) {
    const std::string path = file();
    // Written before the FaultVfs exists, so the file is whole and the fault starts with the open
    // below.
    writeStore(path, {{"VelmoraXing007Current", 3}});
    const std::string before = readBytes(path);
    FaultVfs vfs;
    // SQLite normally needs the shared-memory index even to read a file in WAL mode, so this fault
    // hits reading as well as writing.
    vfs.sharedMemoryFull = true;
    auto store = Store::open(path);
    ASSERT_TRUE(fs::exists(path + "-wal"));  // left empty by the attempt to write, as on a real disk
    EXPECT_EQ(store->getInteger("VelmoraXing007Current", -1), 3);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_TRUE(logMentions("cannot write " + path + ": the disk is full")) << log_[0];
    EXPECT_FALSE(store->setInteger("VelmoraCurrentLevel", 8));
    EXPECT_EQ(readBytes(path), before);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));

    vfs.sharedMemoryFull = false;
    // The 8 from the failed write still waits under this key. The newer 9 takes its place, and the
    // file ends up with 9.
    EXPECT_TRUE(store->setInteger("VelmoraCurrentLevel", 9));
    store.reset();
    std::vector<std::pair<std::string, int>> saved = {{"VelmoraCurrentLevel", 9},
                                                      {"VelmoraXing007Current", 3}};
    EXPECT_EQ(Store::open(path)->entries(), saved);
}

TEST_F(StoreFaultTest, AFolderAtALogPathStillShowsTheFilesValues) {
    for (const char* log : {"-wal", "-journal"}) {
        SCOPED_TRACE(log);
        const std::string path = file(std::string("store") + log + ".db");
        writeStore(path, {{"VelmoraXing007Current", 3}});
        // SQLite would create its log at this very path, and a folder there makes that impossible.
        ASSERT_TRUE(fs::create_directory(path + log));
        // The log is cleared in each round, since both rounds share log_ and expect one line.
        log_.clear();
        auto store = Store::open(path);
        EXPECT_EQ(store->getInteger("VelmoraXing007Current", -1), 3);
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_TRUE(logMentions(path + log + " is a folder")) << log_[0];

        // Writes wait in memory, with no further line for the same cause.
        EXPECT_FALSE(store->setInteger("VelmoraXing007Current", 2));
        EXPECT_EQ(store->getInteger("VelmoraXing007Current", -1), 2);
        EXPECT_EQ(log_.size(), 1u);
        EXPECT_TRUE(fs::is_directory(path + log));
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));

        // fs::remove() deletes a folder only when it is empty, so nothing may have been put inside
        // it.
        fs::remove(path + log);
        EXPECT_TRUE(store->flushPending());
        store.reset();
        EXPECT_EQ(Store::open(path)->getInteger("VelmoraXing007Current", -1), 2);
    }
}

// Another program holding the write lock: every write waits a few
// milliseconds at most, and none is dropped.
class StoreLockTest : public StoreFixture {
protected:
    // Takes the lock through a second connection in the same process; SQLite keeps two connections
    // apart just as it does two programs. The file must already exist with its table, so tests
    // call writeStore() first.
    void hold() {
        ASSERT_EQ(sqlite3_open(file().c_str(), &holder_), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void release() {
        // Returns at once when no lock is held, so TearDown() can call it after a test that has
        // already released.
        if (!holder_) return;
        sqlite3_exec(holder_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(holder_);
        holder_ = nullptr;
    }
    void TearDown() override {
        // The holder closes before the fixture cleans up and before vfs_ is destroyed, even when
        // an ASSERT ended the test early.
        release();
        StoreFixture::TearDown();
    }

    FaultVfs vfs_;  // outlives every connection of the test
    sqlite3* holder_ = nullptr;
};

TEST_F(StoreLockTest, LaunchAndWritesUnderALockWaitBrieflyAndKeepEveryWrite) {
    writeStore(file(), {{"VelmoraCurrentLevel", 35}});
    hold();

    // Waits during the setup do not count towards the launch.
    vfs_.sleptMicros = 0;
    auto store = Store::open(file());  // the launch
    EXPECT_EQ(vfs_.sleptMicros, 0);    // reading a WAL file does not wait for a writer
    EXPECT_EQ(store->getInteger("VelmoraCurrentLevel", -1), 35);
    EXPECT_TRUE(log_.empty());

    const char* keys[] = {"VelmoraBackgroundMusic", "VelmoraCurrentBigLevel", "VelmoraMoveTime",
                          "VelmoraCurrentLevel"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        const long long before = vfs_.sleptMicros;
        EXPECT_FALSE(store->setInteger(key, 1));
        const long long waited = vfs_.sleptMicros - before;
        // The lower bound shows that a write gives a short lock the chance to end, the upper one
        // that it gives up in time.
        EXPECT_GT(waited, 0);  // it did wait for the lock a little
        EXPECT_LE(waited, Store::kWriteWaitMs * 1000LL);
    }
    // The level key counts too: its waiting 1 hides the 35 in the file.
    EXPECT_EQ(store->pendingCount(), 4u);
    EXPECT_EQ(store->getInteger("VelmoraCurrentLevel", -1), 1);
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_EQ(linesMentioning(log_, "another process holds the file locked"), 1);
    // A flush under the lock fails as well and must keep what is pending, because the same values
    // are expected after the release.
    EXPECT_FALSE(store->flushPending());

    release();
    EXPECT_TRUE(store->flushPending());
    EXPECT_EQ(store->pendingCount(), 0u);
    store.reset();
    auto reopened = Store::open(file());
    for (const char* key : keys) EXPECT_EQ(reopened->getInteger(key, -1), 1) << key;
}

TEST_F(StoreLockTest, ClosingSavesWritesStillWaiting) {
    // An empty list just creates the file, which has to be there before hold() locks it.
    writeStore(file(), {});
    hold();
    auto store = Store::open(file());
    EXPECT_FALSE(store->setInteger("VelmoraScore001", 450));
    // The lock goes before the close, so the store's last attempt finds the file free.
    release();
    store.reset();  // no later write, no flush: closing is the last retry
    EXPECT_EQ(Store::open(file())->getInteger("VelmoraScore001", -1), 450);
}

TEST_F(StoreLockTest, ClosingUnderALockWaitsLongerThenSaysWhatIsLost) {
    writeStore(file(), {});
    hold();
    auto store = Store::open(file());
    EXPECT_FALSE(store->setInteger("VelmoraScore001", 450));
    const long long before = vfs_.sleptMicros;
    store.reset();
    // Closing is the last chance to save, so it waits longer than a normal write, but still no
    // longer than kCloseWaitMs.
    EXPECT_GT(vfs_.sleptMicros - before, Store::kWriteWaitMs * 1000LL);
    EXPECT_LE(vfs_.sleptMicros - before, Store::kCloseWaitMs * 1000LL);
    // One write was pending, and the log gives that number along with the file.
    EXPECT_TRUE(logMentions("1 writes could not be saved to " + file()));
}

// Locks that keep readers out as well, taken while the game was not
// running (while it has the file open in WAL mode no other program can take
// one): another program in exclusive locking mode, or a file in
// rollback-journal mode inside an exclusive transaction. Each write waits a
// few milliseconds at most, stays pending, and lands once the lock goes.
TEST_F(StoreLockTest, AReaderBlockingLockHoldsNoWriteUpAndLosesNone) {
    struct Case {
        const char* what;
        // In exclusive locking mode SQLite keeps the lock after COMMIT, so release() frees it by
        // closing the connection; the COMMIT it sends first finds no transaction, and its error is
        // ignored. In the other case that COMMIT ends the open transaction.
        const char* holdSql;
    } cases[] = {
        {"exclusive locking mode",
         "PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; INSERT INTO entries VALUES('VelmoraHeld', 1); "
         "COMMIT"},
        {"rollback journal", "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE"},
    };
    // A frame lasts 16 ms; a write that waited out an open's timeout
    // (200 ms) would take far longer than this bound.
    constexpr double kFrameMs = 16;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = file("store" + std::to_string(++n) + ".db");
        writeStore(path, {{"VelmoraCurrentLevel", 35}});
        ASSERT_EQ(sqlite3_open(path.c_str(), &holder_), SQLITE_OK);
        // Runs before the store opens, because leaving WAL mode needs the file to itself.
        ASSERT_EQ(sqlite3_exec(holder_, c.holdSql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(holder_);
        // The launch waits once for the lock, not once more for reading.
        const auto launch = std::chrono::steady_clock::now();
        auto store = Store::open(path);
        const std::chrono::duration<double, std::milli> launchTook =
            std::chrono::steady_clock::now() - launch;
        // One wait of kOpenWaitMs fits under this bound with half a wait to spare, while a second
        // one would break it.
        EXPECT_LT(launchTook.count(), 1.5 * engine::storefile::kOpenWaitMs);

        const char* keys[] = {"VelmoraScore035", "VelmoraXing035Current", "VelmoraXing036Current"};
        for (const char* key : keys) {
            SCOPED_TRACE(key);
            const long long slept = vfs_.sleptMicros;
            // The clock also catches time spent outside SQLite's sleep calls, which sleptMicros
            // does not count.
            const auto start = std::chrono::steady_clock::now();
            EXPECT_FALSE(store->setInteger(key, 2));
            const double took =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            EXPECT_LE(vfs_.sleptMicros - slept, Store::kWriteWaitMs * 1000LL);
            EXPECT_LT(took, kFrameMs);
        }
        EXPECT_EQ(store->pendingCount(), 3u);
        EXPECT_EQ(store->getInteger("VelmoraScore035", -1), 2);

        release();
        // The write after the release brings the three waiting ones with it.
        EXPECT_TRUE(store->setInteger("VelmoraCurrentLevel", 36));
        EXPECT_EQ(store->pendingCount(), 0u);
        store.reset();
        auto reopened = Store::open(path);
        for (const char* key : keys) EXPECT_EQ(reopened->getInteger(key, -1), 2) << key;
        EXPECT_EQ(reopened->getInteger("VelmoraCurrentLevel", -1), 36);
    }
}

// Under such a lock the file cannot be read either: reads give defaults, so
// a write may rest on one. Once the lock goes, the merge rule decides each
// such write against the value the file holds; a write made once the file
// can be read again replaces it as always.
TEST_F(StoreLockTest, WritesMadeWhileTheFileCouldNotBeReadMeetItsValuesThroughTheMergeRule) {
    const std::string path = file("held.db");
    writeStore(path, {{"best", 900}, {"low", 100}, {"gone", 5}});
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder_), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder_,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; "
                           "INSERT INTO entries VALUES('held', 1); COMMIT",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    auto store = Store::open(path);
    std::vector<std::string> merged;
    // The rule refers to merged, so it must not run once that vector is gone; store.reset() below
    // ends the store first. Taking the larger number makes the outcome show which side won.
    store->setMergeRule([&merged](const std::string& key, int written, int stored) {
        merged.push_back(key + " " + std::to_string(written) + " " + std::to_string(stored));
        return std::max(written, stored);
    });
    EXPECT_EQ(store->getInteger("best", 0), 0);  // hidden by the lock
    EXPECT_FALSE(store->setInteger("best", 400));
    EXPECT_FALSE(store->setIntegers({{"low", 300}, {"new", 7}}));
    EXPECT_FALSE(store->erase("gone"));

    release();
    EXPECT_TRUE(store->flushPending());
    // best keeps the stored 900 over 400, and low takes the written 300 over 100. The rule is not
    // asked about new, which the file lacks, nor about the erase of gone.
    EXPECT_EQ(merged, (std::vector<std::string>{"best 400 900", "low 300 100"}));
    EXPECT_EQ(store->getInteger("best", -1), 900);
    EXPECT_EQ(store->getInteger("low", -1), 300);
    EXPECT_EQ(store->getInteger("new", -1), 7);
    EXPECT_EQ(store->getInteger("gone", -1), -1);

    merged.clear();
    // The file can be read by now, so 10 replaces 900 even though it is smaller, and the rule is
    // not called.
    EXPECT_TRUE(store->setInteger("best", 10));
    EXPECT_TRUE(merged.empty());
    store.reset();
    auto reopened = Store::open(path);
    EXPECT_EQ(reopened->getInteger("best", -1), 10);
    EXPECT_EQ(reopened->getInteger("low", -1), 300);
    // The entry inserted by the other connection is still there after the store's own writes.
    EXPECT_EQ(reopened->getInteger("held", -1), 1);
}
