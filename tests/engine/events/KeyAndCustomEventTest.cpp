// Keyboard and named custom events.
#include <gtest/gtest.h>

#include <string>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

using namespace engine;

namespace {
// Drives the dispatcher with key events and named custom events and compares the order of handler
// calls through a log string. The fixture resets the director before and after each test, then
// runs an empty scene, because a listener tied to a node is heard only while that node is running.
// Tests fetch nothing themselves: scene and dispatcher are set afresh in SetUp.
class EventTest : public testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        Director::getInstance().setView(View::create("test"));
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        dispatcher = Director::getInstance().getEventDispatcher();
    }
    void TearDown() override { Director::reset(); }
    Scene* scene = nullptr;
    EventDispatcher* dispatcher = nullptr;
};
}  // namespace

TEST_F(EventTest, BackKeyReachesTheLayersListenerWhileItRuns) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    std::string log;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode k, Event* e) {
        log += k == KeyCode::KEY_BACK ? "back " : "other ";
        EXPECT_EQ(e->getCurrentTarget(), layer);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, layer);
    dispatcher->keyReleased(KeyCode::KEY_BACK);
    dispatcher->keyPressed(KeyCode::KEY_BACK);  // no pressed handler set
    dispatcher->keyReleased(EventKeyboard::KeyCode::KEY_MENU);
    // Taking the layer out of the scene silences its listener without an explicit removal, so the
    // last key adds nothing to the log.
    layer->removeFromParent();
    dispatcher->keyReleased(KeyCode::KEY_BACK);
    EXPECT_EQ(log, "back other ");
}

TEST_F(EventTest, CustomEventsGoByNameWithUserDataAndCanBeStopped) {
    int block = 7;
    std::string log;
    // Called ahead of the stopper at priority 5, as the log "a7 stop " shows; the 7 is read
    // through the pointer to block.
    auto* a = dispatcher->addCustomEventListener("custom_event_blockclear", [&](EventCustom* e) {
        log += "a" + std::to_string(*static_cast<int*>(e->getUserData())) + " ";
    });
    auto* stopper = EventListenerCustom::create("custom_event_blockclear", [&](EventCustom* e) {
        log += "stop ";
        e->stopPropagation();
    });
    dispatcher->addEventListenerWithFixedPriority(stopper, 5);
    dispatcher->addCustomEventListener("other", [&](EventCustom*) { log += "other "; });
    auto* last =
        EventListenerCustom::create("custom_event_blockclear", [&](EventCustom*) { log += "never "; });
    // Priority 9 comes after 5, so this one is reached only when the stopper does not end the
    // event.
    dispatcher->addEventListenerWithFixedPriority(last, 9);

    dispatcher->dispatchCustomEvent("custom_event_blockclear", &block);
    EXPECT_EQ(log, "a7 stop ");
    log.clear();
    dispatcher->removeEventListener(a);
    // A disabled listener stays registered but neither logs nor stops the event, which lets it
    // through to last.
    stopper->setEnabled(false);
    dispatcher->dispatchCustomEvent("custom_event_blockclear", &block);
    EXPECT_EQ(log, "never ");
    log.clear();
    dispatcher->removeCustomEventListeners("custom_event_blockclear");
    // Sent without user data; the handler that dereferences it was removed above.
    dispatcher->dispatchCustomEvent("custom_event_blockclear");
    dispatcher->dispatchCustomEvent("other");
    EXPECT_EQ(log, "other ");
}
