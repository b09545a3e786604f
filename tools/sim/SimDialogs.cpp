// Dialog and lifecycle steps of a run (button presses, the back key, background and foreground) and their
// dump fields.
#include "tools/sim/SimDialogs.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/GameApplication.h"
#include "dialogs/DialogFrame.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodefile/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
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

void collectDialogs(engine::Node* node, std::vector<DialogFrame_Jelly*>& out) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* dialog = dynamic_cast<DialogFrame_Jelly*>(child))
            out.push_back(dialog);
        else
            collectDialogs(child, out);
    }
}

// Names of the shown nodes below node, depth first; a hidden node hides its subtree.
void visibleNames(const engine::Node* node, Json& out) {
    for (const engine::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (!child->getName().empty()) out.push_back(child->getName());
        visibleNames(child, out);
    }
}

// Runs frames until dialog stands still or has left the scene; a paused
// engine moves nothing, so there is nothing to wait for.
void waitStill(SimSession& session, DialogFrame_Jelly* dialog) {
    engine::RefPtr<DialogFrame_Jelly> keep(dialog);
    const int limit = static_cast<int>(kWaitSeconds * 60 + 0.5);
    for (int n = 0; n < limit; ++n) {
        if (!dialog->getParent() || engine::Director::getInstance().isPaused() || !nodeMoving(*dialog))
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

bool pressDialogButton(SimSession& session, const std::string& name, std::string& error) {
    std::vector<DialogFrame_Jelly*> dialogs = openDialogs();
    if (dialogs.empty()) {
        error = "--press " + name + ": no dialog is open";
        return false;
    }
    engine::RefPtr<DialogFrame_Jelly> dialog(dialogs.back());
    waitStill(session, dialog.get());
    engine::Node* button = engine::findNodeInFile(dialog.get(), name);
    if (!button) {
        error = "--press " + name + ": the topmost dialog (" + className(*dialog) + ") has no " + name;
        return false;
    }
    const engine::Size size = button->getContentSize();
    const engine::Vec2 at =
        throughView(button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    engine::EventDispatcher* dispatcher = engine::Director::getInstance().getEventDispatcher();
    dispatcher->touchBegan(kFinger, at);
    dispatcher->touchEnded(kFinger, at);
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
    else
        out["scene"] = scene->getName().empty() ? className(*scene) : scene->getName();
}

}  // namespace velmora::sim
