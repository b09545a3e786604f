// Connections to a store file: the checks, why a file cannot be used, moving a damaged one aside.
#include "engine/store/StoreFile.h"

#include <errno.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine::storefile {
namespace {

// Marks our files so a database written by some other program is not
// mistaken for a store ("Velm").
constexpr int kApplicationId = 0x56656c6d;
constexpr int kSchemaVersion = 1;

struct Check {
    Problem problem = Problem::None;
    std::string reason;
    bool empty = false;  // no table yet: a new file
};

// Only SQLite's own verdict on the bytes makes a file damaged; every other
// failure may pass and must leave the file alone.
Problem classify(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT
               ? Problem::Damaged
               : Problem::Unwritable;
}

// A file that cannot be written is described by the cause alone: naming
// the step (the integrity check, say) would suggest the file is at fault.
Check failed(sqlite3* db, const std::string& path, const std::string& what) {
    Check c;
    c.problem = classify(db ? sqlite3_extended_errcode(db) : SQLITE_CANTOPEN);
    c.reason = describeFailure(db, path);
    if (c.problem == Problem::Damaged) c.reason = what + ": " + c.reason;
    return c;
}

Check damaged(const std::string& reason) {
    return {Problem::Damaged, reason, false};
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

// Reads the file's verdict on itself and its schema; writes nothing.
Check verify(sqlite3* db, const std::string& path, bool checkIntegrity) {
    if (checkIntegrity) {
        std::string result;
        if (!queryText(db, "PRAGMA integrity_check", &result)) return failed(db, path, "integrity check");
        if (result != "ok") return damaged("integrity check failed: " + result);
    }
    long long tables = 0, appId = 0, version = 0;
    if (!queryInt(db, "SELECT count(*) FROM sqlite_master", &tables) ||
        !queryInt(db, "PRAGMA application_id", &appId) || !queryInt(db, "PRAGMA user_version", &version))
        return failed(db, path, "reading the schema");
    Check c;
    c.empty = tables == 0 && appId == 0 && version == 0;
    if (!c.empty && (appId != kApplicationId || version != kSchemaVersion || !hasOurTable(db)))
        return damaged("foreign schema (not a store file)");
    return c;
}

bool createSchema(sqlite3* db) {
    char sql[256];
    std::snprintf(sql, sizeof sql,
                  "BEGIN IMMEDIATE;"
                  "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                  "WITHOUT ROWID;"
                  "PRAGMA application_id=%d; PRAGMA user_version=%d; COMMIT;",
                  kApplicationId, kSchemaVersion);
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    // Keep the error of the failed step for the caller, not that of the undo.
    sqlite3_stmt* undo = nullptr;
    if (sqlite3_get_autocommit(db) == 0 &&
        sqlite3_prepare_v2(db, "ROLLBACK", -1, &undo, nullptr) == SQLITE_OK)
        sqlite3_step(undo);
    sqlite3_finalize(undo);
    return false;
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "file:" URI of a path, with every byte that could mean something in a
// URI written as %XX.
std::string fileUri(const std::string& path, const char* query) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char ch : path) {
        if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
            uri += static_cast<char>(ch);
        } else {
            uri += '%';
            uri += kHex[ch >> 4];
            uri += kHex[ch & 15];
        }
    }
    return uri + "?" + query;
}

// True when a regular file with content is at `side`, a log SQLite reads.
bool holdsLog(const std::string& side) {
    struct stat st;
    return lstat(side.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

// A read-only connection through `name` that passes the checks and holds a
// store table; null otherwise.
sqlite3* readOnlyConnection(const std::string& name, int flags, const std::string& path, int checkWaitMs,
                            int writeWaitMs) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | flags, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, checkWaitMs);
        Check c = verify(db, path, true);
        if (c.problem == Problem::None && !c.empty) {
            sqlite3_busy_timeout(db, writeWaitMs);
            return db;
        }
    }
    closeUntouched(db);
    return nullptr;
}

}  // namespace

void closeUntouched(sqlite3* db) {
    if (!db) return;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
}

