// The pause dialog: resume, restart, menu and the music and sound switches.
#include "dialogs/PauseLayer_Jelly.h"

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/nodefile/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "game/GameScene_Jelly.h"
#include "services/AudioSwitch.h"
#include "services/ButtonClick.h"
#include "services/GameStore.h"
#include "services/SceneRequests.h"
#include "services/Tarn_AdSDK.h"

using namespace engine;

namespace {

// Builds the pause dialog in one of two forms, chosen in init from a stored flag and kept in
// foreground_. The usual form slides in, pops its buttons in and may carry advertisements; the
// foreground form pauses the Director, so it has to appear complete without any action. init
// creates the buttons at scale 0 and onEnter brings them to full size. The resume, restart and
// menu buttons all pass through close, which wakes the engine and the game layer before the dialog
// is removed.
constexpr float kLift = 50;
// Seconds between the starts of two pop-ins; with all seven buttons the last starts at 6 * 0.08 =
// 0.48 s.
constexpr float kPopInStep = 0.08f;

void show(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// The game layer a dialog closes back to: its parent, or (opened on return
// to the foreground) the game layer beside it in the scene.
GameScene_Jelly* gameOf(Node* parent) {
    if (!parent) return nullptr;
    if (auto* game = dynamic_cast<GameScene_Jelly*>(parent)) return game;
    // The parent is not the game layer, so it is taken to be the node holding both, and the first
    // game layer among its children is used.
    for (Node* child : parent->getChildren())
        if (auto* game = dynamic_cast<GameScene_Jelly*>(child)) return game;
    return nullptr;
}

}  // namespace

PauseLayer_Jelly* PauseLayer_Jelly::create() {
    return createAutoreleased<PauseLayer_Jelly>();
}

bool PauseLayer_Jelly::init() {
    if (!DialogFrame_Jelly::init()) return false;
    foreground_ = GameStore::getInt(GameKeys::kPauseYaZhan, 0) == 1 ? 1 : 0;
    if (foreground_) {
        // The flag counts for one dialog; left at 1, the next ordinary pause would open in the
        // foreground form too.
        GameStore::setInt(GameKeys::kPauseYaZhan, 0);
        // Stops the actions as well, so each way out has to resume the Director: the failed build
        // below and close.
        Director::getInstance().pause();
    }
    popIns_ = 0;
    if (!foreground_) Tarn_AdSDK::on_ShowPauseDlgAd0();
    if (!addUI_Jelly()) {
        // Without its buttons nothing could resume the level.
        if (foreground_) Director::getInstance().resume();
        return false;
    }
    addTouch();
    return true;
}

bool PauseLayer_Jelly::addUI_Jelly() {
    visible_ = Director::getInstance().getVisibleSize();
    const float w = visible_.width, h = visible_.height;
    buttons_.clear();
    if (foreground_) {
        // The game layer has not dimmed itself for this one.
        if (Sprite* dim = addDimming(this, 0)) {
            dim->setName("DLGBK");
            // The layer itself rests kLift higher, so the picture goes down by the same amount:
            // with h = 1000 it sits at 450 in the layer and at 500 on the screen.
            dim->setPosition(w / 2, h / 2 - kLift);
        }
    }
    // Back from the background the player sees no advertisement: the plain
    // dialog, without asking for a native slot.
    Node* node = foreground_ ? loadDialogNodeAs("pauseNode.csb", false, 2, true, 50)
                             : loadDialogNode("pauseNode.csb", "pauseNodeAd.csb", 2, true, 50);
    if (!node) return false;

    Button* resume = bindButton(node, "btResume", [this](Ref* s) { jixu_Jelly(s); });
    Button* restart = bindButton(node, "btRestart", [this](Ref* s) { restart_Jelly(s); });
    Button* menu = bindButton(node, "btMenu", [this](Ref* s) { home_Jelly(s); });
    // The handler names run crosswise: the btMusic pair calls onSound, which switches the music,
    // and the btSound pair calls onMusic, which switches the effects.
    btMusicOn = bindButton(node, "btMusicOn", [this](Ref* s) { onSound(s); });
    btMusicOff = bindButton(node, "btMusicOff", [this](Ref* s) { onSound(s); });
    btSoundOn = bindButton(node, "btSoundOn", [this](Ref* s) { onMusic(s); });
    btSoundOff = bindButton(node, "btSoundOff", [this](Ref* s) { onMusic(s); });
    // All four start hidden; showAudioSwitch below then gets each pair with its current state.
    for (Node* b : {btMusicOn, btMusicOff, btSoundOn, btSoundOff}) show(b, false);
    // This order is the pop-in order, with resume last. Missing buttons are left out, so the loops
    // over buttons_ need no null check. The hidden half of each switch is included, or it would
    // still have scale 0 when a toggle shows it.
    for (Button* b : {btSoundOn, btSoundOff, btMusicOn, btMusicOff, menu, restart, resume})
        if (b) buttons_.pushBack(b);

    showAudioSwitch(AudioSwitch::Music, audioSwitchIsOn(AudioSwitch::Music), btMusicOn, btMusicOff);
    showAudioSwitch(AudioSwitch::Effects, audioSwitchIsOn(AudioSwitch::Effects), btSoundOn, btSoundOff);
    for (Button* b : buttons_) b->setScale(0);
    return true;
}

void PauseLayer_Jelly::onEnter() {
    DialogFrame_Jelly::onEnter();
    const float w = visible_.width;
    auto popIn = [this] {
        // The delay grows with the index: 0, 0.08, 0.16 s and so on.
        for (std::size_t i = 0; i < buttons_.size(); ++i) RunAction(buttons_.at(i), kPopInStep * i);
    };
    auto fullSize = [this] {
        for (Button* b : buttons_) b->setScale(1);
    };
    if (adFlag_) {
        setPosition(0, kLift);
        popIn();
        // The engine is paused: the pop-ins would not move.
        if (foreground_) fullSize();
    } else if (!foreground_) {
        setPosition(w, kLift);
        // The moves add up to -w, since the shakes of -10 and +10 cancel out, so the layer ends at
        // x = 0 after 0.36 s. The pop-ins run during the slide.
        runAction(Sequence::create(MoveBy::create(0.2f, Vec2(-w, 0)), MoveBy::create(0.04f, Vec2(-10, 0)),
                                   MoveBy::create(0.04f, Vec2(10, 0)), MoveBy::create(0.04f, Vec2(-10, 0)),
                                   MoveBy::create(0.04f, Vec2(10, 0))));
        popIn();
    } else {
        // With the Director paused neither a slide nor a pop-in would advance, so position and
        // scale get their final values at once.
        setPosition(0, kLift);
        fullSize();
    }
}

void PauseLayer_Jelly::RunShowAd1() {
    if (!foreground_) Tarn_AdSDK::on_ShowPauseDlgAd1();
}

void PauseLayer_Jelly::jixu_Jelly(Ref*) {
    close(Leave::Resume);
}

void PauseLayer_Jelly::restart_Jelly(Ref*) {
    close(Leave::Restart);
}

void PauseLayer_Jelly::home_Jelly(Ref*) {
    close(Leave::Home);
}

void PauseLayer_Jelly::close(Leave leave) {
    playButtonClick();
    Director::getInstance().resume();
    // Done while the dialog is still attached, because gameOf starts from its parent.
    if (GameScene_Jelly* game = gameOf(getParent())) game->on_TouchResume();

    // leave is captured by value because the closure may run 0.2 s later, after close has
    // returned.
    auto finish = [this, leave] {
        // Removing the dialog may drop its last other reference while its own callback is running.
        RefPtr<PauseLayer_Jelly> keep(this);
        removeTouch();
        removeFromParent();
        // Resume needs no further step: the level below simply goes on.
        if (leave == Leave::Restart) {
            playCurrentLevel();
        } else if (leave == Leave::Home) {
            showLevelSelection();
        }
    };
    if (foreground_) {
        finish();
        return;
    }
    // The touch listener stays until finish, so touches do not reach the level while the dialog
    // slides out.
    runAction(Sequence::create(MoveTo::create(0.2f, Vec2(-visible_.width, kLift)), CallFunc::create(finish)));
}

void PauseLayer_Jelly::onSound(Ref*) {
    playButtonClick();
    toggleAudioSwitch(AudioSwitch::Music, btMusicOn, btMusicOff);
}

void PauseLayer_Jelly::onMusic(Ref*) {
    playButtonClick();
    toggleAudioSwitch(AudioSwitch::Effects, btSoundOn, btSoundOff);
}
