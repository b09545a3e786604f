// The process-wide sound entry point.
#include "engine/audio/Audio.h"

#include "engine/audio/SilentAudioBackend.h"

namespace engine {

// Owns the one shared backend. A silent one fills in at construction and for null, so forwarded
// calls need no null check.
Audio::Audio() : backend_(std::make_unique<SilentAudioBackend>()) {}

Audio& Audio::instance() {
    static Audio audio;
    return audio;
}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

}  // namespace engine
