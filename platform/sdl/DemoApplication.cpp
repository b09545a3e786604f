// The demo scene of the desktop front end.
#include "platform/sdl/DemoApplication.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Texture.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/sprite/Sprite.h"
#include "platform/sdl/DesktopRunner.h"

namespace velmora::desktop {

// Builds the demo scene and ties it to input and to the application's life cycle. Launching needs
// the director's view to exist already: the design size is fitted to its frame first, then the
// scene is filled from back to front, with the fruit's picture computed pixel by pixel. Touches
// move the fruit inside its board, and the back key asks the run loop to end. The background and
// foreground hooks stop and resume animation and music as a pair.
engine::Texture* DemoApplication::makeFruitTexture(int size) {
    std::vector<uint8_t> px(static_cast<std::size_t>(size) * size * 4, 0);
    // At size 128 the radius is 63, one pixel short of half, which leaves room for the soft rim
    // inside the picture.
    const float r = size / 2.0f - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Adding 0.5 measures from pixel centres: at size 128 columns 63 and 64 give -0.5 and
            // 0.5, so the disc is symmetric.
            float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            // Skipped pixels keep the zeroes of the initial fill, so the corners stay transparent.
            if (d > r) continue;
            // Orange body, darker to the rim, a soft highlight top-left.
            float shade = 1.0f - 0.35f * (d / r);
            // At radius 63 the highlight is centred about 22 pixels left of and above the middle
            // and fades out about 28 pixels from there.
            float hx = dx + r * 0.35f, hy = dy + r * 0.35f;
            float gloss = std::max(0.0f, 1.0f - std::sqrt(hx * hx + hy * hy) / (r * 0.45f));
            uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
            // At the highlight's centre the red sum is about 360, so it is capped before the cast,
            // which is undefined for values a byte cannot hold.
            p[0] = static_cast<uint8_t>(std::min(255.0f, 250 * shade + 255 * gloss * 0.6f));
            p[1] = static_cast<uint8_t>(std::min(255.0f, 140 * shade + 255 * gloss * 0.6f));
            p[2] = static_cast<uint8_t>(std::min(255.0f, 40 * shade + 255 * gloss * 0.6f));
            // A one-pixel soft edge.
            p[3] = static_cast<uint8_t>(255 * std::min(1.0f, r - d + 0.5f));
        }
    return engine::Texture::createWithPixels(size, size, std::move(px), "demo-fruit");
}

bool DemoApplication::applicationDidFinishLaunching() {
    auto& director = engine::Director::getInstance();
    engine::View* view = director.getView();
    engine::Size design = engine::fitDesignSize(view->getFrameSize());
    view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::SHOW_ALL);
    director.setDisplayStats(false);
    // The window loop reads this interval once, after launching, and paces its frames by it.
    director.setAnimationInterval(1.0 / 60.0);
    // The game's folders, so the generated fonts resolve by bare name.
    for (const char* path : {"background", "levelimage", "load", "map", "number", "sound", "symbol",
                             "tmx_level", "other", "effect", "csb_ui"})
        engine::FileUtils::instance().addSearchPath(path);

    engine::Size visible = director.getVisibleSize();
    auto* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create({255, 228, 236, 255}));

    // The board: a scaled parent, so the fruit shows the full transform chain.
    auto* board = engine::LayerColor::create({200, 235, 255, 255}, 400, 400);
    board->setScale(1.1f);
    // A layer scales about its centre but is placed by its corner.
    board->setPosition((visible.width - 400) / 2, (visible.height - 400) / 2);
    scene->addChild(board);

    auto* fruit = engine::Sprite::createWithTexture(makeFruitTexture(128));
    fruit->setPosition(200, 200);
    // Together with the board's 1.1 this draws the 128-pixel picture about 127 design units wide.
    fruit->setScale(0.9f);
    fruit->runAction(engine::RepeatForever::create(engine::RotateBy::create(4.0f, 360.0f)));
    board->addChild(fruit);

    auto* band = engine::LayerColor::create({255, 255, 255, 128}, visible.width, 120);
    // At a visible height of 800 the band spans 620 to 740, and the caption's position, 680, is
    // its middle.
    band->setPosition(0, visible.height - 180);
    scene->addChild(band);
    // Without generated assets the font is missing: logged, nothing drawn.
    auto* caption =
        engine::Label::createWithBMFont("win_level.fnt", "Velmora", engine::TextHAlignment::CENTER);
    caption->setPosition(visible.width / 2, visible.height - 120);
    caption->setScale(1.5f);
    scene->addChild(caption);

    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [fruit, board](engine::Touch* t, engine::Event*) {
        // The fruit's position is in board coordinates, so the board's offset and scale must be
        // undone: a touch 110 units right of the board's centre puts the fruit 100 units right of
        // it.
        fruit->setPosition(board->convertToNodeSpace(t->getLocation()));
        return true;
    };
    touch->onTouchMoved = [fruit, board](engine::Touch* t, engine::Event*) {
        fruit->setPosition(board->convertToNodeSpace(t->getLocation()));
    };
    director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, fruit);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [](engine::KeyCode key, engine::Event*) {
        // requestQuit only raises a flag, which the window loop checks before its next round.
        if (key == engine::KeyCode::KEY_BACK) requestQuit();
    };
    director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);

    director.runWithScene(scene);
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    engine::Director::getInstance().stopAnimation();
    engine::Audio::instance().pauseMusic();
}

void DemoApplication::applicationWillEnterForeground() {
    // The window loop then restarts its time base, so the first step lasts one interval however
    // long the pause was.
    engine::Director::getInstance().startAnimation();
    engine::Audio::instance().resumeMusic();
}

}  // namespace velmora::desktop
