// Connections to a store file: the checks, why a file cannot be used, moving a damaged one aside.
#pragma once

#include <string>

struct sqlite3;

namespace engine::storefile {

// How long the checks at launch wait for another process in the middle of
// a write; reading a WAL file is only held up by such a moment.
constexpr int kOpenWaitMs = 200;

enum class Problem {
    None,
    // SQLite says the file is not a database or is corrupt, or it is some
    // other program's database: only such a file is ever moved aside.
    Damaged,
    // The file may be fine but cannot be written now (read-only, full disk,
    // I/O error, a lock, no permission): it is left as it is.
    Unwritable,
};

struct Connection {
    sqlite3* db = nullptr;  // only when there is no problem
    Problem problem = Problem::None;
    std::string reason;
    // The checks gave up waiting for another process's lock.
    bool locked = false;
};

// Opens the file for reading and writing, creating it (and its table) when
// absent or empty. `checkIntegrity` runs SQLite's full check first, and
// the checks wait up to `checkWaitMs` for a lock (kOpenWaitMs at launch; a
// retry in mid-run waits no longer than a write may); `writeWaitMs` is the
// busy timeout left on the connection.
Connection connect(const std::string& path, bool checkIntegrity, int checkWaitMs, int writeWaitMs);

// A read-only connection that passes the checks (waiting up to
// `checkWaitMs` for a lock), for a file that cannot be written; null when
// even reading fails. With no log holding anything beside it (no "-wal" or
// "-journal" file with content; a folder or other non-file there holds
// none) the file is read alone, as fixed.
sqlite3* openForReading(const std::string& path, int checkWaitMs, int writeWaitMs);

// "<path>-wal is a folder, not a log file" when something other than a
// regular file is at one of the paths SQLite keeps its logs at; empty
// otherwise.
std::string logPathProblem(const std::string& path);

// Makes a fresh in-memory database a store; false when SQLite cannot.
bool prepareMemory(sqlite3* db);

// Closes a connection without the checkpoint of a normal close, so a file
// that is not taken into use keeps its bytes and its log exactly.
void closeUntouched(sqlite3* db);

// Why the last call on `db` failed, in words, naming the file or folder at
// fault ("the disk is full", "the file is read-only", ...).
std::string describeFailure(sqlite3* db, const std::string& path);

// True when something other than a regular file (a folder, a device, a
// FIFO, a socket) is at `path`; nothing is ever opened or renamed there.
bool isOtherThanRegularFile(const std::string& path);

// Renames a damaged regular file and its log files to the first free
// "<path>.corrupt-<n>"; false (and a log line) when it cannot.
bool moveAside(const std::string& path, std::string* movedTo);

}  // namespace engine::storefile
