// What every menu screen shares: a named scene holding a new layer, and its full-screen node file.
#include "menus/MenuScene.h"

#include "dialogs/DialogFrame.h"
#include "engine/base/Log.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"

using namespace engine;

Node* addScreenNode(Node* layer, const char* file, std::function<void(Ref*)> onBack) {
    Node* root = NodeReader::createNode(file);
    if (!root) {
        VLOG("menu screen: %s missing", file);
        return nullptr;
    }
    const Size visible = Director::getInstance().getVisibleSize();
    root->setContentSize(visible);
    Layout::applyLayout(root, visible);
    layer->addChild(root);
    DialogFrame_Jelly::bindButton(root, "btBack", std::move(onBack));
    return root;
}
