// The process-wide sound entry point the game calls; forwards to a backend.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Audio::instance().playEffect("effect-button_jelly.mp3"). Silent until a
// platform or a test installs a backend. Main thread only.
class Audio {
public:
    static Audio& instance();

    // Installs the backend every later call goes to (null installs silence).
    // Nothing carries over from the previous backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // The backend in use.
    AudioBackend& backend() { return *backend_; }

    void preloadMusic(const std::string& file) { backend_->preloadMusic(file); }
    void playMusic(const std::string& file, bool loop) { backend_->playMusic(file, loop); }
    void stopMusic() { backend_->stopMusic(); }
    void pauseMusic() { backend_->pauseMusic(); }
    void resumeMusic() { backend_->resumeMusic(); }
    bool isMusicPlaying() const { return backend_->isMusicPlaying(); }
    void setMusicVolume(float volume) { backend_->setMusicVolume(volume); }
    float musicVolume() const { return backend_->musicVolume(); }

    void preloadEffect(const std::string& file) { backend_->preloadEffect(file); }
    int playEffect(const std::string& file) { return backend_->playEffect(file); }
    void stopAllEffects() { backend_->stopAllEffects(); }
    void setEffectsVolume(float volume) { backend_->setEffectsVolume(volume); }
    float effectsVolume() const { return backend_->effectsVolume(); }
    void unloadEffect(const std::string& file) { backend_->unloadEffect(file); }

private:
    Audio();
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace engine
