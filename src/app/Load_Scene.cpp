// The loading screen: preloads pictures and sounds at start-up, or waits before a level.
#include "app/Load_Scene.h"

#include <iterator>

#include "app/GameApplication.h"
#include "app/PreloadPictures.h"
#include "app/PreloadSounds.h"
#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/io/Texture.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "services/My_Class.h"
#include "services/SceneRequests.h"
#include "services/ScrambledPictures.h"
#include "services/Tarn_AdSDK.h"

using namespace engine;

namespace {

// GameApplication's background and foreground handlers recognise this screen by comparing the
// running scene's name with their own copy of this text, so both must change together or the
// handlers stop unpausing it.
constexpr const char* kSceneName = "LOADSCENE";
constexpr const char* kUpdateKey = "update";
// Longer than one character like a sheet tag, so LoadSprite has to test for it before it tests the
// length.
constexpr const char* kLastTag = "OVER";
constexpr float kUpdateInterval = 0.2f;
constexpr int kNativeKind = 1;

Load_Scene::PictureRequest& pictureRequest() {
    static Load_Scene::PictureRequest request;
    return request;
}

void requestPicture(const std::string& name, std::function<void(Texture*)> arrived) {
    if (pictureRequest())
        pictureRequest()(name, std::move(arrived));
    else
        // The background is stored scrambled: preloaded as it is, it would
        // not decode.
        TextureCache::instance().addImageAsync(
            name, std::move(arrived),
            isScrambledPicture(name) ? TextureCache::Coding::Scrambled : TextureCache::Coding::Plain);
}

}  // namespace

Scene* Load_Scene::createScene(int mode) {
    Load_Scene* layer = create(mode);
    if (!layer) return nullptr;
    Scene* scene = Scene::create();
    scene->setName(kSceneName);
    scene->addChild(layer);
    return scene;
}

Load_Scene* Load_Scene::create(int mode) {
    return createAutoreleased<Load_Scene>(mode);
}

void Load_Scene::setPictureRequest(PictureRequest request) {
    // Read at each request, so it takes effect only for start-up screens built afterwards; the web
    // build installs its handler before launching the application.
    pictureRequest() = std::move(request);
}

// The last place is tested first, so a sheet picture moved there would be tagged "OVER" and its
// frames would not be loaded. With 10 pictures, index 9 gives "OVER", and 10 or more gives an
// empty tag without reading past the table.
std::string Load_Scene::preloadTag(std::size_t index) {
    const std::size_t count = std::size(kPreloadPictures);
    if (index + 1 == count) return kLastTag;
    // The one sheet picture: its frames are listed in the sheet of the same name.
    if (index < count && std::string(kPreloadPictures[index]) == "effect.png") return "effect";
    return "";
}

Load_Scene::~Load_Scene() {
    // The listener's callback holds a bare pointer to this layer, so it must not outlive it. The
    // pointer is still null when init failed before creating the listener.
    if (touchListener_ && getEventDispatcher())
        getEventDispatcher()->removeEventListener(touchListener_.get());
}

