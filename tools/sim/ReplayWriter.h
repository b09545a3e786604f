// Writes a replay as it is played, one write per step, so a run that crashes leaves a usable file.
#pragma once

#include <cstdint>
#include <string>

#include "tools/sim/SimDrag.h"
#include "tools/sim/SimReplay.h"

namespace velmora::sim {

// Records the play in progress. Each line goes straight to the file (no
// buffer), and a drag is written cell by cell as the finger moves. While a
// writer is open, a fatal signal (or a sanitizer's report) adds a line
// saying so before the process dies.
class ReplayWriter : public FingerObserver {
public:
    ReplayWriter() = default;
    ~ReplayWriter() override;
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Creates or empties the file; false with error set when it cannot.
    bool open(const std::string& path, std::string& error);
    const std::string& path() const { return path_; }

    // Empties the file and starts it with a new play's header.
    void startPlay(int level, int64_t seed, int frameWidth, int frameHeight);
    // Appends a step (before it runs, so a crash inside it is replayed too).
    void step(const ReplayStep& step);
    // Appends "# text", one comment line per line of text.
    void note(const std::string& text);

    void fingerDown(int x, int y) override;
    void fingerMoved(int x, int y) override;
    void fingerUp() override;

private:
    void write(const std::string& text);
    void endLine();
    void setLineOpen(bool open);
    int fd_ = -1;
    bool lineOpen_ = false;  // a drag line is written up to its last cell
    std::string path_;
};

}  // namespace velmora::sim
