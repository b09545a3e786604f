// The game's persistent integer keys over the engine store.
#include "services/GameStore.h"

#include <climits>
#include <cstdio>
#include <map>

#include "engine/base/Log.h"
#include "engine/store/Store.h"

int GameStore::getInt(const std::string& key, int def) {
    const auto& held = heldWrites();
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        if (it->first == key) return it->second;
    return engine::Store::shared().getInteger(key, def);
}

void GameStore::setInt(const std::string& key, int value) {
    if (openBatches() > 0) {
        heldWrites().emplace_back(key, value);
        return;
    }
    // The store logs a failed write itself; the game carries on either way.
    engine::Store::shared().setInteger(key, value);
}

std::vector<std::pair<std::string, int>>& GameStore::heldWrites() {
    static std::vector<std::pair<std::string, int>> held;
    return held;
}

int& GameStore::openBatches() {
    static int open = 0;
    return open;
}

GameStore::Batch::Batch() {
    ++openBatches();
}

GameStore::Batch::~Batch() {
    if (--openBatches() > 0) return;
    std::vector<std::pair<std::string, int>> held;
    held.swap(heldWrites());
    // A later write of a key wins, as the store's batch keeps it.
    engine::Store::shared().setIntegers(held);
}

std::string GameStore::levelKey(const std::string& pattern, int level) {
    // Substituted by hand rather than through printf, so a pattern can never
    // act as a format string.
    static const std::string kSlot = "%03d";
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", level);
    std::string key = pattern;
    std::size_t at = key.find(kSlot);
    if (at != std::string::npos) key.replace(at, kSlot.size(), digits);
    return key;
}

bool GameStore::isLevelKey(const std::string& pattern, const std::string& key) {
    static const std::string kSlot = "%03d";
    const std::size_t at = pattern.find(kSlot);
    if (at == std::string::npos) return false;
    const std::string prefix = pattern.substr(0, at), suffix = pattern.substr(at + kSlot.size());
    if (key.size() < prefix.size() + 3 + suffix.size()) return false;
    if (key.compare(0, prefix.size(), prefix) != 0) return false;
    if (key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    for (std::size_t i = prefix.size(); i < key.size() - suffix.size(); ++i)
        if (key[i] < '0' || key[i] > '9') return false;
    return true;
}

int GameStore::keepProgress(const std::string& key, int written, int stored) {
    // These only grow in play, bar a level's stars, which a replay with
    // fewer stars replaces; a write resting on a default cannot be told from
    // that replay, so the file's larger value stays.
    const bool progress = isLevelKey(GameKeys::kBestScore, key) || isLevelKey(GameKeys::kXingCurrent, key) ||
                          isLevelKey(GameKeys::kScoreOverCount, key) || key == GameKeys::kOverCountVideo;
    if (!progress || written >= stored) return written;
    VLOG("store: \"%s\" was written as %d while the file could not be read; keeping its %d", key.c_str(),
         written, stored);
    return stored;
}

void GameStore::useProgressMerge() {
    engine::Store::shared().setMergeRule(&GameStore::keepProgress);
}

int GameStore::getLevelInt(const std::string& pattern, int level, int def) {
    return getInt(levelKey(pattern, level), def);
}

void GameStore::setLevelInt(const std::string& pattern, int level, int value) {
    setInt(levelKey(pattern, level), value);
}

int GameStore::getBoundedInt(const std::string& key, int def, int lo, int hi) {
    const int value = getInt(key, def);
    if (value >= lo && value <= hi) return value;
    const int bounded = value < lo ? lo : hi;
    // A screen reads the same keys every time it is built: one line per bad value.
    static std::map<std::string, int> reported;
    auto seen = reported.find(key);
    if (seen == reported.end() || seen->second != value) {
        reported[key] = value;
        VLOG("store: \"%s\" holds %d, outside %d to %d; using %d", key.c_str(), value, lo, hi, bounded);
    }
    return bounded;
}

int GameStore::getBoundedLevelInt(const std::string& pattern, int level, int def, int lo, int hi) {
    return getBoundedInt(levelKey(pattern, level), def, lo, hi);
}

int GameStore::getCount(const std::string& key) {
    return getBoundedInt(key, 0, 0, INT_MAX - 1);
}

int GameStore::getLevelCount(const std::string& pattern, int level) {
    return getCount(levelKey(pattern, level));
}

int GameStore::toggle(const std::string& key) {
    int next = getInt(key, 1) == 1 ? 0 : 1;
    setInt(key, next);
    return next;
}
