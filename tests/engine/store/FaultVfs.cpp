// A SQLite file layer over the system's one that fails writes on request and counts lock waits.
#include "FaultVfs.h"

#include <cassert>
#include <cerrno>

namespace {

// Puts a layer between SQLite and the default file system: calls go through to the real file,
// except that writes and shared-memory mapping can be made to fail and sleeps are counted. SQLite
// calls plain functions, which find the switches and counters through this pointer, so one
// FaultVfs can exist at a time. Create it before opening a database and destroy it after closing
// them all, because open files point at its method table.
FaultVfs* active = nullptr;

// Our file record, followed in memory by the real layer's one.
struct FaultFile {
    // Must stay first: SQLite holds a pointer to this member and realOf casts it back to the whole
    // record.
    sqlite3_file base;
    // Points just behind this record in the same block, which SQLite allocates and frees, so
    // nothing here deletes it.
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* f) {
    return reinterpret_cast<FaultFile*>(f)->real;
}

int fileClose(sqlite3_file* f) {
    return realOf(f)->pMethods->xClose(realOf(f));
}
int fileRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return realOf(f)->pMethods->xRead(realOf(f), data, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int fileLock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int fileCheckReserved(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int fileDeviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) {
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return realOf(f)->pMethods->xUnfetch(realOf(f), offset, p);
}

}  // namespace

// Copying the default layer keeps its data and the methods not replaced below, such as deleting
// files or building full paths.
FaultVfs::FaultVfs() : real_(sqlite3_vfs_find(nullptr)), vfs_(*real_), methods_{} {
    assert(!active && real_->iVersion >= 1);
    active = this;
    vfs_.zName = "velmora-fault";
    vfs_.pNext = nullptr;
    // SQLite allocates this many bytes for each file, so it must cover both records.
    vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + real_->szOsFile;
    vfs_.xOpen = &FaultVfs::open;
    vfs_.xSleep = &FaultVfs::sleep;
    vfs_.xGetLastError = &FaultVfs::lastError;
    // Version 3 tells SQLite that the shared-memory and fetch entries are filled in.
    methods_ = {3,
                fileClose,
                fileRead,
                &FaultVfs::write,
                fileTruncate,
                fileSync,
                fileSize,
                fileLock,
                fileUnlock,
                fileCheckReserved,
                fileControl,
                fileSectorSize,
                fileDeviceCharacteristics,
                &FaultVfs::shmMap,
                fileShmLock,
                fileShmBarrier,
                fileShmUnmap,
                fileFetch,
                fileUnfetch};
    // The 1 makes this the default, so databases opened without a layer name use it too.
    sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&vfs_);
    // Makes the real layer the default again for whatever is opened later.
    sqlite3_vfs_register(real_, 1);
    active = nullptr;
}

int FaultVfs::open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<FaultFile*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    // SQLite closes a file whose methods are set, even after a failed open. Starting from null
    // lets the check below tell whether the real layer got that far.
    f->real->pMethods = nullptr;
    int rc = active->real_->xOpen(active->real_, name, f->real, flags, outFlags);
    // The real layer's methods are version 3 (shared memory and mapping).
    f->base.pMethods = f->real->pMethods ? &active->methods_ : nullptr;
    return rc;
}

// Adds up the time asked for, and still sleeps, so that lock waits behave as usual.
int FaultVfs::sleep(sqlite3_vfs*, int micros) {
    active->sleptMicros += micros;
    ++active->sleeps;
    return active->real_->xSleep(active->real_, micros);
}

int FaultVfs::write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    // Holds for each file opened through this layer, journals included, and nothing reaches the
    // disk. The code is returned as it was set.
    if (active->writeError != SQLITE_OK) return active->writeError;
    return realOf(file)->pMethods->xWrite(realOf(file), data, amount, offset);
}

int FaultVfs::shmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    if (active->sharedMemoryFull) {
        *out = nullptr;
        // The real layer isn't asked, so no shared memory is created or grown.
        return SQLITE_IOERR_SHMSIZE;
    }
    return realOf(file)->pMethods->xShmMap(realOf(file), page, size, extend, out);
}

int FaultVfs::lastError(sqlite3_vfs*, int size, char* text) {
    // Gives the system error that goes with the failed mapping; the text buffer is left alone.
    if (active->sharedMemoryFull) return ENOSPC;
    return active->real_->xGetLastError(active->real_, size, text);
}
