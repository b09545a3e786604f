// The main menu: play, rate, rank, more games, the two switches and the back key.
#include "menus/Menu_Scene.h"

#include <functional>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/nodefile/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "services/AudioSwitch.h"
#include "services/ButtonClick.h"
#include "services/GameStore.h"
#include "services/My_Class.h"
#include "services/SceneRequests.h"
#include "services/Tarn_AdSDK.h"

using namespace engine;

namespace {

// Builds the main menu from its node file and connects each button to a handler that calls the ad
// SDK, the scene requests or the audio switches. init looks buttons up by name and carries on
// without those that are missing; only a failed layer or node file stops the build. Optional parts
// are hidden first and shown again once the SDK reports them available. GameStore keeps the music
// flag and the time of the last more-games press between visits.
constexpr const char* kNodeFile = "Layer.csb";
constexpr const char* kMenuMusic = "menumusic.mp3";
constexpr const char* kRedDot = "number";
// Without the more-games button the play button takes some of its room.
constexpr float kPlayDropWithoutMore = 40;
constexpr float kIconShare = 0.65f;

void click() {
    playButtonClick();
}

// The button name below root with handler; pressed zoom -0.1 when zoom is set.
Button* bind(Node* root, const char* name, bool zoom, std::function<void(Ref*)> handler) {
    // A missing name or a node of another type both end as null. The handler is then dropped, so
    // callers must test the result before using it.
    auto* button = dynamic_cast<Button*>(findNodeInFile(root, name));
    if (!button) {
        VLOG("menu has no %s", name);
        return nullptr;
    }
    if (zoom) {
        button->setPressedActionEnabled(true);
        button->setZoomScale(-0.1f);
    }
    button->addClickEventListener(std::move(handler));
    return button;
}

void show(Node* node, bool visible) {
    // Accepts null so that init can pass on whatever bind or getChildByName returned.
    if (node) node->setVisible(visible);
}

// A squash and stretch every 2.72 s.
Action* jellyWobble() {
    // Width and height change in opposite directions, and the last step returns to 1, 1 so that
    // each round starts from the plain scale.
    return RepeatForever::create(Sequence::create(
        DelayTime::create(2.0f), ScaleTo::create(0.18f, 1.05f, 0.95f), ScaleTo::create(0.18f, 0.95f, 1.05f),
        ScaleTo::create(0.18f, 1.03f, 0.97f), ScaleTo::create(0.18f, 1, 1)));
}

std::string& lastBuildFailure() {
    // Kept outside the layer because a failed create leaves no object to ask for the reason.
    static std::string why;
    return why;
}

}  // namespace

const std::string& Menu_Scene::buildFailure() {
    return lastBuildFailure();
}

Scene* Menu_Scene::createScene() {
    Menu_Scene* layer = create();
    if (!layer) return nullptr;
    Scene* scene = Scene::create();
    scene->addChild(layer);
    return scene;
}

Menu_Scene* Menu_Scene::create() {
    return createAutoreleased<Menu_Scene>();
}

Menu_Scene::~Menu_Scene() {
    // The listener is still null when init stopped before creating it. Otherwise it must go with
    // the layer, because its callback holds this.
    if (keyListener_ && getEventDispatcher()) getEventDispatcher()->removeEventListener(keyListener_.get());
}

