// The recording backend: every call kept as an event, plus what is heard.
#include "engine/audio/RecordingAudioBackend.h"

#include <climits>
#include <cstdio>

namespace engine {

// Turns each backend call into an event and updates the state a player would have, without playing
// anything. Calls first go through record(), and those with extra values then fill them in on the
// newest event. The event list and the state are separate, so clearing the events leaves the
// track, volumes and preloaded files as they were.
std::string AudioEvent::text() const {
    // Indexed by the value of Kind, so the names must stay in the order of the enum.
    static const char* const names[] = {
        "preloadMusic",  "playMusic",  "stopMusic",      "pauseMusic",       "resumeMusic",  "setMusicVolume",
        "preloadEffect", "playEffect", "stopAllEffects", "setEffectsVolume", "unloadEffect",
    };
    std::string line = names[static_cast<int>(kind)];
    if (!file.empty()) line += " " + file;
    if (kind == Kind::PlayMusic && loop) line += " loop";
    if (kind == Kind::SetMusicVolume || kind == Kind::SetEffectsVolume) {
        char buf[32];
        // %g drops trailing zeros and keeps six significant digits, so 1.2f prints as 1.2 and 1 as
        // 1.
        std::snprintf(buf, sizeof buf, " %g", static_cast<double>(volume));
        line += buf;
    }
    return line;
}

void RecordingAudioBackend::record(AudioEvent::Kind kind, const std::string& file) {
    AudioEvent e;
    e.kind = kind;
    e.file = file;
    events_.push_back(std::move(e));
}

void RecordingAudioBackend::preloadMusic(const std::string& file) {
    record(AudioEvent::Kind::PreloadMusic, file);
    music_.insert(file);
}

void RecordingAudioBackend::playMusic(const std::string& file, bool loop) {
    record(AudioEvent::Kind::PlayMusic, file);
    // record() has just appended this call's event, so back() is the one to complete.
    events_.back().loop = loop;
    track_ = file;
    playing_ = true;
    // A new track is heard even if the previous one was paused.
    paused_ = false;
    loop_ = loop;
}

void RecordingAudioBackend::stopMusic() {
    record(AudioEvent::Kind::StopMusic);
    track_.clear();
    playing_ = paused_ = loop_ = false;
}

void RecordingAudioBackend::pauseMusic() {
    record(AudioEvent::Kind::PauseMusic);
    // playing_ stays true during a pause, which lets musicTrack() and isMusicPaused() tell a held
    // track from a stopped one. With no track the call is recorded but changes nothing.
    if (playing_) paused_ = true;
}

void RecordingAudioBackend::resumeMusic() {
    record(AudioEvent::Kind::ResumeMusic);
    // After a stop playing_ is false, so clearing the pause does not bring the track back.
    paused_ = false;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    record(AudioEvent::Kind::SetMusicVolume);
    events_.back().volume = volume;
    musicVolume_ = volume;
}

void RecordingAudioBackend::preloadEffect(const std::string& file) {
    record(AudioEvent::Kind::PreloadEffect, file);
    effects_.insert(file);
}

int RecordingAudioBackend::playEffect(const std::string& file) {
    record(AudioEvent::Kind::PlayEffect, file);
    // Ids run from 1 and go back to 1 after INT_MAX, which avoids signed overflow and keeps 0 free
    // for an effect that cannot play.
    lastEffectId_ = lastEffectId_ == INT_MAX ? 1 : lastEffectId_ + 1;
    events_.back().id = lastEffectId_;
    return lastEffectId_;
}

void RecordingAudioBackend::stopAllEffects() {
    // Playing effects are not tracked, so the event is the only trace of this call.
    record(AudioEvent::Kind::StopAllEffects);
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    record(AudioEvent::Kind::SetEffectsVolume);
    events_.back().volume = volume;
    effectsVolume_ = volume;
}

void RecordingAudioBackend::unloadEffect(const std::string& file) {
    record(AudioEvent::Kind::UnloadEffect, file);
    effects_.erase(file);
}

std::vector<std::string> RecordingAudioBackend::eventTexts() const {
    std::vector<std::string> out;
    out.reserve(events_.size());
    for (const auto& e : events_) out.push_back(e.text());
    return out;
}

std::vector<std::string> RecordingAudioBackend::effectsPlayed() const {
    std::vector<std::string> out;
    // Read from the event list, so repeats are kept and the order is that of the calls.
    for (const auto& e : events_)
        if (e.kind == AudioEvent::Kind::PlayEffect) out.push_back(e.file);
    return out;
}

}  // namespace engine
