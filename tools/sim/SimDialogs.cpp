// Dialog and lifecycle steps of a run (button presses, the back key, background and foreground) and their
// dump fields.
#include "tools/sim/SimDialogs.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "app/GameApplication.h"
#include "dialogs/DialogFrame.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodefile/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tools/sim/SimDrag.h"
#include "tools/sim/SimSession.h"

namespace velmora::sim {

namespace {

constexpr int kFinger = 0;
constexpr double kWaitSeconds = 5.0;

// The class of node as written in the source ("PauseLayer_Jelly").
std::string className(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                 std::free);
    return status == 0 && plain ? plain.get() : mangled;
}

// Whether node is a dialog. The scene is walked for dialogs after every
// turn, and most of its nodes are pieces and effects: the cast, dear over a
// deep class tree, is asked once per class.
bool isDialog(const engine::Node& node) {
    static std::unordered_map<const std::type_info*, bool> byClass;
    auto [it, fresh] = byClass.try_emplace(&typeid(node), false);
    if (fresh) it->second = dynamic_cast<const DialogFrame_Jelly*>(&node) != nullptr;
    return it->second;
}

// A dialog opened over another one (the rate dialog over the won dialog) is
// listed after it.
void collectDialogs(engine::Node* node, std::vector<DialogFrame_Jelly*>& out) {
    for (engine::Node* child : node->getChildren()) {
        if (isDialog(*child)) out.push_back(dynamic_cast<DialogFrame_Jelly*>(child));
        collectDialogs(child, out);
    }
}

// Names of the shown nodes below node, depth first; a hidden node hides its
// subtree, and a dialog inside lists its own.
void visibleNames(const engine::Node* node, Json& out) {
    for (const engine::Node* child : node->getChildren()) {
        if (!child->isVisible() || isDialog(*child)) continue;
        if (!child->getName().empty()) out.push_back(child->getName());
        visibleNames(child, out);
    }
}

// A shown skeleton below node still plays towards the end of a one-shot
// animation (the gift box opening); its waiting loop does not count.
bool skeletonFinishing(const engine::Node& node) {
    for (const engine::Node* child : node.getChildren()) {
        if (!child->isVisible()) continue;
        auto* skeleton = dynamic_cast<const engine::SkeletonAnimation*>(child);
        if ((skeleton && skeleton->getState().isFinishing()) || skeletonFinishing(*child)) return true;
    }
    return false;
}

// Runs frames until dialog stands still or has left the scene; a paused
// engine moves nothing, so there is nothing to wait for.
void waitStill(SimSession& session, DialogFrame_Jelly* dialog) {
    engine::RefPtr<DialogFrame_Jelly> keep(dialog);
    const int limit = static_cast<int>(kWaitSeconds * 60 + 0.5);
    for (int n = 0; n < limit; ++n) {
        if (!dialog->getParent() || engine::Director::getInstance().isPaused() ||
            (!nodeMoving(*dialog) && !skeletonFinishing(*dialog)))
            return;
        session.step(1);
    }
}

// A design point as the platform would report it: to the frame's pixels and back.
engine::Vec2 throughView(const engine::Vec2& design) {
    const engine::View* view = engine::Director::getInstance().getView();
    return view ? view->convertToDesign(view->convertToFrame(design)) : design;
}

}  // namespace

std::vector<DialogFrame_Jelly*> openDialogs() {
    std::vector<DialogFrame_Jelly*> out;
    if (engine::Scene* scene = engine::Director::getInstance().getRunningScene()) collectDialogs(scene, out);
    return out;
}

namespace {

// The finger down and up on the centre of node, through the touch dispatch.
void touchCentre(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    const engine::Vec2 at =
        throughView(node.convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    engine::EventDispatcher* dispatcher = engine::Director::getInstance().getEventDispatcher();
    dispatcher->touchBegan(kFinger, at);
    dispatcher->touchEnded(kFinger, at);
}

// With no dialog open: the button name of the running screen, then one frame.
bool pressScreenButton(SimSession& session, const std::string& name, std::string& error) {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    engine::Node* button = scene ? engine::findNodeInFile(scene, name) : nullptr;
    if (!button) {
        error = "--press " + name + ": no dialog is open and the screen has no " + name;
        return false;
    }
    touchCentre(*button);
    session.step(1);
    return true;
}

}  // namespace

bool pressDialogButton(SimSession& session, const std::string& name, std::string& error) {
    std::vector<DialogFrame_Jelly*> dialogs = openDialogs();
    if (dialogs.empty()) return pressScreenButton(session, name, error);
    engine::RefPtr<DialogFrame_Jelly> dialog(dialogs.back());
    waitStill(session, dialog.get());
    engine::Node* button = engine::findNodeInFile(dialog.get(), name);
    if (!button) {
        error = "--press " + name + ": the topmost dialog (" + className(*dialog) + ") has no " + name;
        return false;
    }
    touchCentre(*button);
    session.step(1);
    waitStill(session, dialog.get());
    return true;
}

void releaseBackKey(SimSession& session) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance().getEventDispatcher();
    dispatcher->keyPressed(engine::KeyCode::KEY_BACK);
    dispatcher->keyReleased(engine::KeyCode::KEY_BACK);
    session.step(1);
}

void sendBackground(SimSession& session) {
    GameApplication::startNative().applicationDidEnterBackground();
    session.step(1);
}

void sendForeground(SimSession& session) {
    GameApplication::startNative().applicationWillEnterForeground();
    session.step(1);
}

std::string classNameOf(const engine::Node& node) {
    return className(node);
}

void addScreenState(Json& out) {
    Json dialogs = Json::array();
    for (const DialogFrame_Jelly* d : openDialogs()) {
        Json children = Json::array();
        visibleNames(d, children);
        dialogs.push_back(Json{{"class", className(*d)}, {"z", d->getLocalZOrder()}, {"children", children}});
    }
    out["dialogs"] = std::move(dialogs);
    const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene)
        out["scene"] = nullptr;
    else if (!scene->getName().empty())
        out["scene"] = scene->getName();
    else
        // A plain scene is named after the one screen it holds ("Menu_Scene").
        out["scene"] =
            scene->getChildrenCount() == 1 ? className(*scene->getChildren().at(0)) : className(*scene);
}

}  // namespace velmora::sim
