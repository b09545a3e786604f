// Particle emission, motion, life, determinism and clean-up.
#include <gtest/gtest.h>

#include <vector>

#include "../sprite/UiTestSupport.h"
#include "engine/base/Log.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {
namespace {

// Shared starting point for several tests. Position, speed, angle, life, size, colour and end
// rotation have a spread, so two runs agree only when they draw the same random numbers in the
// same order. No duration is set here; tests that need an end add one.
ParticleConfig burst() {
    ParticleConfig c;
    c.maxParticles = 50;
    c.emissionRate = 20;
    c.lifespan = 1;
    c.lifespanVar = 0.5f;
    c.angle = 90;
    c.angleVar = 45;
    c.speed = 100;
    c.speedVar = 20;
    c.gravityY = -50;
    c.sourcePositionVarX = 10;
    c.startSize = 8;
    c.startSizeVar = 2;
    c.startColor = {1, 0.5f, 0, 1};
    c.startColorVar = {0, 0.2f, 0, 0};
    c.finishColor = {0, 0, 1, 0};
    c.rotationEnd = 90;
    c.rotationEndVar = 30;
    c.textureFile = "spark.png";
    return c;
}

// Calls update directly instead of going through the director, so an emitter can be stepped
// without a scene.
void run(ParticleSystem* p, int frames) {
    for (int i = 0; i < frames; ++i) p->update(1.0f / 60);
}

class ParticleTest : public testing::Test {
protected:
    // Written before each test, because burst() names this picture as its texture.
    void SetUp() override { assets_.picture("spark.png", 8, 8); }
    uitest::Assets assets_;
};

TEST_F(ParticleTest, SameSeedSameParticlesOtherSeedOthers) {
    // Compares floats exactly, since a replay must match to the last bit. The counts are compared
    // first, so the index stays in range for both lists.
    auto sameAs = [](const ParticleSystem* a, const ParticleSystem* b) {
        if (a->getParticleCount() != b->getParticleCount()) return false;
        for (std::size_t i = 0; i < a->getParticleCount(); ++i) {
            const auto &x = a->getParticles()[i], &y = b->getParticles()[i];
            if (x.pos != y.pos || x.size != y.size || x.timeToLive != y.timeToLive ||
                x.rotation != y.rotation)
                return false;
        }
        return true;
    };
    ParticleSystem* a = ParticleSystem::createWithConfig(burst());
    ParticleSystem* b = ParticleSystem::createWithConfig(burst());
    ParticleSystem* c = ParticleSystem::createWithConfig(burst());
    // Set before the first update, so the whole run of c draws from this seed while a and b share
    // the default one.
    c->setSeed(7);
    run(a, 90);
    run(b, 90);
    run(c, 90);
    // Two empty systems would also compare equal, so make sure there is something to compare.
    ASSERT_GT(a->getParticleCount(), 10u);
    EXPECT_TRUE(sameAs(a, b));
    EXPECT_FALSE(sameAs(a, c));
    // Re-seeding and resetting replays the same run.
    a->setSeed(7);
    // The particles left from the first 90 frames must go too, as c started its run empty.
    a->resetSystem();
    run(a, 90);
    EXPECT_TRUE(sameAs(a, c));
}

TEST_F(ParticleTest, EmitsAtItsRateUpToTheMaximumAndParticlesDieOfAge) {
    ParticleConfig c;
    c.maxParticles = 5;
    c.emissionRate = 10;
    c.lifespan = 2;
    ParticleSystem* p = ParticleSystem::createWithConfig(c);
    run(p, 30);                            // half a second at 10 a second
    EXPECT_EQ(p->getParticleCount(), 4u);  // the fifth is due exactly at 0.5 s
    // One more second would bring ten more births. Only 1.5 s have passed and a life is 2 s, so
    // none has died and the maximum alone holds the count at 5.
    run(p, 60);
    EXPECT_EQ(p->getParticleCount(), 5u);  // capped
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    // 120 frames make up the 2 s life; one more covers rounding, so even the youngest particle is
    // gone.
    run(p, 121);
    EXPECT_EQ(p->getParticleCount(), 0u);
}

// Every particle of an effect without a lifespan is born dead; at a high
// rate each frame tried millions of them, at a huge one it never ended.
TEST_F(ParticleTest, AnEffectWhoseParticlesAreBornDeadStillEndsItsFrame) {
    // There is no lifespan key in this plist. At this rate about 667,667 births fall due in a
    // frame of 1/60 s.
    assets_.write("dead.plist", R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>
      <key>emitterType</key><integer>0</integer><key>maxParticles</key><integer>40</integer>
      <key>emissionRate</key><real>40060000</real></dict></plist>)");
    ParticleSystem* dead = ParticleSystem::create("dead.plist");
    ASSERT_NE(dead, nullptr);
    run(dead, 3);
    EXPECT_EQ(dead->getParticleCount(), 0u);

    ParticleConfig c = burst();
    // Both must be zero, as a spread alone could still give some particles a life.
    c.lifespan = c.lifespanVar = 0;
    // The gap between births is 1e-30 s. Taking that from a float of about 0.0167 leaves it
    // unchanged, so a loop that counts births off one by one makes no headway.
    c.emissionRate = 1e30f;
    run(ParticleSystem::createWithConfig(c), 3);
    // A living effect at that rate still fills its pool at once.
    c.lifespan = 1;
    ParticleSystem* live = ParticleSystem::createWithConfig(c);
    run(live, 1);
    EXPECT_EQ(live->getParticleCount(), 50u);
}

TEST_F(ParticleTest, MotionSizeColourAndRotationOverLife) {
    ParticleConfig c;
    c.maxParticles = 1;
    // A birth falls due every 0.001 s, so the first short update makes the particle. The pool of
    // one is then full, and the test follows that same particle.
    c.emissionRate = 1000;
    c.lifespan = 1;
    c.speed = 60;
    c.angle = 0;  // to the right
    c.gravityY = -120;
    c.startSize = 10;
    c.finishSize = 30;
    c.startColor = {1, 1, 1, 1};
    c.finishColor = {0, 0, 0, 0};
    c.rotationStart = 0;
    c.rotationEnd = 180;
    ParticleSystem* p = ParticleSystem::createWithConfig(c);
    p->update(0.01f);  // born
    ASSERT_EQ(p->getParticleCount(), 1u);
    run(p, 30);
    const auto& q = p->getParticles()[0];
    // Half of the 1 s life. That gives size 20, alpha 0.5, rotation 90 and y near -15; x counts
    // the 0.01 s birth step as well, 60 * 0.51 = 30.6.
    float t = 30.0f / 60;
    EXPECT_NEAR(q.pos.x, 60 * (t + 0.01f), 0.5f);
    EXPECT_NEAR(q.pos.y, -0.5f * 120 * t * t, 1.5f);  // stepped, so only close to the exact curve
    EXPECT_NEAR(q.size, 10 + 20 * t, 0.3f);
    EXPECT_NEAR(q.color[3], 1 - t, 0.02f);
    EXPECT_NEAR(q.rotation, 180 * t, 2);
}

TEST_F(ParticleTest, FreeParticlesStayWhereTheyWereBornAndDrawWithOpacity) {
    Scene* scene = uitest::runScene();
    ParticleConfig c;
    c.maxParticles = 1;
    c.emissionRate = 1000;
    // Long enough that the particle outlives the test and is not replaced by one born at the new
    // position.
    c.lifespan = 10;
    c.startSize = 4;
    c.startColor = {1, 1, 1, 1};
    c.finishColor = {1, 1, 1, 1};
    c.textureFile = "spark.png";
    ParticleSystem* p = ParticleSystem::createWithConfig(c);
    p->setPosition(100, 100);
    scene->addChild(p);
    uitest::director().stepFrames(1);
    ASSERT_EQ(p->getParticleCount(), 1u);
    p->setPosition(300, 100);
    p->setOpacity(128);
    RenderQueue q;
    scene->visit(q, AffineTransform::identity(), 255);
    ASSERT_EQ(q.batches().size(), 1u);
    const auto& v = q.batches()[0].vertices;
    ASSERT_EQ(v.size(), 6u);
    // The quad of size 4 reaches 2 to each side of its centre at (100, 100), so its corners lie at
    // 98 and 102 although the emitter now stands at x 300.
    EXPECT_NEAR(v[0].position.x, 98, 1e-3);  // left where it was emitted
    EXPECT_NEAR(v[2].position.y, 102, 1e-3);
    EXPECT_EQ(v[0].color.a, 128);
    EXPECT_EQ(q.batches()[0].texture, p->getTexture());

    // No frame is stepped after this, so the same particle is drawn again, now relative to the
    // emitter: 300 - 2 = 298.
    p->setPositionType(ParticleSystem::PositionType::RELATIVE);
    RenderQueue q2;
    scene->visit(q2, AffineTransform::identity(), 255);
    EXPECT_NEAR(q2.batches()[0].vertices[0].position.x, 298, 1e-3);
}

TEST_F(ParticleTest, FiniteEffectRemovesItselfWhenDone) {
    Scene* scene = uitest::runScene();
    ParticleConfig c = burst();
    // Emission lasts 15 frames and a life another 15. After 20 frames the last particles still
    // live; after 40 the effect is over.
    c.duration = 0.25f;
    c.lifespan = 0.25f;
    c.lifespanVar = 0;
    ParticleSystem* p = ParticleSystem::createWithConfig(c);
    // Keeps the emitter alive once the scene lets go of it, so its parent can still be read at the
    // end.
    RefPtr<ParticleSystem> watch(p);
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    uitest::director().stepFrames(20);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParent(), scene);  // still fading out
    uitest::director().stepFrames(20);
    EXPECT_EQ(p->getParent(), nullptr);
}

