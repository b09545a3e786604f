// Replays: one play of a level as plain text (level, seed, frame, then every step in order), read and played
// back.
#include "tools/sim/SimReplay.h"

#include <fstream>
#include <sstream>

#include "game/GameScene_Jelly.h"
#include "level/LevelRows.h"
#include "tools/sim/SimDialogs.h"
#include "tools/sim/SimHelp.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimSession.h"

namespace velmora::sim {

namespace {

// Turns a replay's text into steps, turns single steps back into text, and drives a session
// through them. readReplay hands the file's text to parseReplay, which fills a Replay; playReplay
// then starts the session with that header and passes the steps in order to runReplayStep. Text
// problems come back as false with an error, while a board that does not settle only raises the
// stuck flag and the replay goes on. That flag is never cleared here, so the caller must set it to
// false before the first step.
constexpr double kSettleSeconds = 30.0;
constexpr double kPlaySeconds = 5.0;
// Counted in frames because the loops below advance with step(1), which is 1/60 s: 300 frames make
// 5 s, and kWonFrames' 7200 make 120 s.
constexpr int kEndingFrames = 5 * 60;
constexpr int kWonFrames = 120 * 60;

}  // namespace

bool levelEnded(const GameScene_Jelly& game) {
    // A negative GameOverArg means the level has not ended by that route; a win counts even while
    // it is still negative.
    return game.GameOverArg >= 0 || game.blWin;
}

// The words must stay the ones parseReplay accepts, or a written replay can no longer be read
// back.
std::string replayLine(const ReplayStep& step) {
    switch (step.kind) {
        case ReplayStep::Kind::Play:
            return "play";
        case ReplayStep::Kind::Help:
            return "help";
        case ReplayStep::Kind::Settle:
            return "settle";
        case ReplayStep::Kind::Ending:
            return "ending";
        case ReplayStep::Kind::Won:
            return "won";
        case ReplayStep::Kind::Press:
            return "press " + step.name;
        case ReplayStep::Kind::Drag: {
            std::string line = "drag";
            for (const auto& [x, y] : step.cells) line += " " + std::to_string(x) + "," + std::to_string(y);
            return line;
        }
    }
    return {};
}

bool parseReplay(const std::string& text, Replay& replay, std::string& error) {
    // Clears an earlier parse, so a reused Replay keeps no old steps and a text without a frame
    // line gets the default 480x800. After a failure it holds what was read up to the bad line.
    replay = Replay{};
    bool levelGiven = false, seedGiven = false;
    std::istringstream lines(text);
    std::string line;
    // The count also rises for blank lines and # lines, so the number in an error is the real line
    // of the text.
    for (int number = 1; std::getline(lines, line); ++number) {
        // readReplay opens the file as binary, so a CRLF file still has its '\r' here; left on, it
        // would make "play\r" an unknown step.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto fail = [&](const std::string& why) {
            error = "replay line " + std::to_string(number) + ": " + why + " ('" + line + "')";
            return false;
        };
        const std::size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        // For "drag 1,2 2,2" the word is "drag" and the rest "1,2 2,2". Without a space the word
        // is the whole line and the rest is empty.
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (word.empty() || word[0] == '#') continue;
        const bool header = word == "level" || word == "seed" || word == "frame";
        // playReplay applies the header once, before the first step, so a later header line could
        // not take effect. Before the steps a header may repeat, and the last one wins.
        if (header && !replay.steps.empty()) return fail(word + " belongs before the first step");
        long long n = 0;
        ReplayStep step;
        if (word == "level") {
            // The bounds come first, so the cast to int cannot overflow; the row lookup then turns
            // away numbers inside them that have no level.
            if (!parseLong(rest, 1, 100000, n) || levelRowIndex(static_cast<int>(n)) < 0)
                return fail("wants a level from 1 to 352 or 451 to 483");
            replay.level = static_cast<int>(n);
            levelGiven = true;
            continue;
        } else if (word == "seed") {
            if (!parseLong(rest, 0, 1LL << 53, n)) return fail("wants a whole number of milliseconds from 0");
            replay.seed = n;
            seedGiven = true;
            continue;
        } else if (word == "frame") {
            if (!parseSize(rest, replay.frameWidth, replay.frameHeight))
                return fail("wants WIDTHxHEIGHT in pixels (1 to 8192 each)");
            continue;
        } else if (!levelGiven || !seedGiven) {
            // This test comes before the step words, so even an unknown word gets this message
            // until both level and seed are given.
            return fail("a step before the level and seed lines");
        } else if (word == "play" || word == "help" || word == "settle" || word == "ending" ||
                   word == "won") {
            if (!rest.empty()) return fail(word + " takes nothing more");
            // The condition above lets in just five words, so the last branch can only be "won".
            step.kind = word == "play"     ? ReplayStep::Kind::Play
                        : word == "help"   ? ReplayStep::Kind::Help
                        : word == "settle" ? ReplayStep::Kind::Settle
                        : word == "ending" ? ReplayStep::Kind::Ending
                                           : ReplayStep::Kind::Won;
        } else if (word == "drag") {
            std::string why;
            if (!parseDragCells(rest, step.cells, why)) return fail(why);
            step.kind = ReplayStep::Kind::Drag;
        } else if (word == "press") {
            if (rest.empty() || rest.find(' ') != std::string::npos)
                return fail("press wants one button name");
            step.kind = ReplayStep::Kind::Press;
            step.name = rest;
        } else {
            return fail("unknown step '" + word + "'");
        }
        replay.steps.push_back(std::move(step));
    }
    // An empty text ends up here, with no line to name. A header without steps is a valid replay.
    if (!levelGiven || !seedGiven) {
        error = "the replay names no level or no seed";
        return false;
    }
    return true;
}

