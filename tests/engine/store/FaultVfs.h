// A SQLite file layer over the system's one that fails writes on request and counts lock waits.
#pragma once

#include <sqlite3.h>

// While an object exists it is SQLite's default file layer, so every
// connection (the store's included) goes through it. One at a time.
class FaultVfs {
public:
    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Every write to any file fails with this code (SQLITE_FULL for a full
    // disk, SQLITE_IOERR_WRITE for a failing device); SQLITE_OK writes.
    int writeError = SQLITE_OK;
    // Growing the shared-memory index fails as on a full disk: SQLite sees
    // an I/O error whose system cause is ENOSPC (a full tmpfs does this).
    bool sharedMemoryFull = false;
    // Waits SQLite asked for (its busy handler sleeps through the file
    // layer while another connection holds a lock), in microseconds.
    long long sleptMicros = 0;
    int sleeps = 0;

private:
    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int sleep(sqlite3_vfs* vfs, int micros);
    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset);
    static int shmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out);
    static int lastError(sqlite3_vfs* vfs, int size, char* text);

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
    sqlite3_io_methods methods_;
};
