// velmora-sim's Java side: --bridge none|simulated and the --bridge-answers file.
#include "tools/sim/SimBridge.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "engine/io/FileUtils.h"
#include "tools/sim/SimOptions.h"

namespace velmora::sim {

namespace {

constexpr const char* kQueries[] = {"hasVideo", "hasGif", "hasNative", "hasIcon", "hasMore"};
constexpr int kFirstKind = 1, kLastKind = 4;  // loading, pause, won, failed
// A few dozen short lines make a full answers file; this leaves ample room.
constexpr long long kMostAnswerBytes = 64 * 1024;

// errno is cleared first because strtol sets it on overflow but never resets it. Text such as
// "12x" fails because end stops at the x, and the range test matters where long is wider than int.
// out is written only on success.
bool wholeNumber(const std::string& text, int& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < -2147483647L - 1 || v > 2147483647L) return false;
    out = static_cast<int>(v);
    return true;
}

bool isQuery(const std::string& word) {
    for (const char* q : kQueries)
        if (word == q) return true;
    return false;
}

// One line's words into out; the reason when they make no answer.
std::string parseLine(const std::vector<std::string>& words, BridgeAnswersFile& out) {
    const std::string& name = words[0];
    if (name == "videoOK") {
        double s = 0;
        if (words.size() == 2 && words[1] == "never") {
            // The flag tells "never" apart from a file with no videoOK line: both leave
            // videoSeconds empty, but only "never" makes applyTo clear the delay already in the
            // settings.
            out.videoGiven = true;
            out.videoSeconds.reset();
            return "";
        }
        if (words.size() == 3 && words[1] == "after" && parseSimSeconds(words[2], s)) {
            out.videoGiven = true;
            out.videoSeconds = s;
            return "";
        }
        return "videoOK wants 'after SECONDS' (0 to 3600) or 'never'";
    }
    if (!isQuery(name))
        return "unknown query '" + name + "' (hasVideo, hasGif, hasNative, hasIcon, hasMore or videoOK)";
    BridgeAnswersFile::Answer answer;
    answer.query = name;
    // "hasNative 2 1" stores arg 2 and value 1, while "hasNative 1" has two words, passes both
    // branches and leaves arg empty.
    if (name == "hasNative" && words.size() == 3) {
        int kind = 0;
        if (!wholeNumber(words[1], kind) || kind < kFirstKind || kind > kLastKind)
            return "hasNative's placement kind is 1 to 4, not '" + words[1] + "'";
        answer.arg = kind;
    } else if (words.size() != 2) {
        return name == "hasNative" ? "hasNative wants a value, or a placement kind and a value"
                                   : name + " wants one value";
    }
    if (!wholeNumber(words.back(), answer.value))
        return "the answer must be a whole number, not '" + words.back() + "'";
    out.answers.push_back(answer);
    return "";
}

}  // namespace

void BridgeAnswersFile::applyTo(SimulatedBridgeSettings& settings) const {
    for (const Answer& a : answers) {
        if (a.arg)
            settings.answers.set(a.query, *a.arg, a.value);
        else
            settings.answers.set(a.query, a.value);
    }
    if (videoGiven) settings.videoSeconds = videoSeconds;
}

bool parseBridgeAnswers(const std::string& text, BridgeAnswersFile& out, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Splitting into words would drop the '\r' anyway; removing it here keeps it out of the
        // quoted line in the error.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        // Skipped lines still advance number, so errors give the true position in the file. A '#'
        // counts only at the start of the first word.
        if (words.empty() || words[0][0] == '#') continue;
        std::string why = parseLine(words, out);
        if (!why.empty()) {
            error = std::to_string(number) + ": bad line '" + line + "': " + why;
            return false;
        }
    }
    return true;
}

bool loadBridgeAnswers(const std::string& path, BridgeAnswersFile& out, std::string& error) {
    // Checked before reading: a FIFO would wait for a writer, a device such
    // as /dev/zero never ends, and a folder reads as nothing at all.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        error = path + ": cannot be read";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        return false;
    }
    if (st.st_size > kMostAnswerBytes) {
        error = path + ": " + std::to_string(st.st_size) + " bytes, larger than any answers file (at most " +
                std::to_string(kMostAnswerBytes) + ")";
        return false;
    }
    // The reader itself takes only a regular file, should the name change hands.
    auto bytes = engine::FileUtils::readFile(path);
    if (!bytes || bytes->size() > static_cast<std::size_t>(kMostAnswerBytes)) {
        error = path + ": cannot be read";
        return false;
    }
    const std::string text(bytes->begin(), bytes->end());
    if (!parseBridgeAnswers(text, out, error)) {
        error = path + ":" + error;
        return false;
    }
    return true;
}

std::unique_ptr<BridgeBackend> makeSimAnswerer(const std::string& bridge, const BridgeAnswersFile* file,
                                               std::shared_ptr<BridgeTimer> timer) {
    const bool simulated = bridge == "simulated";
    if (!simulated && !file) return nullptr;
    SimulatedBridgeSettings settings;
    // Any name other than "simulated" lands here. The defaults must be emptied before applyTo
    // runs, or it would wipe the file's own answers.
    if (!simulated) {
        // No Java side of its own: only what the file says is answered.
        settings.answers = BridgeAnswers();
        settings.videoSeconds.reset();
    }
    // Calls are already in the dump's events; stderr stays for the game's own lines.
    settings.log = false;
    if (file) file->applyTo(settings);
    return std::make_unique<SimulatedBridgeBackend>(std::move(settings), std::move(timer));
}

}  // namespace velmora::sim
