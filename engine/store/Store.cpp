// Reads and writes of the integer store; pending writes and their retries.
#include "engine/store/Store.h"

#include <sqlite3.h>

#include <climits>

#include "engine/base/Log.h"
#include "engine/store/StoreFile.h"

namespace engine {
namespace {

// Serves integers from SQLite through prepared statements, with a map of pending writes in front.
// setInteger() and erase() put their change into the map and call flushPending(), which reconnects
// if it must, commits the whole map and empties it only on success. getInteger() and entries() let
// the map override the file, so a write that could not be saved is still seen. The destructor
// flushes once more before it closes the connection.
std::unique_ptr<Store>& sharedSlot() {
    static std::unique_ptr<Store> slot;
    return slot;
}

// A replaced in-memory shared store, emptied, kept to serve as the next
// fresh one: the simulator starts one for every play, and opening a
// database costs more than emptying one.
std::unique_ptr<Store>& spareSlot() {
    static std::unique_ptr<Store> slot;
    return slot;
}

// Resets the statement whatever path the caller leaves by.
struct StatementUse {
    sqlite3_stmt* stmt;
    ~StatementUse() {
        // A SELECT left on a row would keep its read transaction open. Clearing the bindings drops
        // the pointer into the caller's key.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void bindKey(sqlite3_stmt* stmt, const std::string& key) {
    // Static is safe: the statement is reset before the call returns.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// The stored value as a 32-bit integer; false for anything else (a value
// written by another program, or a damaged row).
bool readInteger(sqlite3_stmt* stmt, int column, int* out) {
    if (sqlite3_column_type(stmt, column) != SQLITE_INTEGER) return false;
    sqlite3_int64 v = sqlite3_column_int64(stmt, column);
    // Checked before the cast, so a stored 2147483648 is refused and does not wrap to a negative
    // number.
    if (v < INT_MIN || v > INT_MAX) return false;
    *out = static_cast<int>(v);
    return true;
}

}  // namespace

Store& Store::shared() {
    auto& slot = sharedSlot();
    if (!slot) slot = spareSlot() ? std::move(spareSlot()) : openInMemory();
    return *slot;
}

void Store::setShared(std::unique_ptr<Store> store) {
    auto& slot = sharedSlot();
    if (slot && !spareSlot() && slot->emptyInMemory()) spareSlot() = std::move(slot);
    // The fresh in-memory store is made when first asked for: one replaced
    // before any use costs nothing.
    slot = std::move(store);
}

bool Store::emptyInMemory() {
    // Only a working store of this run's memory: a file's keys stay in the file.
    if (persistent_ || !path_.empty() || !db_ || !writable_ || !set_) return false;
    if (sqlite3_exec(db_, "DELETE FROM entries", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    pending_.clear();
    failure_.clear();
    writeWaitMs_ = kWriteWaitMs;
    return true;
}

Store::~Store() {
    if (!pending_.empty()) {
        // Nothing waits on a frame any more: a lock gets a longer wait.
        writeWaitMs_ = kCloseWaitMs;
        if (db_ && writable_) sqlite3_busy_timeout(db_, writeWaitMs_);
        if (!flushPending())
            VLOG("Store: %zu writes could not be saved to %s: %s", pending_.size(), path_.c_str(),
                 failure_.c_str());
    }
    closeDatabase();
}

void Store::closeDatabase() {
    // Statements go first, since sqlite3_close() refuses a connection that still has some. Nulling
    // them makes a second call harmless and lets getInteger() and entries() see that there is
    // nothing to read from.
    for (sqlite3_stmt** s : {&get_, &set_, &erase_, &all_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    writable_ = false;
}

bool Store::prepareStatements() {
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const list[] = {
        {&get_, "SELECT value FROM entries WHERE key = ?1"},
        {&set_,
         "INSERT INTO entries(key, value) VALUES(?1, ?2) "
         "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&erase_, "DELETE FROM entries WHERE key = ?1"},
        {&all_, "SELECT key, value FROM entries ORDER BY key"},
    };
    for (const auto& item : list) {
        if (sqlite3_prepare_v3(db_, item.sql, -1, SQLITE_PREPARE_PERSISTENT, item.stmt, nullptr) !=
            SQLITE_OK) {
            VLOG("Store: cannot prepare a statement: %s", sqlite3_errmsg(db_));
            return false;
        }
    }
    return true;
}

int Store::getInteger(const std::string& key, int defaultValue) const {
    auto waiting = pending_.find(key);
    if (waiting != pending_.end()) return waiting->second.value_or(defaultValue);
    if (!get_) {
        unreadable_ = unreadable_ || persistent_;
        return defaultValue;
    }
    StatementUse use{get_};
    bindKey(get_, key);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_DONE) return defaultValue;
    int value = defaultValue;
    if (rc != SQLITE_ROW) {
        unreadable_ = true;
        VLOG("Store: read of \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
    } else if (!readInteger(get_, 0, &value)) {
        reportNotInteger(key);
        value = defaultValue;
    }
    return value;
}

void Store::noteWrite(const std::string& key) {
    if (unreadable_) blindWrites_.insert(key);
}

bool Store::setInteger(const std::string& key, int value) {
    pending_[key] = value;
    noteWrite(key);
    return flushPending();
}

bool Store::setIntegers(const std::vector<std::pair<std::string, int>>& values) {
    // Pending writes are always committed as one set (commitPending), so the
    // batch goes in with them.
    for (const auto& [key, value] : values) {
        pending_[key] = value;
        noteWrite(key);
    }
    return flushPending();
}

bool Store::erase(const std::string& key) {
    pending_[key] = std::nullopt;
    return flushPending();
}

bool Store::flushPending() {
    if (pending_.empty()) return true;
    if (!writable_ && !reconnect()) return false;
    std::string why;
    if (!commitPending(&why)) {
        noteFailure(why);
        return false;
    }
    if (!failure_.empty()) {
        VLOG("Store: %s can be written again; %zu waiting writes are saved", path_.c_str(), pending_.size());
        failure_.clear();
    }
    pending_.clear();
    blindWrites_.clear();
    unreadable_ = false;
    return true;
}

std::optional<int> Store::storedValue(const std::string& key) {
    StatementUse use{get_};
    bindKey(get_, key);
    int value = 0;
    if (sqlite3_step(get_) != SQLITE_ROW || !readInteger(get_, 0, &value)) return std::nullopt;
    return value;
}

// One write commits by itself; several go in one transaction, so the file
// takes all of them or none.
bool Store::commitPending(std::string* why) {
    const bool merge = mergeRule_ && !blindWrites_.empty();
    // The file's values a merge reads are read in the same transaction.
    const bool batch = pending_.size() > 1 || merge;
    if (batch && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        *why = storefile::describeFailure(db_, path_);
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : pending_) {
        std::optional<int> kept = value;
        if (merge && kept && blindWrites_.count(key)) {
            if (std::optional<int> stored = storedValue(key)) kept = mergeRule_(key, *kept, *stored);
        }
        sqlite3_stmt* stmt = kept ? set_ : erase_;
        StatementUse use{stmt};
        bindKey(stmt, key);
        if (kept) sqlite3_bind_int64(stmt, 2, *kept);
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            ok = false;
            break;
        }
    }
    if (ok && batch) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        *why = storefile::describeFailure(db_, path_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return ok;
}

void Store::noteFailure(const std::string& why) {
    if (why == failure_) return;
    failure_ = why;
    VLOG(
        "Store: cannot write %s: %s; the file is kept as it is and %zu writes wait in memory, retried on "
        "the next write",
        path_.empty() ? "the in-memory store" : path_.c_str(), why.c_str(), pending_.size());
}

void Store::reportNotInteger(const std::string& key) const {
    if (!reportedKeys_.insert(key).second) return;
    VLOG("Store: \"%s\" does not hold a 32-bit integer", key.c_str());
}

std::vector<std::pair<std::string, int>> Store::entries() const {
    std::vector<std::pair<std::string, int>> out;
    auto waiting = pending_.begin();
    // Pending writes up to `key` go in before it, in key order.
    auto addPendingBefore = [&](const std::string* key) {
        for (; waiting != pending_.end() && (!key || waiting->first < *key); ++waiting)
            if (waiting->second) out.emplace_back(waiting->first, *waiting->second);
    };
    if (!all_) unreadable_ = unreadable_ || persistent_;
    if (all_) {
        StatementUse use{all_};
        int rc;
        while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
            std::string key(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(all_, 0)));
            addPendingBefore(&key);
            if (waiting != pending_.end() && waiting->first == key)
                continue;  // replaced by the pending write
            int value = 0;
            if (readInteger(all_, 1, &value)) {
                out.emplace_back(std::move(key), value);
            } else {
                reportNotInteger(key);
            }
        }
        if (rc != SQLITE_DONE) {
            unreadable_ = true;
            VLOG("Store: listing failed: %s", sqlite3_errmsg(db_));
        }
    }
    addPendingBefore(nullptr);
    return out;
}

}  // namespace engine
