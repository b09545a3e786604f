// The pause dialog: resume, restart, menu and the music and sound switches.
#pragma once

#include "dialogs/DialogFrame.h"
#include "engine/base/RefVector.h"
#include "engine/math/Geometry.h"

namespace engine {
class Button;
}

class PauseLayer_Jelly : public DialogFrame_Jelly {
public:
    // Null when the node file cannot be loaded; the engine is then left as it was.
    static PauseLayer_Jelly* create();
    bool init() override;

    // Builds the dialog from its node file; false when the file is missing.
    bool addUI_Jelly();
    // Places the dialog 50 units above its normal place and pops the buttons in.
    void onEnter() override;

    void jixu_Jelly(engine::Ref* sender);
    void restart_Jelly(engine::Ref* sender);
    void home_Jelly(engine::Ref* sender);
    // Background-music switch ("btMusicOn", "btMusicOff").
    void onSound(engine::Ref* sender);
    // Sound-effects switch ("btSoundOn", "btSoundOff").
    void onMusic(engine::Ref* sender);
    void RunShowAd1() override;

    // 1 when opened on return to the foreground.
    int getForegroundFlag() const { return foreground_; }
    const engine::RefVector<engine::Button>& getButtons() const { return buttons_; }

private:
    enum class Leave { Resume, Restart, Home };
    // Resumes the game and removes the dialog, then leaves the level as asked.
    void close(Leave leave);

    int foreground_ = 0;
    engine::RefVector<engine::Button> buttons_;
    engine::Button* btMusicOn = nullptr;
    engine::Button* btMusicOff = nullptr;
    engine::Button* btSoundOn = nullptr;
    engine::Button* btSoundOff = nullptr;
    engine::Size visible_;
};
