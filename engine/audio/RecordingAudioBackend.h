// A backend that plays nothing and records every call, for tests.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// One call made on the backend.
struct AudioEvent {
    enum class Kind {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume,
        PreloadEffect,
        PlayEffect,
        StopAllEffects,
        SetEffectsVolume,
        UnloadEffect,
    };
    Kind kind;
    std::string file;   // empty for calls without a file
    bool loop = false;  // PlayMusic only
    float volume = 0;   // the volume asked for, Set*Volume only
    int id = 0;         // the id handed out, PlayEffect only

    // One readable line: "playMusic menumusic.mp3 loop", "playEffect
    // select01_jelly.mp3", "setEffectsVolume 1.2", "stopAllEffects".
    std::string text() const;
};

// Keeps the state a real backend would have (track, paused, volumes,
// loaded effects) so tests can ask what is heard now.
class RecordingAudioBackend : public AudioBackend {
public:
    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return playing_ && !paused_; }
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& file) override;
    int playEffect(const std::string& file) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }
    void unloadEffect(const std::string& file) override;

    // Every call so far, in order.
    const std::vector<AudioEvent>& events() const { return events_; }
    // The same as readable lines.
    std::vector<std::string> eventTexts() const;
    // The files of every effect played so far, in order.
    std::vector<std::string> effectsPlayed() const;
    // The track being heard; empty when none is (stopped, paused or never started).
    std::string musicPlaying() const { return isMusicPlaying() ? track_ : std::string(); }
    // The current track, also while paused; empty after a stop.
    const std::string& musicTrack() const { return track_; }
    // Whether the current track was started looping.
    bool isMusicLooping() const { return playing_ && loop_; }
    // True while the current track is paused.
    bool isMusicPaused() const { return playing_ && paused_; }
    bool isMusicPreloaded(const std::string& file) const { return music_.count(file) > 0; }
    bool isEffectPreloaded(const std::string& file) const { return effects_.count(file) > 0; }
    // Forgets the calls recorded so far (effectsPlayed() too); the state stays.
    void clearEvents() { events_.clear(); }

private:
    void record(AudioEvent::Kind kind, const std::string& file = std::string());

    std::vector<AudioEvent> events_;
    std::set<std::string> music_;
    std::set<std::string> effects_;
    std::string track_;
    bool playing_ = false;
    bool paused_ = false;
    bool loop_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    int lastEffectId_ = 0;
};

}  // namespace engine
