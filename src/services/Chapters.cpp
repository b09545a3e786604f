// Which chapter holds a level, and the stored current chapter checked against it.
#include "services/Chapters.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "level/LevelRows.h"
#include "services/GameStore.h"
#include "services/Tarn_AdSDK.h"

int chapterOfLevel(int level) {
    if (level < 1) return 1;
    return std::min(kChapterCount, (level - 1) / Tarn_AdSDK::BigLevelCount + 1);
}

int chapterFirstLevel(int chapter) {
    if (chapter < 1 || chapter > kChapterCount + 1) return 0;
    if (chapter == kChapterCount + 1) return kPlayableLevelCount + 1;
    return (chapter - 1) * Tarn_AdSDK::BigLevelCount + 1;
}

int chapterSize(int chapter) {
    if (chapter < 1 || chapter > kChapterCount) return 0;
    return chapterFirstLevel(chapter + 1) - chapterFirstLevel(chapter);
}

int storedChapterOfLevel(int level) {
    const int own = chapterOfLevel(level);
    const int stored = GameStore::getInt(GameKeys::kCurrentBigLevel, 1);
    if (stored == own) return own;
    // A stray chapter would show the level as "9--477" and send the dialogs
    // to a chapter that does not exist.
    VLOG("chapter %d does not hold level %d, using chapter %d", stored, level, own);
    return own;
}

std::string chapterLevelText(int level) {
    const int chapter = storedChapterOfLevel(level);
    char text[32];
    std::snprintf(text, sizeof text, "%d-%d", chapter, level - Tarn_AdSDK::BigLevelCount * (chapter - 1));
    return text;
}

int storedCurrentLevel() {
    const int level = GameStore::getInt(GameKeys::kCurrentLevel, 0);
    if (level == 0 || levelRowIndex(level) >= 0) return level;
    VLOG("\"%s\" holds %d, which is no level; using 0", GameKeys::kCurrentLevel, level);
    return 0;
}
