// What the result dialogs share: the best score of the level played and its chapter-level label.
#include "dialogs/LevelResult.h"

#include "engine/nodefile/Timeline.h"
#include "engine/ui/Text.h"
#include "services/Chapters.h"
#include "services/GameStore.h"

// Updates what a finished play leaves in the store, working from the score already saved for the
// level. The best score changes only when beaten, and the value returned is the score of this
// play.
int keepBestScore(int level) {
    const int score = GameStore::getLevelInt(GameKeys::kScore, level, 0);
    if (GameStore::getLevelInt(GameKeys::kBestScore, level, 0) < score)
        GameStore::setLevelInt(GameKeys::kBestScore, level, score);
    return score;
}

void recordWonLevel(int level) {
    keepBestScore(level);
    // A missing entry reads as -1, the locked state. Winning level 5 sets level 6 from -1 to 0;
    // stars already stored there are kept.
    if (GameStore::getLevelInt(GameKeys::kXingCurrent, level + 1, -1) == -1)
        GameStore::setLevelInt(GameKeys::kXingCurrent, level + 1, 0);
}

void showChapterLevel(engine::Node* root) {
    auto* label = dynamic_cast<engine::Text*>(engine::findNodeInFile(root, "lbLevel"));
    if (!label) return;
    label->setString(chapterLevelText(storedCurrentLevel()));
}
