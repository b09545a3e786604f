// One play of a level by the bot, through the real touch handlers, to its result.
#include "tools/sim/SimPlay.h"

#include "dialogs/DialogFrame.h"
#include "game/GameScene_Jelly.h"
#include "services/GameStore.h"
#include "services/RecordingBridgeBackend.h"
#include "services/Tarn_AdSDK.h"
#include "tools/sim/SimDialogs.h"
#include "tools/sim/SimHelp.h"
#include "tools/sim/SimSession.h"

namespace velmora::sim {

namespace {

// Game time a board may take to settle, and to wait while play is held
// (a banner sliding in, a dialog opening) before the play counts as stuck.
constexpr double kSettleSeconds = 60.0;
constexpr double kHeldSeconds = 10.0;
// A failed dialog opened after four board checks in a row found no chain.
constexpr int kNoMatchChecks = 4;

std::string topDialogClass() {
    std::vector<DialogFrame_Jelly*> dialogs = openDialogs();
    return dialogs.empty() ? std::string() : classNameOf(*dialogs.back());
}

// Answers a dialog that asks the player something; true when one was answered.
bool answerDialog(SimSession& session, const PlayConfig& config) {
    if (closeHelpPictures(session) > 0) return true;
    const std::string top = topDialogClass();
    std::string error;
    if (top == "PlayVideo_Layer") {
        if (!config.takeVideo) return pressDialogButton(session, "btClose", error);
        if (!pressDialogButton(session, "btPlayVideo", error)) return false;
        // The Java side reports the video watched.
        Tarn_AdSDK::videoOK();
        session.step(1);
        return true;
    }
    if (top == "GifLayer") return pressDialogButton(session, "btClose", error);
    return false;
}

// Runs frames while play is held and no result has come, at most kHeldSeconds.
void waitWhileHeld(SimSession& session, const PlayConfig& config) {
    const int limit = static_cast<int>(kHeldSeconds / config.frameSeconds + 0.5);
    for (int n = 0; n < limit && GameScene_Jelly::blPause; ++n) {
        if (detectResult(session, false) != PlayEnd::None || answerDialog(session, config)) return;
        session.stepBy(config.frameSeconds);
    }
}

}  // namespace

const char* playEndName(PlayEnd end) {
    switch (end) {
        case PlayEnd::None:
            return "";
        case PlayEnd::Won:
            return "won";
        case PlayEnd::Failed:
            return "failed";
        case PlayEnd::NoMatch:
            return "no-match";
        case PlayEnd::Stuck:
            return "stuck";
    }
    return "";
}

PlayEnd detectResult(SimSession& session, bool stuck) {
    if (stuck) return PlayEnd::Stuck;
    const GameScene_Jelly* game = session.game();
    if (!game) return PlayEnd::Stuck;
    for (const DialogFrame_Jelly* dialog : openDialogs()) {
        const std::string name = classNameOf(*dialog);
        if (name == "WinLayer_Jelly") return PlayEnd::Won;
        if (name == "GameOver_Jelly")
            return game->NoLinkCount >= kNoMatchChecks ? PlayEnd::NoMatch : PlayEnd::Failed;
    }
    return PlayEnd::None;
}

int drawChain(SimSession& session, const DragCells& chain) {
    Finger finger(session, false);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (i == 0)
            finger.down(chain[i].first, chain[i].second);
        else
            finger.move(chain[i].first, chain[i].second);
    }
    const GameScene_Jelly* game = session.game();
    const int props = game ? static_cast<int>(game->vecNewDaoJu.size()) : 0;
    finger.up();
    return props;
}

void offerVideoAtFirstFailure() {
    if (auto* recorder = dynamic_cast<RecordingBridgeBackend*>(&Tarn_AdSDK::backend()))
        recorder->setAnswer("hasVideo", 1);
    // The offer comes on every third failure.
    GameStore::setInt(GameKeys::kOverCountVideo, 2);
}

PlayRecord playToResult(SimSession& session, const PlayConfig& config, std::mt19937& rng) {
    PlayRecord record;
    record.policy = config.policy;
    PlayEnd end = PlayEnd::None;
    int idle = 0;
    std::vector<DragCells> chains;
    for (;;) {
        const bool settled = settle(session, kSettleSeconds, config.frameSeconds);
        GameScene_Jelly* game = session.game();
        if (answerDialog(session, config)) continue;
        end = detectResult(session, !settled || record.turns >= config.maxTurns);
        if (end != PlayEnd::None) break;
        if (GameScene_Jelly::blPause) {
            // Stuck only when the hold never ends in a result.
            if (++idle > 3) {
                end = PlayEnd::Stuck;
                break;
            }
            waitWhileHeld(session, config);
            continue;
        }
        legalChains(*game, config.limits, chains);
        if (chains.empty()) {
            // A board in play with no chain: the game reshuffles, or it is stuck.
            if (++idle > 3) {
                end = PlayEnd::Stuck;
                break;
            }
            session.stepBy(config.frameSeconds);
            continue;
        }
        idle = 0;
        record.propsFired += drawChain(session, chains[chooseChain(config.policy, *game, chains, rng)]);
        ++record.turns;
    }
    record.end = end;
    if (const GameScene_Jelly* game = session.game()) {
        record.stars = game->StarCount;
        record.score = game->Score;
        record.reshuffles = game->ReshuffleCount;
        // A won play counts the budget it had left when it was won.
        record.left = game->MovesLeftAtWin >= 0 ? game->MovesLeftAtWin : game->MoveCount;
    }
    return record;
}

}  // namespace velmora::sim
