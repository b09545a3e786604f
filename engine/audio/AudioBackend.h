// What a sound system must offer the game: one music track and many effects.
#pragma once

#include <string>

namespace engine {

// Volumes are what the game asked for: 0 is silent, 1 the backend's full
// volume. The game asks for 1.2 for its effects; a backend plays anything
// above 1 at full volume (audibleVolume()) yet reports back the volume asked
// for, so the game and its tests see their own numbers. Music and effects
// volumes are separate. File names are bare asset names; a backend resolves
// them, logs a file it cannot play and carries on. Main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Loads a music file ahead of time so playing it starts at once.
    virtual void preloadMusic(const std::string& file) = 0;
    // Starts a track from its beginning, replacing the one playing.
    virtual void playMusic(const std::string& file, bool loop) = 0;
    // Stops the track; resumeMusic() does not bring it back.
    virtual void stopMusic() = 0;
    // Holds the playing track where it is; nothing when none plays.
    virtual void pauseMusic() = 0;
    // Continues a paused track; nothing when none is paused.
    virtual void resumeMusic() = 0;
    // True while a track is heard (started, not paused, not stopped).
    virtual bool isMusicPlaying() const = 0;
    // Sets the music volume (see above).
    virtual void setMusicVolume(float volume) = 0;
    // The music volume last asked for (1 before any).
    virtual float musicVolume() const = 0;

    // Loads an effect ahead of time; playing an effect not loaded loads it.
    virtual void preloadEffect(const std::string& file) = 0;
    // Plays an effect once; returns an id above 0, or 0 when it cannot play.
    virtual int playEffect(const std::string& file) = 0;
    // Stops every effect that is playing.
    virtual void stopAllEffects() = 0;
    // Sets the volume of all effects (see above).
    virtual void setEffectsVolume(float volume) = 0;
    // The effects volume last asked for (1 before any).
    virtual float effectsVolume() const = 0;
    // Frees a loaded effect; a later play loads it again.
    virtual void unloadEffect(const std::string& file) = 0;
};

// The gain a backend applies for an asked volume: within 0 to 1, and 0 for
// anything that is not a number.
float audibleVolume(float asked);

}  // namespace engine
