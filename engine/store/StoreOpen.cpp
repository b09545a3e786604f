// Opening the store file: checks, moving an unusable file aside, fallbacks.
#include <errno.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/store/Store.h"

namespace engine {
namespace {

// Marks our files so a database written by some other program is not
// mistaken for a store ("Velm").
constexpr int kApplicationId = 0x56656c6d;
constexpr int kSchemaVersion = 1;
// Another process (a second instance, the simulator) may hold the file for
// a moment; waiting beats treating a busy file as broken.
constexpr int kBusyTimeoutMs = 2000;

enum class Outcome { Ok, Unusable, InUse };

struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;
};

Attempt failure(sqlite3* db, const std::string& what) {
    int code = db ? sqlite3_errcode(db) : SQLITE_CANTOPEN;
    Attempt a;
    a.outcome = (code == SQLITE_BUSY || code == SQLITE_LOCKED) ? Outcome::InUse : Outcome::Unusable;
    a.reason = what + ": " + (db ? sqlite3_errmsg(db) : "no connection");
    return a;
}

Attempt unusable(const std::string& reason) {
    return {Outcome::Unusable, reason};
}

// Runs a statement that yields one value; `out` gets it as text.
bool queryText(sqlite3* db, const char* sql, std::string* out) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
    int rc = sqlite3_step(stmt);
    bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        *out = t ? reinterpret_cast<const char*>(t) : "";
    } else {
        out->clear();
    }
    sqlite3_finalize(stmt);
    return ok;
}

bool queryInt(sqlite3* db, const char* sql, long long* out) {
    std::string text;
    if (!queryText(db, sql, &text)) return false;
    *out = text.empty() ? 0 : std::atoll(text.c_str());
    return true;
}

// True when the table "entries" has exactly the columns key and value.
bool hasOurTable(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('entries') ORDER BY cid", -1, &stmt,
                           nullptr) != SQLITE_OK)
        return false;
    std::string names;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        names += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        names += ',';
    }
    sqlite3_finalize(stmt);
    return names == "key,value,";
}

// Checks an open connection and makes it ready; creates the schema in an
// empty file. A memory database has no log file to switch to WAL.
Attempt prepareDatabase(sqlite3* db, bool inMemory) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db, "main") == 1) return unusable("the file cannot be written");

    std::string check;
    if (!queryText(db, "PRAGMA integrity_check", &check)) return failure(db, "integrity check");
    if (check != "ok") return unusable("integrity check failed: " + check);

    long long tables = 0, appId = 0, version = 0;
    if (!queryInt(db, "SELECT count(*) FROM sqlite_master", &tables) ||
        !queryInt(db, "PRAGMA application_id", &appId) || !queryInt(db, "PRAGMA user_version", &version))
        return failure(db, "reading the schema");
    bool empty = tables == 0 && appId == 0 && version == 0;
    if (!empty && (appId != kApplicationId || version != kSchemaVersion || !hasOurTable(db)))
        return unusable("foreign schema (not a store file)");

    if (!inMemory) {
        std::string mode;
        if (!queryText(db, "PRAGMA journal_mode=WAL", &mode)) return failure(db, "switching to WAL");
        if (mode != "wal") return unusable("WAL mode refused (journal mode " + mode + ")");
        // In WAL mode NORMAL makes a commit a write into the log file: it is
        // in the system's hands when the call returns, so it outlives a kill
        // of the process; only a power cut may lose the last commits.
        if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
            return failure(db, "setting synchronous mode");
    }

    if (empty) {
        char sql[256];
        std::snprintf(sql, sizeof sql,
                      "BEGIN IMMEDIATE;"
                      "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                      "WITHOUT ROWID;"
                      "PRAGMA application_id=%d; PRAGMA user_version=%d; COMMIT;",
                      kApplicationId, kSchemaVersion);
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            Attempt a = failure(db, "creating the schema");
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return a;
        }
    }
    return {};
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Opens the file, or says why it cannot be used; `*out` is set on success.
Attempt openFile(const std::string& path, sqlite3** out) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return unusable("not a regular file");
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Attempt a = rc == SQLITE_OK ? prepareDatabase(db, false) : failure(db, "cannot open");
    if (a.outcome == Outcome::Ok) {
        *out = db;
    } else {
        // Leave a rejected file and its log exactly as they were.
        if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
    }
    return a;
}

// Renames the file and its log files to the first free "<path>.corrupt-<n>".
// An old log left beside a fresh file would be replayed into it, so a log
// that cannot be moved is deleted, and failing that the move fails.
bool moveAside(const std::string& path, std::string* movedTo) {
    if (!exists(path)) return false;
    for (int n = 1; n < 10000; ++n) {
        std::string target = path + ".corrupt-" + std::to_string(n);
        if (exists(target) || exists(target + "-wal") || exists(target + "-shm")) continue;
        if (std::rename(path.c_str(), target.c_str()) != 0) {
            VLOG("Store: cannot rename %s: %s", path.c_str(), std::strerror(errno));
            return false;
        }
        for (const char* suffix : {"-wal", "-shm"}) {
            std::string side = path + suffix;
            if (!exists(side)) continue;
            if (std::rename(side.c_str(), (target + suffix).c_str()) != 0 && unlink(side.c_str()) != 0) {
                VLOG("Store: cannot remove %s: %s", side.c_str(), std::strerror(errno));
                return false;
            }
        }
        *movedTo = target;
        return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<Store> Store::openInMemory() {
    std::unique_ptr<Store> store(new Store());
    if (sqlite3_open_v2(":memory:", &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        prepareDatabase(store->db_, true).outcome != Outcome::Ok || !store->prepareStatements()) {
        VLOG("Store: cannot create an in-memory store; reads give defaults, writes fail");
        store->closeDatabase();
    }
    return store;
}

std::unique_ptr<Store> Store::open(const std::string& path) {
    sqlite3* db = nullptr;
    Attempt first = openFile(path, &db);
    if (first.outcome == Outcome::Unusable) {
        std::string movedTo;
        if (moveAside(path, &movedTo)) {
            VLOG("Store: %s moved aside to %s: %s", path.c_str(), movedTo.c_str(), first.reason.c_str());
            Attempt again = openFile(path, &db);
            if (again.outcome != Outcome::Ok) first = again;
        } else {
            VLOG("Store: %s is unusable and cannot be moved aside: %s", path.c_str(), first.reason.c_str());
        }
    }
    if (!db) {
        VLOG("Store: %s: %s; this run keeps its values in memory only", path.c_str(), first.reason.c_str());
        return openInMemory();
    }
    std::unique_ptr<Store> store(new Store());
    store->db_ = db;
    store->path_ = path;
    store->persistent_ = true;
    if (!store->prepareStatements()) {
        VLOG("Store: %s cannot be used; this run keeps its values in memory only", path.c_str());
        return openInMemory();
    }
    return store;
}

}  // namespace engine
