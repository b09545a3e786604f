// Reading a level's configuration row: budget, colours, targets, retry bonus, star score.
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/TargeLayer_Jelly.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "game/GameScene_Jelly.h"
#include "level/LevelSource.h"
#include "services/GameStore.h"

namespace {

// Rows are trusted content, but a short row must not read past its pieces.
const std::string& pieceAt(const std::vector<std::string>& pieces, std::size_t i) {
    static const std::string empty;
    return i < pieces.size() ? pieces[i] : empty;
}

// A missing, empty or non-numeric piece reads as 0, so Load_Level can take fields by index without
// checking how many there are.
int numberAt(const std::vector<std::string>& pieces, std::size_t i) {
    return std::atoi(pieceAt(pieces, i).c_str());
}

constexpr int kMaxColours = 6;
// More failures of one level than any player makes.
constexpr int kMostFailures = 1000;

}  // namespace

std::vector<std::string> GameScene_Jelly::split(const std::string& text, const std::string& delimiter) const {
    // An empty delimiter matches everywhere without moving forward, so the loops below would not
    // end.
    if (delimiter.empty()) return {text};
    const std::size_t d = delimiter.size();
    // Counted first, so the list takes its memory once: level rows hold hundreds of pieces.
    std::size_t count = 1;
    for (std::size_t p = text.find(delimiter); p != std::string::npos; p = text.find(delimiter, p + d))
        ++count;
    std::vector<std::string> pieces;
    pieces.reserve(count);
    std::size_t start = 0;
    for (std::size_t p = text.find(delimiter); p != std::string::npos; p = text.find(delimiter, start)) {
        pieces.emplace_back(text, start, p - start);
        start = p + d;
    }
    // The tail after the last delimiter is added even when empty: "a::" split at ":" gives "a" and
    // two empty pieces, and empty text gives one empty piece.
    pieces.emplace_back(text, start);
    return pieces;
}

std::vector<std::string> GameScene_Jelly::split(const std::string& text, const std::string& open,
                                                const std::string& close) const {
    std::size_t b = text.find(open), c = text.find(close);
    // Both searches start at the beginning of text, so a close that comes before open gives an
    // empty list, which numberAt then reads as 0.
    if (b == std::string::npos || c == std::string::npos || c <= b) return {};
    return split(text.substr(b + 1, c - b - 1), ",");
}

void GameScene_Jelly::Load_Level() {
    const std::string row = LevelSource::current().configRow(CurLevel);

    int budget = numberAt(split(row, "[", "#"), 0);
    ColorCount = numberAt(split(row, "#", "|"), 0);
    if (ColorCount < 1 || ColorCount > kMaxColours) {
        // Outside 1..6 the distinct colours could never all be drawn.
        VLOG("level %d asks for %d colours", CurLevel, ColorCount);
        ColorCount = ColorCount < 1 ? 1 : kMaxColours;
    }
    LevelColors.clear();
    while (static_cast<int>(LevelColors.size()) < ColorCount) {
        int c = static_cast<int>(lrand48() % kMaxColours) + 1;
        bool seen = false;
        for (int have : LevelColors) seen = seen || have == c;
        if (!seen) LevelColors.push_back(c);
    }

    for (const std::string& target : split(row, "|", "]")) {
        std::vector<std::string> f = split(target, ":");
        int code = numberAt(f, 0), amount = numberAt(f, 1);
        if (code < 0 || code >= kTargetCodes) {
            VLOG("level %d: target code %d ignored", CurLevel, code);
            continue;
        }
        if (code == FT_ModeCount) {
            ModeCountStart = numberAt(f, 2);
            blModeCountAuto = numberAt(f, 3) != 0;
            TargetCount[code] = amount;
        } else if (code == FT_ClearMacNumber) {
            MacNumberMin = numberAt(f, 2);
            MacNumberMax = numberAt(f, 3);
            // Each entry is a widget of its own: a huge amount would build
            // thousands of them and freeze the set-up.
            if (amount > kMaxNumberEntries) {
                VLOG("level %d: %d number entries, keeping %d", CurLevel, amount, kMaxNumberEntries);
                amount = kMaxNumberEntries;
            }
            TargetCount[code] = amount;
        } else if (code == 0) {
            TargetScore = amount;
            if (lbTarge) {
                lbTarge->setVisible(true);
                lbTarge->setString(std::to_string(amount));
            }
            if (layerTarge) layerTarge->AddMuBiao(1, 1, 0, amount);
        } else {
            TargetCount[code] = amount;
        }
    }

    MoveCount = MoveTotal = budget;
    if (budget < 60) {
        if (spMove) spMove->setVisible(true);
        if (spTime) spTime->setVisible(false);
        GameStore::setInt(GameKeys::kMoveTime, 0);
    } else {
        blMoveMode = false;
        if (spMove) spMove->setVisible(false);
        if (spTime) spTime->setVisible(true);
        if (lbMove) lbMove->setScale(0.8f);
        GameStore::setInt(GameKeys::kMoveTime, 1);
    }

    // Players who keep failing a level get a little more budget.
    // A negative count, or one above kMostFailures, comes from a damaged
    // store and would make the budget huge.
    const int failures =
        GameStore::getBoundedLevelInt(GameKeys::kScoreOverCount, CurLevel, 0, 0, kMostFailures);
    if (failures > 4) {
        MoveCount += failures - 2;
        if (!blMoveMode) MoveCount += failures - 2;
        MoveTotal = MoveCount;
    }
    if (lbMove) lbMove->setString(std::to_string(MoveCount));

    StarScore = numberAt(split(row, "]"), 1);
}
