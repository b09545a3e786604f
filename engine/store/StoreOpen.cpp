// Opening the store: which file problems move it aside, which keep it, and reconnecting later.
#include <sqlite3.h>

#include "engine/base/Log.h"
#include "engine/store/Store.h"
#include "engine/store/StoreFile.h"

namespace engine {

std::unique_ptr<Store> Store::openInMemory() {
    std::unique_ptr<Store> store(new Store());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        !storefile::prepareMemory(db)) {
        VLOG("Store: cannot create an in-memory store; reads give this run's writes or defaults");
        sqlite3_close(db);
        return store;
    }
    store->useDatabase(db, true);
    return store;
}

std::unique_ptr<Store> Store::open(const std::string& path) {
    using storefile::Problem;
    if (storefile::isOtherThanRegularFile(path)) {
        VLOG(
            "Store: %s is not a regular file (a folder, device, FIFO or socket); it is refused and left "
            "as it is, and this run keeps its values in memory only",
            path.c_str());
        return openInMemory();
    }
    storefile::Connection file = storefile::connect(path, true, storefile::kOpenWaitMs, kWriteWaitMs);
    if (file.problem == Problem::Damaged) {
        std::string movedTo;
        if (!storefile::moveAside(path, &movedTo)) {
            VLOG(
                "Store: %s is unusable and cannot be moved aside: %s; this run keeps its values in memory "
                "only",
                path.c_str(), file.reason.c_str());
            return openInMemory();
        }
        VLOG("Store: %s moved aside to %s: %s", path.c_str(), movedTo.c_str(), file.reason.c_str());
        file = storefile::connect(path, true, storefile::kOpenWaitMs, kWriteWaitMs);
        if (file.problem == Problem::Damaged) {
            VLOG("Store: a fresh %s cannot be used: %s; this run keeps its values in memory only",
                 path.c_str(), file.reason.c_str());
            return openInMemory();
        }
    }

    std::unique_ptr<Store> store(new Store());
    store->path_ = path;
    store->persistent_ = true;
    if (file.problem == Problem::None) {
        store->checked_ = true;
        store->useDatabase(file.db, true);
        return store;
    }
    // The file stays as it is; its values are read where SQLite can.
    // A lock that outlasted the wait keeps readers out as well (a WAL
    // file's writer does not): waiting for it again would only double the
    // launch's wait.
    sqlite3* reader =
        storefile::openForReading(path, file.locked ? kWriteWaitMs : storefile::kOpenWaitMs, kWriteWaitMs);
    store->checked_ = reader != nullptr;
    if (reader) store->useDatabase(reader, false);
    store->failure_ = file.reason;
    VLOG(
        "Store: cannot write %s: %s; the file is kept as it is, %s, and this run keeps its writes in "
        "memory, retried on every write",
        path.c_str(), file.reason.c_str(),
        store->db_ ? "its values are read from it" : "its values cannot be read either");
    return store;
}

void Store::useDatabase(sqlite3* db, bool writable) {
    closeDatabase();
    db_ = db;
    writable_ = writable;
    if (!prepareStatements()) closeDatabase();
}

// A fresh connection for writing, once whatever stopped the last one may
// have passed. A file found damaged now is not moved aside in mid-run: the
// writes keep waiting and the next launch decides.
bool Store::reconnect() {
    if (path_.empty()) return false;
    // Called from a write: the checks wait no longer for a lock than the
    // write itself may, so a file held by another process costs a frame a
    // few milliseconds, not the launch's wait.
    storefile::Connection file = storefile::connect(path_, !checked_, writeWaitMs_, writeWaitMs_);
    if (file.problem != storefile::Problem::None) {
        noteFailure(file.reason);
        return false;
    }
    checked_ = true;
    useDatabase(file.db, true);
    return writable_;
}

}  // namespace engine