// Undrawn emitters skip the motion but not the lives: frame by frame the
// same number of particles with the same times to live as drawn ones, and
// the effect leaves its parent on the same frame, with the end size drawn
// or kept (one draw fewer).
TEST_F(ParticleTest, UndrawnParticlesLiveAndEndAsDrawnOnes) {
    struct Case {
        const char* what;
        float finishSize;
    };
    const Case cases[] = {{"end size drawn", 30}, {"start size kept", -1}};
    for (const Case& k : cases) {
        ParticleConfig c = burst();
        c.finishSize = k.finishSize;
        c.finishSizeVar = 4;
        c.duration = 1.5f;
        // Off the running scene: each is stepped here by hand.
        RefPtr<Node> parent(Node::create());
        // These references outlast the removal from the parent, which the loop below watches for.
        std::vector<RefPtr<ParticleSystem>> emitters;
        for (bool drawn : {true, false}) {
            // The switch is static and so shared by both emitters; it has to be set anew before
            // each creation and each update.
            ParticleSystem::setDrawn(drawn);
            ParticleSystem* p = ParticleSystem::createWithConfig(c);
            p->setAutoRemoveOnFinish(true);
            parent->addChild(p);
            emitters.emplace_back(p);
        }
        ParticleSystem::setDrawn(true);
        const ParticleSystem &drawn = *emitters[0], &undrawn = *emitters[1];
        int frame = 0;
        // Ends when the drawn emitter leaves its parent. The limit of 400 frames stops the test if
        // that never happens.
        for (; frame < 400 && drawn.getParent(); ++frame) {
            ParticleSystem::setDrawn(true);
            emitters[0]->update(1.0f / 60);
            ParticleSystem::setDrawn(false);
            emitters[1]->update(1.0f / 60);
            // Restored before the checks, because a failed ASSERT returns at once and would leave
            // the switch off for later tests.
            ParticleSystem::setDrawn(true);
            ASSERT_EQ(undrawn.getParticleCount(), drawn.getParticleCount()) << k.what << " frame " << frame;
            for (std::size_t i = 0; i < drawn.getParticleCount(); ++i)
                ASSERT_EQ(undrawn.getParticles()[i].timeToLive, drawn.getParticles()[i].timeToLive)
                    << k.what << " frame " << frame << " particle " << i;
            ASSERT_EQ(undrawn.getParent(), drawn.getParent()) << k.what << " frame " << frame;
        }
        // Shows that the loop compared more than a second of life, and the next check that it
        // ended by removal and not at the limit.
        EXPECT_GT(frame, 60) << k.what;
        EXPECT_EQ(drawn.getParent(), nullptr) << k.what;
    }
}

