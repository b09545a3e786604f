// Mapping asked volumes to what a backend can play.
#include "engine/audio/AudioBackend.h"

#include <cmath>

namespace engine {

float audibleVolume(float asked) {
    if (std::isnan(asked) || asked <= 0.0f) return 0.0f;
    return asked >= 1.0f ? 1.0f : asked;
}

}  // namespace engine
