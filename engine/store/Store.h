// Persistent integers under string keys, kept in one SQLite file.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Writing: a write joins a set of pending writes, and the whole set is
// committed to the file in one transaction before the call returns. When
// that commit cannot happen (the file or its folder is read-only, the disk
// is full, an I/O error, another process holds the write lock, no
// permission) the file is left exactly as it is, the writes stay pending in
// memory, reads see them, and one line says why and where (again only when
// the reason changes). Pending writes are retried, all of them together:
//   - on every later setInteger() or erase(),
//   - whenever flushPending() is called,
//   - one last time when the store is destroyed (waiting up to
//     kCloseWaitMs for a lock, since no frame is waiting then).
// A file held locked is waited on for at most kWriteWaitMs per attempt, so
// a write never holds up a frame.
class Store {
public:
    static constexpr int kWriteWaitMs = 3;
    static constexpr int kCloseWaitMs = 250;

    // Opens (or creates) the store file at `path`. Only a file SQLite finds
    // damaged (not a database, failed integrity check) or some other
    // program's database is renamed to "<path>.corrupt-<n>", with a logged
    // reason, and a fresh store starts there. A file that cannot be written
    // is kept and read as it is while writes wait (see above). Something
    // other than a regular file at `path` is refused, left alone, and the
    // store lives in memory for this run (see isPersistent()). Never
    // returns null.
    static std::unique_ptr<Store> open(const std::string& path);
    // A store that lives only as long as the object (tests, simulator).
    static std::unique_ptr<Store> openInMemory();

    // The store the game uses; an in-memory one until setShared() is called.
    static Store& shared();
    // Installs the shared store (null installs a fresh in-memory one).
    static void setShared(std::unique_ptr<Store> store);

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The value under `key` (a pending write included), or `defaultValue`
    // when the key was never written or cannot be read.
    int getInteger(const std::string& key, int defaultValue) const;
    // Writes `value` under `key`. True when it (and every earlier pending
    // write) is committed to the file when this returns; false when it is
    // pending, to be retried as described above.
    bool setInteger(const std::string& key, int value);
    // Writes every value under its key (a later entry for the same key
    // wins), all in one transaction: the file takes all of them or none.
    // The result means what setInteger()'s does; pending ones are retried
    // together in the same way.
    bool setIntegers(const std::vector<std::pair<std::string, int>>& values);
    // Removes `key`, with the same meaning of the result as setInteger().
    bool erase(const std::string& key);
    // Commits the pending writes now; true when none are left.
    bool flushPending();
    // How a write made while the file could not be read (its reads gave
    // defaults, so the value written may rest on them) meets the value the
    // file holds when the write is finally committed: given the key, the
    // value written and the value in the file, it returns the value to keep.
    // Without a rule, or for a key the file does not hold, the write wins.
    using MergeRule = std::function<int(const std::string& key, int written, int stored)>;
    void setMergeRule(MergeRule rule) { mergeRule_ = std::move(rule); }
    // The number of keys whose latest write is not in the file yet.
    std::size_t pendingCount() const { return pending_.size(); }
    // Every key and its value, pending writes included, sorted by key (byte
    // order).
    std::vector<std::pair<std::string, int>> entries() const;

    // False when no file is behind the store (in memory, or the path was
    // refused) and nothing will be kept.
    bool isPersistent() const { return persistent_; }
    // The file behind the store; empty for an in-memory store.
    const std::string& path() const { return path_; }

private:
    Store() = default;
    void useDatabase(sqlite3* db, bool writable);
    bool prepareStatements();
    void closeDatabase();
    bool reconnect();
    bool commitPending(std::string* why);
    // Empties a store that lives only in memory, as a fresh one; false (and
    // untouched) for any other store or when that fails.
    bool emptyInMemory();
    void noteFailure(const std::string& why);
    void reportNotInteger(const std::string& key) const;
    void noteWrite(const std::string& key);
    std::optional<int> storedValue(const std::string& key);

    sqlite3* db_ = nullptr;  // may be read-only, or null when the file cannot be read
    bool writable_ = false;
    bool checked_ = false;  // the file has passed the integrity check
    int writeWaitMs_ = kWriteWaitMs;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    // Writes not yet in the file; no value means erased.
    std::map<std::string, std::optional<int>> pending_;
    std::string path_;
    std::string failure_;  // why the last commit failed; empty while writes go through
    bool persistent_ = false;
    // Reads could not see the file (no connection to read it through, or a
    // read failed) since the last commit.
    mutable bool unreadable_ = false;
    // Pending writes made while unreadable_: the merge rule decides them.
    std::set<std::string> blindWrites_;
    MergeRule mergeRule_;
    // Keys already reported as holding no 32-bit integer, so each is logged once.
    mutable std::set<std::string> reportedKeys_;
};

}  // namespace engine
