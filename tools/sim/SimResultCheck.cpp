// The result of a play checked against what the player saw: the dialog, the stored stars, the reports.
#include "tools/sim/SimResultCheck.h"

#include <vector>

#include "dialogs/GameOver_Jelly.h"
#include "dialogs/PlayVideo_Layer.h"
#include "dialogs/WinLayer_Jelly.h"
#include "game/GameScene_Jelly.h"
#include "services/GameStore.h"
#include "tools/sim/SimDrag.h"
#include "tools/sim/SimSession.h"

namespace velmora::sim {

namespace {

// Only direct children are looked at, so a dialog nested deeper is not found. The dynamic_cast
// also accepts classes derived from T.
template <class T>
bool hasChild(const engine::Node& parent) {
    for (const engine::Node* child : parent.getChildren())
        if (dynamic_cast<const T*>(child)) return true;
    return false;
}

// Reports 1 then 0 give "[1, 0]"; an empty list gives "[]".
std::string reportsText(const std::vector<int>& reports) {
    std::string out;
    for (int r : reports) out += (out.empty() ? "" : ", ") + std::to_string(r);
    return "[" + out + "]";
}

}  // namespace

// Returns the first mismatch it meets, so the order matters: contradictions between reports, blWin
// and dialogs come first, then the won, the failed and the ongoing play are each checked on their
// own. Nothing is changed, so it can be called after any turn. Without a game layer there is
// nothing to compare and the text is empty.
std::string describeResultFaults(const SimSession& session) {
    const GameScene_Jelly* g = session.game();
    if (!g) return {};
    const std::vector<int>& reports = session.events().resultReports();
    const bool wonDialog = hasChild<WinLayer_Jelly>(*g);
    const bool failedDialog = hasChild<GameOver_Jelly>(*g);
    const bool videoDialog = hasChild<PlayVideo_Layer>(*g);
    // The default of -1 tells a missing key from a stored 0, which counts as stored.
    const int stars = GameStore::getLevelInt(GameKeys::kXingCurrent, g->CurLevel, -1);
    const int next = GameStore::getLevelInt(GameKeys::kXingCurrent, g->CurLevel + 1, -1);
    const std::string reported = " (result reports " + reportsText(reports) + ")";

    if (reports.size() > 1) return std::to_string(reports.size()) + " result reports in one play" + reported;
    if (g->blWin && failedDialog) return "the level is won (blWin) under the failed dialog" + reported;
    if (g->blWin && videoDialog) return "the level is won (blWin) under the video dialog" + reported;
    if (wonDialog && !g->blWin) return "the won dialog is open on a level not won" + reported;
    if (g->blWin) {
        // Comparing the whole list catches a missing report as well as a wrong one: both [] and
        // [0] fail here.
        if (reports != std::vector<int>{1}) return "a won play was not reported won once" + reported;
        if (stars < 0 || next < 0)
            return "a won play is not stored: stars " + std::to_string(stars) + ", next level " +
                   std::to_string(next);
        if (wonDialog && stars != g->StarCount)
            return "the won dialog is open with " + std::to_string(stars) + " stars stored for a play of " +
                   std::to_string(g->StarCount);
        return {};
    }
    // Reached only with blWin false, so a GameOverArg of 0 means a failed play here; other values
    // fall through as still going on.
    if (g->GameOverArg == 0) {
        if (!failedDialog) return "the failed play shows no failed dialog" + reported;
        if (reports != std::vector<int>{0}) return "a failed play was not reported failed once" + reported;
        if (stars >= 0) return "a failed play stored " + std::to_string(stars) + " stars";
        return {};
    }
    if (!reports.empty()) return "a result was reported for a play still going on" + reported;
    if (failedDialog) return "the failed dialog is open on a play still going on";
    // A spent budget is normal while the last chain is still clearing or input is held, so it
    // counts as a fault only on a settled board that takes input.
    if (g->MoveCount < 1 && !GameScene_Jelly::blPause && boardSettled(*g))
        return "the budget is spent (" + std::to_string(g->MoveCount) + ") but the play goes on";
    return {};
}

}  // namespace velmora::sim
