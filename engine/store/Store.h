// Persistent integers under string keys, kept in one SQLite file.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Store {
public:
    // Opens (or creates) the store file at `path`. A file that cannot be used
    // (not a database, foreign schema, failed integrity check, cannot be
    // opened) is renamed to "<path>.corrupt-<n>" with a logged reason and a
    // fresh store starts there. When even that fails the store lives in
    // memory for this run (see isPersistent()). Never returns null.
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

    // The value under `key`, or `defaultValue` when the key was never written
    // or cannot be read.
    int getInteger(const std::string& key, int defaultValue) const;
    // Writes `value` under `key`; committed to the file when this returns.
    // False (and a log line) when the write failed.
    bool setInteger(const std::string& key, int value);
    // Removes `key`; true when the store no longer holds it.
    bool erase(const std::string& key);
    // Every key and its value, sorted by key (byte order).
    std::vector<std::pair<std::string, int>> entries() const;

    // False when the store fell back to memory and nothing will be kept.
    bool isPersistent() const { return persistent_; }
    // The file behind the store; empty for an in-memory store.
    const std::string& path() const { return path_; }

private:
    Store() = default;
    bool prepareStatements();
    void closeDatabase();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    std::string path_;
    bool persistent_ = false;
};

}  // namespace engine
