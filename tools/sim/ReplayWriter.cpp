// Writes a replay as it is played, one write per step, so a run that crashes leaves a usable file.
#include "tools/sim/ReplayWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define VELMORA_SANITIZER_DEATH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
// The feature test has an #if of its own because a preprocessor without __has_feature could not
// parse the call, even behind a defined() check in the same condition.
#define VELMORA_SANITIZER_DEATH 1
#endif
#endif

namespace velmora::sim {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];

// Read by the handlers: the open writer's file, and whether a drag line is
// still open (the finger down). Only one writer records at a time.
volatile int gCrashFd = -1;
// Mirrors lineOpen_ of the recording writer, because a signal handler has no object to ask.
volatile sig_atomic_t gLineOpen = 0;
// Slot i holds the action that was in place for kFatalSignals[i], so both arrays must be walked
// with the same index.
struct sigaction gPrevious[kSignalCount];

// write(2) may take fewer bytes than asked, so the loop goes on from where it stopped. An error or
// a zero return ends it, which keeps a dying process from spinning here.
void writeRaw(int fd, const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Async-signal-safe: only write(2) on a formatted number.
void noteDeath(const char* what, int number) {
    const int fd = gCrashFd;
    if (fd < 0) return;
    // A drag line has no line end until the finger lifts. Ending it first keeps the note on a line
    // of its own and the cells before it readable.
    if (gLineOpen) writeRaw(fd, "\n");
    gLineOpen = 0;
    char digits[16];
    int n = 0;
    unsigned v = static_cast<unsigned>(number < 0 ? 0 : number);
    // Digits come out lowest first, 15 as '5' then '1', and are copied backwards below. The do
    // loop gives zero its one digit.
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v && n < 15);
    char text[64] = "# ";
    std::size_t at = std::strlen(text);
    for (const char* c = what; *c && at < 40; ++c) text[at++] = *c;
    while (n > 0) text[at++] = digits[--n];
    text[at++] = '\n';
    text[at] = '\0';
    writeRaw(fd, text);
}

void onFatalSignal(int signal) {
    noteDeath("died of signal ", signal);
    // With no file set, a sanitizer report that follows the same crash finds nothing to write to,
    // so the death is noted once.
    gCrashFd = -1;
    // Hand over to whoever was there before (the sanitizer's report, or the default death).
    for (int i = 0; i < kSignalCount; ++i)
        if (kFatalSignals[i] == signal) sigaction(signal, &gPrevious[i], nullptr);
    // The signal is blocked while its own handler runs, so this one stays pending until the return
    // and then reaches the action just restored.
    raise(signal);
}

#ifdef VELMORA_SANITIZER_DEATH
void onSanitizerDeath() {
    noteDeath("stopped by a sanitizer report, exit code ", 1);
}
#endif

// The zeroed action has no flags. Calling this twice without removeHandlers between would save
// onFatalSignal itself as the previous action, which is why open() calls it only while no writer
// is recording.
void installHandlers() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) sigaction(kFatalSignals[i], &action, &gPrevious[i]);
#ifdef VELMORA_SANITIZER_DEATH
    __sanitizer_set_death_callback(onSanitizerDeath);
#endif
}

void removeHandlers() {
    for (int i = 0; i < kSignalCount; ++i) sigaction(kFatalSignals[i], &gPrevious[i], nullptr);
#ifdef VELMORA_SANITIZER_DEATH
    __sanitizer_set_death_callback(nullptr);
#endif
}

}  // namespace

// The drag line is ended while gCrashFd still names this file, so gLineOpen is cleared too. The
// handlers go before the close, so that a late signal cannot write to a closed descriptor. If
// another writer has taken over the handlers, they stay.
ReplayWriter::~ReplayWriter() {
    if (fd_ < 0) return;
    endLine();
    if (gCrashFd == fd_) {
        gCrashFd = -1;
        removeHandlers();
    }
    ::close(fd_);
}

// The new file is opened before the old one is closed, so a failure leaves the current recording
// and its path as they were.
bool ReplayWriter::open(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write the replay " + path + ": " + std::strerror(errno);
        return false;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    path_ = path;
    if (gCrashFd < 0) installHandlers();
    gCrashFd = fd_;
    return true;
}

void ReplayWriter::startPlay(int level, int64_t seed, int frameWidth, int frameHeight) {
    if (fd_ < 0) return;
    setLineOpen(false);
    // ftruncate does not move the write position. Without the seek the header would land at the
    // old offset, behind a gap of zero bytes.
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return;
    write("# velmora-sim replay: velmora-sim --replay " + path_ + "\nlevel " + std::to_string(level) +
          "\nseed " + std::to_string(seed) + "\nframe " + std::to_string(frameWidth) + "x" +
          std::to_string(frameHeight) + "\n");
}

void ReplayWriter::step(const ReplayStep& step) {
    endLine();
    write(replayLine(step) + "\n");
}

// Line breaks inside the text start a new comment line, so "a\nb" is written as "# a" and "# b"
// and no part of it can be read as a step.
void ReplayWriter::note(const std::string& text) {
    endLine();
    std::string lines = "# ";
    for (char c : text) lines += c == '\n' ? std::string("\n# ") : std::string(1, c);
    write(lines + "\n");
}

// The line is left open for fingerMoved to extend and fingerUp to end: down at 3,4, a move to 3,5
// and up give "drag 3,4 3,5". A step or note in between ends it as well.
void ReplayWriter::fingerDown(int x, int y) {
    endLine();
    write("drag " + std::to_string(x) + "," + std::to_string(y));
    setLineOpen(true);
}

void ReplayWriter::fingerMoved(int x, int y) {
    if (!lineOpen_) return;  // a move with no finger down is not part of a drag
    write(" " + std::to_string(x) + "," + std::to_string(y));
}

void ReplayWriter::fingerUp() {
    endLine();
}

void ReplayWriter::endLine() {
    if (!lineOpen_) return;
    setLineOpen(false);
    write("\n");
}

// Changes to the open state go through here to keep the member and the handlers' copy together. A
// writer that the handlers do not watch leaves the copy alone.
void ReplayWriter::setLineOpen(bool open) {
    lineOpen_ = open;
    if (gCrashFd == fd_) gLineOpen = open ? 1 : 0;
}

void ReplayWriter::write(const std::string& text) {
    if (fd_ >= 0) writeRaw(fd_, text.c_str());
}

}  // namespace velmora::sim
