// The game's persistent integer keys over the engine store.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Every value the game keeps is an int under a "Velmora..." key in the
// shared engine store; each write is committed by the store itself.
class GameStore {
public:
    // The value under key, or def when the key was never written.
    static int getInt(const std::string& key, int def);
    // Writes value under key.
    static void setInt(const std::string& key, int value);
    // A per-level key: the first "%03d" in pattern replaced by the level
    // number written with at least three digits ("VelmoraScore%03d", 7 ->
    // "VelmoraScore007").
    static std::string levelKey(const std::string& pattern, int level);
    // getInt / setInt of levelKey(pattern, level).
    static int getLevelInt(const std::string& pattern, int level, int def);
    static void setLevelInt(const std::string& pattern, int level, int value);
    // getInt / getLevelInt kept within [lo, hi]. A store can be edited or
    // damaged: a value outside is logged (once per key and value) and
    // clamped, so no arithmetic on it can overflow.
    static int getBoundedInt(const std::string& key, int def, int lo, int hi);
    static int getBoundedLevelInt(const std::string& pattern, int level, int def, int lo, int hi);
    // A running count (default 0): never negative, and below the largest
    // int, so adding one to it cannot overflow.
    static int getCount(const std::string& key);
    static int getLevelCount(const std::string& pattern, int level);
    // A switch ("VelmoraSound", "VelmoraMusic"): 1 becomes 0, anything else
    // (the default 1 included when absent) becomes 1. Returns the new value.
    static int toggle(const std::string& key);

    // True when key is levelKey(pattern, L) for some level L.
    static bool isLevelKey(const std::string& pattern, const std::string& key);
    // The store's merge rule (engine::Store::setMergeRule) for a write made
    // while the file could not be read, so on a default: it never lowers the
    // progress the file holds (best scores, star states, failure and video
    // counts), which a later launch would otherwise find lost.
    static int keepProgress(const std::string& key, int written, int stored);
    // Installs keepProgress on the shared store.
    static void useProgressMerge();

    // While a Batch lives, writes are held back (reads see them) and are
    // committed together, in one store transaction, when the outermost
    // Batch ends: a result and its counters are kept all or not at all.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

private:
    // Writes held back by the open batches, in order; empty without one.
    static std::vector<std::pair<std::string, int>>& heldWrites();
    static int& openBatches();
};

// The key names, so a typo fails to compile instead of reading a default.
namespace GameKeys {
constexpr const char* kSound = "VelmoraSound";
constexpr const char* kMusic = "VelmoraMusic";
constexpr const char* kBackgroundMusic = "VelmoraBackgroundMusic";
constexpr const char* kPauseYaZhan = "VelmoraPauseYaZhan";
constexpr const char* kMoreAdTime = "VelmoraMoreAdTime";
constexpr const char* kCurrentBigLevel = "VelmoraCurrentBigLevel";
constexpr const char* kCurrentLevel = "VelmoraCurrentLevel";
constexpr const char* kMoveTime = "VelmoraMoveTime";
constexpr const char* kOverCountVideo = "VelmoraOverCountVideo";
constexpr const char* kGifCurrentDJ = "VelmoraGifCurrentDJ";
constexpr const char* kRate = "VelmoraRate";
constexpr const char* kRateShowCount = "VelmoraRateShowCount";
// Per-level patterns for GameStore::levelKey.
constexpr const char* kXingCurrent = "VelmoraXing%03dCurrent";
constexpr const char* kScore = "VelmoraScore%03d";
constexpr const char* kBestScore = "VelmoraBestScore%03d";
constexpr const char* kScoreOverCount = "VelmoraScoreOverCount%03d";
}  // namespace GameKeys