TEST_F(ParticleTest, LoadsFromAPlistAndAsANodeFileChild) {
    assets_.write("fx.plist", R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>
      <key>maxParticles</key><integer>12</integer><key>particleLifespan</key><real>0.5</real>
      <key>speed</key><real>40</real><key>startParticleSize</key><real>6</real>
      <key>sourcePositionx</key><real>20</real><key>sourcePositiony</key><real>30</real>
      <key>textureFileName</key><string>spark.png</string><key>emitterType</key><integer>0</integer>
      </dict></plist>)");
    ParticleSystem* p = ParticleSystem::create("fx.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getConfig().maxParticles, 12);
    // The plist gives no rate, so it is derived: 12 / 0.5 = 24.
    EXPECT_FLOAT_EQ(p->getConfig().emissionRate, 24);  // the pool over one lifespan
    EXPECT_EQ(p->getPosition(), Vec2(20, 30));
    EXPECT_FALSE(p->getTexture()->isPlaceholder());
    // The missing file is expected to fail, so its message is kept out of the test output.
    setLogEnabled(false);
    EXPECT_EQ(ParticleSystem::create("none.plist"), nullptr);
    setLogEnabled(true);

    assets_.write("withfx.csb", R"({"format":"velmora-node","version":1,"root":{"type":"Node","children":[
        {"type":"Particle","name":"p","file":"fx.plist","position":[5,5]}]}})");
    Node* root = NodeReader::createNode("withfx.csb");
    ASSERT_NE(root, nullptr) << NodeReader::getLastError();
    auto* child = dynamic_cast<ParticleSystem*>(root->getChildByName("p"));
    ASSERT_NE(child, nullptr);
    // The position in the node file wins over the (20, 30) that the plist gives.
    EXPECT_EQ(child->getPosition(), Vec2(5, 5));
}

}  // namespace
}  // namespace engine
