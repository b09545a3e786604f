// A headless world with a menu screen running: the launch's view and search paths, a stored progress, a
// finger.
#pragma once

#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodefile/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "services/GameStore.h"
#include "tests/game/GameTestSupport.h"

class MenuTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        useFrame(engine::Size(480, 800));
        engine::FileUtils::instance().setSearchPaths({});
        for (const std::string& path : GameApplication::searchPaths())
            engine::FileUtils::instance().addSearchPath(path);
    }

    // A phone frame of these pixels, with the launch's design resolution.
    static void useFrame(engine::Size frame) {
        auto& director = engine::Director::getInstance();
        director.setView(engine::View::create("Velmora", frame));
        engine::Size design = engine::fitDesignSize(frame);
        director.getView()->setDesignResolutionSize(design.width, design.height,
                                                    engine::ResolutionPolicy::SHOW_ALL);
    }

    // A fresh world for the next case of a table.
    void restart() {
        TearDown();
        log_.clear();
        SetUp();
    }

    // Runs scene as the first scene and returns it.
    engine::Scene* open(engine::Scene* scene) {
        if (!scene) return nullptr;
        engine::Director::getInstance().runWithScene(scene);
        step();
        return engine::Director::getInstance().getRunningScene();
    }

    // The layer of type T in the running scene, or null.
    template <typename T>
    T* layer() const {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* l = dynamic_cast<T*>(child)) return l;
        return nullptr;
    }

    std::string sceneName() const {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        return scene ? scene->getName() : "";
    }

    // Star states by absolute level.
    static void storeStars(const std::vector<std::pair<int, int>>& stars) {
        for (auto [level, value] : stars) GameStore::setLevelInt(GameKeys::kXingCurrent, level, value);
    }

    engine::EventDispatcher& touches() const { return *engine::Director::getInstance().getEventDispatcher(); }

    // A finger down at from, moved to each point in turn (a frame after
    // each), lifted at the last; the frame after the lift runs too.
    void drag(engine::Vec2 from, const std::vector<engine::Vec2>& path) {
        touches().touchBegan(0, from);
        step();
        engine::Vec2 at = from;
        for (engine::Vec2 p : path) {
            touches().touchMoved(0, p);
            at = p;
            step();
        }
        touches().touchEnded(0, at);
        step();
    }
    void tap(engine::Vec2 at) { drag(at, {}); }

    void releaseBack() {
        touches().keyReleased(engine::KeyCode::KEY_BACK);
        step();
    }

    // The centre of node on the screen.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }

    // Leaves screen by its back key or by a tap on its "btBack", then runs
    // the frame that switches scenes.
    void goBack(engine::Node* screen, bool byKey) {
        if (byKey) {
            releaseBack();
        } else {
            engine::Node* back = engine::findNodeInFile(screen, "btBack");
            ASSERT_NE(back, nullptr);
            tap(centreOf(back));
        }
        step();
    }

    int clicks() const {
        int n = 0;
        for (const std::string& e : audio_->effectsPlayed()) n += e == "effect-button_jelly.mp3";
        return n;
    }
};
