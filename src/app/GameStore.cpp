// The game's persistent integer keys over the engine store.
#include "app/GameStore.h"

#include <cstdio>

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

int GameStore::getLevelInt(const std::string& pattern, int level, int def) {
    return getInt(levelKey(pattern, level), def);
}

void GameStore::setLevelInt(const std::string& pattern, int level, int value) {
    setInt(levelKey(pattern, level), value);
}

int GameStore::toggle(const std::string& key) {
    int next = getInt(key, 1) == 1 ? 0 : 1;
    setInt(key, next);
    return next;
}