std::string describeFailure(sqlite3* db, const std::string& path) {
    if (!db) return "no connection";
    const int code = sqlite3_extended_errcode(db);
    const std::string message = sqlite3_errmsg(db);
    const int systemError = sqlite3_system_errno(db);
    const std::string withCause = systemError ? message + ", " + std::strerror(systemError) : message;
    // The system's own cause says more than SQLite's code for these.
    if (systemError == ENOSPC || systemError == EDQUOT) return "the disk is full (" + withCause + ")";
    if (systemError == EROFS) return "the file system is read-only (" + withCause + ")";
    switch (code & 0xff) {
        case SQLITE_READONLY:
            if (access(folderOf(path).c_str(), W_OK) != 0)
                return "its folder " + folderOf(path) + " cannot be written (" + message + ")";
            if (access(path.c_str(), W_OK) != 0) return "the file is read-only (" + message + ")";
            return "the file cannot be written (" + message + ")";
        case SQLITE_FULL:
            return "the disk is full (" + message + ")";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another process holds the file locked (" + message + ")";
        case SQLITE_IOERR:
            return "an I/O error (" + withCause + ")";
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "it cannot be opened (" + withCause + ")";
        default:
            return withCause;
    }
}

Connection connect(const std::string& path, bool checkIntegrity, int checkWaitMs, int writeWaitMs) {
    Connection out;
    // SQLite would fail on such a path with a bare "unable to open"; the
    // file itself may be fine and is read alone (openForReading).
    out.reason = logPathProblem(path);
    if (!out.reason.empty()) {
        out.problem = Problem::Unwritable;
        return out;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        Check c = failed(db, path, "opening");
        closeUntouched(db);
        out.problem = c.problem;
        out.reason = c.reason;
        return out;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        // Closed before any read: a reader would leave log files beside it
        // with the file's own permissions, which would keep it unwritable
        // even once the file itself is made writable.
        closeUntouched(db);
        out.problem = Problem::Unwritable;
        out.reason = "the file is read-only";
        return out;
    }
    sqlite3_busy_timeout(db, checkWaitMs);
    Check c = verify(db, path, checkIntegrity);
    sqlite3_busy_timeout(db, writeWaitMs);
    if (c.problem == Problem::None) {
        std::string mode;
        if (!queryText(db, "PRAGMA journal_mode=WAL", &mode)) {
            c = failed(db, path, "switching to WAL");
        } else if (mode != "wal") {
            c = {Problem::Unwritable, "WAL mode refused (journal mode " + mode + ")", false};
        } else if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            // In WAL mode NORMAL makes a commit a write into the log file: it
            // is in the system's hands when the call returns, so it outlives a
            // kill of the process; only a power cut may lose the last commits.
            c = failed(db, path, "setting synchronous mode");
        } else if (c.empty && !createSchema(db)) {
            c = failed(db, path, "creating the schema");
        }
    }
    if (c.problem != Problem::None) {
        const int primary = sqlite3_extended_errcode(db) & 0xff;
        out.locked = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
        closeUntouched(db);
        out.problem = c.problem;
        out.reason = c.reason;
        return out;
    }
    out.db = db;
    return out;
}

sqlite3* openForReading(const std::string& path, int checkWaitMs, int writeWaitMs) {
    // With no log beside it (none, an empty one as a full disk may leave,
    // or something that is no file at all) the file alone holds every
    // value, and reading it as fixed creates nothing: a WAL reader would need
    // a shared-memory file, which a folder that cannot be written or a full
    // disk does not allow. A log with content (a rollback journal too: a
    // transaction in progress) must be read through SQLite's locks.
    if (!holdsLog(path + "-wal") && !holdsLog(path + "-journal"))
        return readOnlyConnection(fileUri(path, "immutable=1"), SQLITE_OPEN_URI, path, checkWaitMs,
                                  writeWaitMs);
    return readOnlyConnection(path, 0, path, checkWaitMs, writeWaitMs);
}

std::string logPathProblem(const std::string& path) {
    for (const char* suffix : {"-wal", "-journal"}) {
        const std::string side = path + suffix;
        struct stat st;
        if (lstat(side.c_str(), &st) != 0 || S_ISREG(st.st_mode)) continue;
        return side + (S_ISDIR(st.st_mode) ? " is a folder" : " is not a regular file") + ", not a log file";
    }
    return "";
}

bool prepareMemory(sqlite3* db) {
    // A database just made in memory holds nothing to check.
    return createSchema(db);
}

bool isOtherThanRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// An old log left beside a fresh file would be replayed into it, so a log
// that cannot be moved is deleted, and failing that the move fails.
bool moveAside(const std::string& path, std::string* movedTo) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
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

}  // namespace engine::storefile
