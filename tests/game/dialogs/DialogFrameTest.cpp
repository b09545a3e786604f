// The shared dialog frame: pop-in sequence, the hook after the last pop-in, the advertisement variant.
#include "dialogs/DialogFrame.h"
#include "tests/game/game/SceneFixture.h"

namespace {
// Exercises the common dialog frame through a subclass that counts its RunShowAd1 calls. Each
// dialog is put into a new running scene, since its actions advance only as the director steps.
// One test follows three staggered pop-ins frame by frame up to the hook; the other changes the
// bridge's hasNative answer and compares the node that gets loaded.
class ProbeDialog : public DialogFrame_Jelly {
public:
    void RunShowAd1() override { ++hooks; }
    int hooks = 0;
};
}  // namespace

class DialogFrameTest : public SceneTest {
protected:
    ProbeDialog* dialog() {
        ProbeDialog* d = engine::createAutoreleased<ProbeDialog>();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(d);
        engine::Director::getInstance().runWithScene(scene);
        return d;
    }
};

TEST_F(DialogFrameTest, HookFiresOnceAfterTheLastPopIn) {
    ProbeDialog* d = dialog();
    engine::Node* buttons[3];
    const float delays[3] = {0.1f, 0.3f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        buttons[i] = engine::Node::create();
        d->addChild(buttons[i]);
        d->RunAction(buttons[i], delays[i]);
    }
    EXPECT_EQ(d->getRunningPopIns(), 3);
    step(9);  // 0.15 s: the first is growing from 0, the others wait at full size
    EXPECT_LT(buttons[0]->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(buttons[2]->getScaleX(), 1.0f);
    step(27);  // 0.6 s
    EXPECT_NE(buttons[2]->getScaleX(), 1.0f);
    // 9 + 27 + 26 = 62 frames. The pop-ins end at 0.7, 0.9 and 1.1 s, so only the last is still
    // running and the hook must wait for it.
    step(26);  // about 1.03 s: every pop-in lasts 0.6 s
    EXPECT_EQ(d->hooks, 0);
    EXPECT_EQ(d->getRunningPopIns(), 1);
    step(6);  // 1.13 s
    EXPECT_EQ(d->hooks, 1);
    EXPECT_EQ(d->getRunningPopIns(), 0);
    for (engine::Node* b : buttons) {
        EXPECT_FLOAT_EQ(b->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(b->getScaleY(), 1.0f);
    }
    step(60);
    EXPECT_EQ(d->hooks, 1);
}

TEST_F(DialogFrameTest, NativeAdvertisementLoadsTheAdvertisementNode) {
    bridge_->setAnswer("hasNative", 1);
    ProbeDialog* ad = dialog();
    engine::Node* node = ad->loadDialogNode("winNode.csb", "winNodeAd.csb", 3, false);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(ad->getAdFlag(), 1);
    engine::Node* frame = node->getChildByName("adkuang");
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(bridge_->countOf("on_ShowNativeAd"), 1);
    bool bannerHidden = false;
    // The flag starts as false, so a banner that is absent fails the test just like one left
    // visible.
    for (engine::Node* child : ad->getChildren())
        if (pictureOf(child) == "adBanner_jelly.png") bannerHidden = !child->isVisible();
    EXPECT_TRUE(bannerHidden);

    bridge_->setAnswer("hasNative", 0);
    ProbeDialog* plain = dialog();
    engine::Node* plainNode = plain->loadDialogNode("winNode.csb", "winNodeAd.csb", 3, false);
    ASSERT_NE(plainNode, nullptr);
    EXPECT_EQ(plain->getAdFlag(), 0);
    EXPECT_EQ(plainNode->getChildByName("adkuang"), nullptr);
    // The calls are not cleared between the halves, so a count still at 1 means the plain dialog
    // asked for no advertisement.
    EXPECT_EQ(bridge_->countOf("on_ShowNativeAd"), 1);
    EXPECT_FLOAT_EQ(plainNode->getPositionX(), 240);
    EXPECT_FLOAT_EQ(plainNode->getPositionY(), 400);
}
