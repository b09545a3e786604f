// Reads and writes of the integer store; each write is its own transaction.
#include "engine/store/Store.h"

#include <sqlite3.h>

#include <climits>

#include "engine/base/Log.h"

namespace engine {
namespace {

std::unique_ptr<Store>& sharedSlot() {
    static std::unique_ptr<Store> slot;
    return slot;
}

// Resets the statement whatever path the caller leaves by.
struct StatementUse {
    sqlite3_stmt* stmt;
    ~StatementUse() {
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
    if (v < INT_MIN || v > INT_MAX) return false;
    *out = static_cast<int>(v);
    return true;
}

}  // namespace

Store& Store::shared() {
    auto& slot = sharedSlot();
    if (!slot) slot = openInMemory();
    return *slot;
}

void Store::setShared(std::unique_ptr<Store> store) {
    sharedSlot() = store ? std::move(store) : openInMemory();
}

Store::~Store() {
    closeDatabase();
}

void Store::closeDatabase() {
    for (sqlite3_stmt** s : {&get_, &set_, &erase_, &all_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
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
    if (!get_) return defaultValue;
    StatementUse use{get_};
    bindKey(get_, key);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_DONE) return defaultValue;
    int value = defaultValue;
    if (rc != SQLITE_ROW) {
        VLOG("Store: read of \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
    } else if (!readInteger(get_, 0, &value)) {
        VLOG("Store: \"%s\" does not hold a 32-bit integer", key.c_str());
        value = defaultValue;
    }
    return value;
}

bool Store::setInteger(const std::string& key, int value) {
    if (!set_) return false;
    StatementUse use{set_};
    bindKey(set_, key);
    sqlite3_bind_int64(set_, 2, value);
    if (sqlite3_step(set_) != SQLITE_DONE) {
        VLOG("Store: write of \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

bool Store::erase(const std::string& key) {
    if (!erase_) return false;
    StatementUse use{erase_};
    bindKey(erase_, key);
    if (sqlite3_step(erase_) != SQLITE_DONE) {
        VLOG("Store: erase of \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

std::vector<std::pair<std::string, int>> Store::entries() const {
    std::vector<std::pair<std::string, int>> out;
    if (!all_) return out;
    StatementUse use{all_};
    int rc;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
        std::string key(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(all_, 0)));
        int value = 0;
        if (readInteger(all_, 1, &value)) {
            out.emplace_back(std::move(key), value);
        } else {
            VLOG("Store: \"%s\" does not hold a 32-bit integer", key.c_str());
        }
    }
    if (rc != SQLITE_DONE) VLOG("Store: listing failed: %s", sqlite3_errmsg(db_));
    return out;
}

}  // namespace engine
