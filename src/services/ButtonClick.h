// The one sound every button of the game makes when pressed.
#pragma once

#include "engine/audio/Audio.h"

constexpr const char* kButtonClickSound = "effect-button_jelly.mp3";

inline void playButtonClick() {
    engine::Audio::instance().playEffect(kButtonClickSound);
}
