// The main menu: play, rate, rank, more games, the two switches and the back key.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Scene;
}  // namespace engine

class Menu_Scene : public engine::Layer {
public:
    // A plain scene holding a new menu layer.
    static engine::Scene* createScene();
    // The layer alone; null when "Layer.csb" cannot be loaded.
    static Menu_Scene* create();
    // Why the latest build failed ("Layer.csb cannot be built: ..."); empty
    // after one that did not fail for its node file.
    static const std::string& buildFailure();
    bool init() override;
    ~Menu_Scene() override;

    // "btPlay": on to the chapter list.
    void on_Play(engine::Ref* sender);
    // "btRate", "btRank": the rating and ranking pages.
    void on_Rate(engine::Ref* sender);
    void menuRankCallback(engine::Ref* sender);
    // "btMore": the more-games page; its red dot goes until a later hour.
    void menu_MoreCallback(engine::Ref* sender);
    // "btIconTui" only marks the icon advertisement's place.
    void on_IconTui(engine::Ref* sender);
    // Music switch ("btMusicOn", "btMusicOff"), sound-effects switch
    // ("btSoundOn", "btSoundOff"); no click sound.
    void on_Sound(engine::Ref* sender);
    void on_Music(engine::Ref* sender);
    // The back key hands the exit decision to the Java side.
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // The loaded "Layer.csb".
    engine::Node* getRoot() const { return root_; }

    engine::Button* btMusicOn = nullptr;
    engine::Button* btMusicOff = nullptr;
    engine::Button* btSoundOn = nullptr;
    engine::Button* btSoundOff = nullptr;

private:
    engine::Node* root_ = nullptr;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
};