bool readReplay(const std::string& path, Replay& replay, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the replay " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!parseReplay(text.str(), replay, error)) {
        // Puts the path before parseReplay's message, which knows only the line number.
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool runReplayStep(SimSession& session, const ReplayStep& step, bool& stuck, std::string& error) {
    switch (step.kind) {
        case ReplayStep::Kind::Play:
            // Running out of time is not reported: the frame count is dropped and the replay goes
            // on.
            session.advanceUntilPlay(kPlaySeconds);
            break;
        case ReplayStep::Kind::Help:
            closeHelpPictures(session);
            break;
        case ReplayStep::Kind::Drag:
            sendDrag(session, step.cells, false);
            break;
        case ReplayStep::Kind::Settle:
            if (!settle(session, kSettleSeconds)) stuck = true;
            break;
        case ReplayStep::Kind::Ending:
            for (int frame = 0; frame < kEndingFrames; ++frame) {
                // Looked up again for each frame, since a step may replace or remove the layer.
                // The test comes before the step, so a level that has already ended costs no
                // frame.
                const GameScene_Jelly* game = session.game();
                if (!game || levelEnded(*game)) break;
                session.step(1);
            }
            break;
        case ReplayStep::Kind::Won:
            for (int frame = 0; frame < kWonFrames; ++frame) {
                const GameScene_Jelly* game = session.game();
                if (!game || game->blWonShown) break;
                session.step(1);
            }
            break;
        case ReplayStep::Kind::Press:
            return pressDialogButton(session, step.name, error);
    }
    return true;
}

bool playReplay(SimSession& session, const Replay& replay, const SimOptions& options, bool& stuck,
                std::string& error) {
    // A copy, so the caller's options keep their own level, seed and frame.
    SimOptions setUp = options;
    setUp.level = replay.level;
    setUp.seed = replay.seed;
    setUp.frameWidth = replay.frameWidth;
    setUp.frameHeight = replay.frameHeight;
    if (!session.start(setUp, replay.level, error)) return false;
    for (const ReplayStep& step : replay.steps)
        if (!runReplayStep(session, step, stuck, error)) return false;
    // True means each step ran, not that each board settled; the caller must look at stuck as
    // well.
    return true;
}

}  // namespace velmora::sim