bool Load_Scene::init(int newMode) {
    if (!Layer::init()) return false;
    mode = newMode;
    done = false;
    visible_ = Director::getInstance().getVisibleSize();
    const float w = visible_.width, h = visible_.height;

    if (Sprite* background = Sprite::createWithTexture(My_Class::of_get_texture_decode("menuBk.jpg"))) {
        background->setPosition(w / 2, h / 2);
        addChild(background);
        My_Class::ScaleSpriteXY(background);
    }

    // Height from which the loading picture and the bar hang. Without an advertisement they sit at
    // h/2 + 10 and h/2.
    float y0 = h / 2 + 80;
    if (mode == kModeLevel && Tarn_AdSDK::hasNative(kNativeKind) == 1) {
        nativeBox_ = Sprite::create("ui_nativebk.png");
        if (nativeBox_) {
            const Size box = nativeBox_->getContentSize();
            // The half height cancels out below: the box's lower edge is at h/2 + 20 whatever its
            // size, and y0 becomes h/2 + 10. For h = 1000 and a box 200 high, y is 620, the edge
            // 520 and y0 510.
            const float y = h / 2 - 50 + box.height / 2 + 70;
            nativeBox_->setPosition(w / 2, y);
            addChild(nativeBox_);
            // The sprite only supplies the size and place handed to the advertisement call.
            nativeBox_->setVisible(false);
            Tarn_AdSDK::on_ShowNativeAd(box.width, box.height, y - box.height / 2, kNativeKind);
            y0 = y - box.height / 2 - 10;
        }
    }

    loadingPicture_ = Sprite::create("loading03_jelly.png");
    if (loadingPicture_) {
        loadingPicture_->setPosition(w / 2 + 5, y0 - 70);
        addChild(loadingPicture_, 5);
    }

    // Never shown: its run to 100 % times the end of the screen.
    progressBar_ = ProgressTimer::create(Sprite::create("loading01_jelly.png"));
    // The one picture init insists on: without the bar no action could run to call finish, and the
    // screen would never end.
    if (!progressBar_) return false;
    progressBar_->setType(ProgressTimer::Type::BAR);
    progressBar_->setMidpoint(Vec2(0, 1));
    progressBar_->setBarChangeRate(Vec2(1, 0));
    progressBar_->setPercentage(0);
    progressBar_->setPosition(w / 2, y0 - 80);
    addChild(progressBar_, 2);
    progressBar_->setVisible(false);
    if (Sprite* frame = Sprite::create("loading00_jelly.png")) {
        frame->setPosition(w / 2, y0 - 80);
        addChild(frame);
        frame->setVisible(false);
    }

    if (mode == kModeStartUp) {
        schedule([this](float dt) { update(dt); }, kUpdateInterval, kUpdateKey);
        requestPictures();
    } else {
        // A paused director would hold back the action below, which ends this screen after 0.1 +
        // 3.0 seconds. No pictures are requested in this mode, so done stays false.
        Director::getInstance().resume();
        progressBar_->runAction(Sequence::create(ProgressTo::create(0.1f, 5), ProgressTo::create(3.0f, 100),
                                                 CallFunc::create([this] { finish(); })));
    }

    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(false);
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouch(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    return true;
}

// Requests go out in table order and must be answered in that order: the last picture's tag alone
// sets done, however many others are still outstanding.
void Load_Scene::requestPictures() {
    for (std::size_t i = 0; i < std::size(kPreloadPictures); ++i) {
        // Held until its picture arrives, so a late arrival finds the layer.
        RefPtr<Load_Scene> self(this);
        std::string tag = preloadTag(i);
        requestPicture(kPreloadPictures[i],
                       [self, tag](Texture* texture) { self->LoadSprite(texture, tag); });
    }
}

void Load_Scene::LoadSprite(Texture* texture, const std::string& tag) {
    ++arrived_;
    // The cache has said why; the screen goes on, since only the last
    // arrival times it and every later screen copes with a blank picture.
    if (!texture || texture->isPlaceholder()) VLOG("loading: picture %zu arrived blank", arrived_);
    if (tag == kLastTag) {
        if (mode == kModeStartUp) preloadSounds();
        // Only read by the next update, so a picture arriving while init is still running does no
        // harm.
        done = true;
    } else if (tag.size() > 1) {
        // Runs once the sheet's picture has arrived: "effect" loads "effect.plist". Empty tags
        // need nothing more.
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(tag + ".plist");
    }
}

void Load_Scene::preloadSounds() {
    Audio& audio = Audio::instance();
    for (const char* music : kPreloadMusic) audio.preloadMusic(music);
    for (const char* effect : kPreloadEffects) audio.preloadEffect(effect);
}

void Load_Scene::update(float) {
    if (done) {
        // Without this the next tick, 0.2 s later, would start a second run before the 1.2 s one
        // ends. If the fifth tick finds done set, the bar stands at 4 and the screen ends about
        // 2.2 s after it began.
        unschedule(kUpdateKey);
        progressBar_->runAction(
            Sequence::create(ProgressTo::create(1.2f, 100), CallFunc::create([this] { finish(); })));
        return;
    }
    progressBar_->setPercentage(progressBar_->getPercentage() + 1);
}

bool Load_Scene::onTouch(Touch*, Event*) {
    Director::getInstance().resume();
    return true;
}

void Load_Scene::finish() {
    // Leaves at most once, since a second pass would start another screen over the one just
    // opened.
    if (finished_) return;
    finished_ = true;
    Tarn_AdSDK::on_HideNAtiveAd();
    if (mode == kModeStartUp) {
        showMainMenu();
        return;
    }
    // The stored level (level 1 when it names none); a level that cannot be
    // set up (its set-up has said why) sends the player back to the choice
    // instead of leaving this screen up for good.
    if (!GameApplication::openLevel(0)) showLevelSelection();
}