bool Menu_Scene::init() {
    if (!Layer::init()) return false;
    const Size visible = Director::getInstance().getVisibleSize();
    // Cleared before loading, so the reason for an earlier failure does not remain after a
    // successful build.
    lastBuildFailure().clear();
    root_ = NodeReader::createNode(kNodeFile);
    if (!root_) {
        lastBuildFailure() = std::string(kNodeFile) + " cannot be built: " + NodeReader::getLastError();
        VLOG("%s", lastBuildFailure().c_str());
        return false;
    }
    root_->setContentSize(visible);
    Layout::applyLayout(root_, visible);
    addChild(root_);

    Button* play = bind(root_, "btPlay", true, [this](Ref* s) { on_Play(s); });
    if (play) play->runAction(jellyWobble());
    bind(root_, "btRate", false, [this](Ref* s) { on_Rate(s); });
    bind(root_, "btRank", false, [this](Ref* s) { menuRankCallback(s); });
    Button* iconSlot = bind(root_, "btIconTui", true, [this](Ref* s) { on_IconTui(s); });
    // Stays hidden for good: the slot only supplies position and size for the icon shown at the
    // end of init.
    show(iconSlot, false);
    Button* more = bind(root_, "btMore", true, [this](Ref* s) { menu_MoreCallback(s); });
    Node* redDot = more ? more->getChildByName(kRedDot) : nullptr;
    show(more, false);
    show(redDot, false);

    // The names cross over: the music buttons call on_Sound, which toggles AudioSwitch::Music, and
    // the sound buttons call on_Music, which toggles AudioSwitch::Effects. Both buttons of a pair
    // share one handler.
    btMusicOn = bind(root_, "btMusicOn", true, [this](Ref* s) { on_Sound(s); });
    btMusicOff = bind(root_, "btMusicOff", true, [this](Ref* s) { on_Sound(s); });
    btSoundOn = bind(root_, "btSoundOn", true, [this](Ref* s) { on_Music(s); });
    btSoundOff = bind(root_, "btSoundOff", true, [this](Ref* s) { on_Music(s); });
    for (Node* b : {btMusicOn, btMusicOff, btSoundOn, btSoundOff}) show(b, false);
    showAudioSwitch(AudioSwitch::Music, audioSwitchIsOn(AudioSwitch::Music), btMusicOn, btMusicOff);
    showAudioSwitch(AudioSwitch::Effects, audioSwitchIsOn(AudioSwitch::Effects), btSoundOn, btSoundOff);

    // Once per launch and once after each level; later visits keep it playing.
    if (GameStore::getInt(GameKeys::kBackgroundMusic, 1) == 1) {
        Audio::instance().playMusic(kMenuMusic, true);
        GameStore::setInt(GameKeys::kBackgroundMusic, 0);
    }

    keyListener_ = EventListenerKeyboard::create();
    // The callback captures this without owning it, which is why the destructor removes the
    // listener.
    keyListener_->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener_.get(), this);

    if (Tarn_AdSDK::hasMore() == 1) {
        show(more, true);
        // The comparison is strict: after a press stored 100, the dot stays away while the time is
        // 100 and returns at 101. With nothing stored, any positive time shows it.
        if (My_Class::getLocationTime() > GameStore::getInt(GameKeys::kMoreAdTime, 0)) show(redDot, true);
    } else if (play) {
        // Moves relative to the laid-out position, so it must come after applyLayout: a button at
        // 300 ends at 260.
        play->setPositionY(play->getPositionY() - kPlayDropWithoutMore);
    }

    if (Tarn_AdSDK::hasIcon() == 1 && iconSlot) {
        // The slot's position is read as lying in root_'s space, which holds only while the slot
        // is a direct child of root_. A slot of 100 x 80 asks for an icon of 65 x 52.
        const Vec2 world = root_->convertToWorldSpace(iconSlot->getPosition());
        const Size size = iconSlot->getContentSize();
        Tarn_AdSDK::on_ShowIcon(world.x, world.y, kIconShare * size.width, kIconShare * size.height);
    }
    return true;
}

void Menu_Scene::on_Play(Ref*) {
    click();
    // The icon is shown through the SDK and is not a child of this layer, so it is hidden
    // explicitly before moving on.
    Tarn_AdSDK::on_HideIcon();
    showChapterList();
}

void Menu_Scene::on_Rate(Ref*) {
    click();
    Tarn_AdSDK::on_Rate();
}

void Menu_Scene::menuRankCallback(Ref*) {
    click();
    Tarn_AdSDK::on_Rank();
}

void Menu_Scene::menu_MoreCallback(Ref* sender) {
    click();
    // The dot goes at once on the visible button; the time stored next keeps it away when init
    // builds the menu again.
    if (auto* button = dynamic_cast<Node*>(sender)) show(button->getChildByName(kRedDot), false);
    GameStore::setInt(GameKeys::kMoreAdTime, My_Class::getLocationTime());
    Tarn_AdSDK::playMoreAd();
}

void Menu_Scene::on_IconTui(Ref*) {
    click();
}

void Menu_Scene::on_Sound(Ref*) {
    toggleAudioSwitch(AudioSwitch::Music, btMusicOn, btMusicOff);
}

void Menu_Scene::on_Music(Ref*) {
    toggleAudioSwitch(AudioSwitch::Effects, btSoundOn, btSoundOff);
}

void Menu_Scene::onKeyReleased(KeyCode key, Event*) {
    // Other keys also arrive here and must be ignored, or any key release would ask to exit.
    if (key != KeyCode::KEY_BACK) return;
    VDEBUG("EXIT");
    Tarn_AdSDK::on_Exit();
}
