// Particle effects: the supported keys, derived values and refusals.
#include <gtest/gtest.h>

#include "IoTestUtil.h"
#include "engine/io/ParticleConfig.h"

namespace {

// Runs parseParticleConfig on one effect file from the test data folder and on short effects
// written inline, then compares single fields or the error text. The inline effects are wrapped by
// effect, so a case names only the keys it is about. A result is tested before its fields are
// read. VELMORA_TEST_DATA has to be a string literal, as it is joined to the next one by the
// compiler.
const std::string kData = VELMORA_TEST_DATA "/io/";

// The numbers mirror spark.plist, so the file and this test have to change together.
TEST(ParticleConfigTest, ReadsAGravityEmitter) {
    std::string error;
    auto c = engine::parseParticleConfig(iotest::readText(kData + "spark.plist"), &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(40, c->maxParticles);
    EXPECT_FLOAT_EQ(0.5f, c->duration);
    EXPECT_FLOAT_EQ(0.8f, c->lifespan);
    EXPECT_FLOAT_EQ(0.2f, c->lifespanVar);
    EXPECT_FLOAT_EQ(90, c->angle);
    EXPECT_FLOAT_EQ(20, c->angleVar);
    EXPECT_FLOAT_EQ(150, c->speed);
    EXPECT_FLOAT_EQ(30, c->speedVar);
    EXPECT_FLOAT_EQ(-300, c->gravityY);
    EXPECT_FLOAT_EQ(12, c->sourcePositionVarX);
    EXPECT_FLOAT_EQ(6, c->sourcePositionVarY);  // written as a string
    EXPECT_FLOAT_EQ(16, c->startSize);
    EXPECT_FLOAT_EQ(4, c->finishSize);
    EXPECT_FLOAT_EQ(1, c->startColor.g);  // 1.5 in the file, clamped
    EXPECT_FLOAT_EQ(0.5f, c->startColor.b);
    EXPECT_FLOAT_EQ(0.1f, c->startColorVar.a);
    EXPECT_FLOAT_EQ(0.4f, c->finishColor.g);
    EXPECT_FLOAT_EQ(0, c->finishColor.a);
    EXPECT_FLOAT_EQ(180, c->rotationEnd);
    EXPECT_EQ(engine::BlendFactor::SrcAlpha, c->blendSource);
    EXPECT_EQ(engine::BlendFactor::One, c->blendDestination);
    EXPECT_FLOAT_EQ(50, c->emissionRate);  // not in the file: 40 / 0.8
    EXPECT_EQ("spark.png", c->textureFile);
}

// The keys go in as raw XML without escaping, which lets a case pass any element as a value.
std::string effect(const std::string& keys) {
    return "<plist><dict>" + keys + "</dict></plist>";
}

// An explicit rate is kept as it is, even with no particle count or lifespan to derive one from. A
// null error pointer is accepted.
TEST(ParticleConfigTest, DefaultsAndAnExplicitRate) {
    auto c = engine::parseParticleConfig(effect("<key>emissionRate</key><real>12</real>"), nullptr);
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(12, c->emissionRate);
    EXPECT_FLOAT_EQ(-1, c->duration);
    EXPECT_FLOAT_EQ(-1, c->finishSize);
    // Without blend keys the pair is the usual one for premultiplied alpha.
    EXPECT_EQ(engine::BlendFactor::One, c->blendSource);
    EXPECT_EQ(engine::BlendFactor::OneMinusSrcAlpha, c->blendDestination);
    // No lifespan, no rate: nothing is emitted rather than dividing by zero.
    auto idle = engine::parseParticleConfig(effect("<key>maxParticles</key><integer>10</integer>"), nullptr);
    ASSERT_TRUE(idle);
    EXPECT_FLOAT_EQ(0, idle->emissionRate);
}

TEST(ParticleConfigTest, UnsupportedOrBrokenEffectsGiveAClearError) {
    // errorPart is a piece of the expected message. 1e300 fits a double but not a float. 1e20 is
    // beyond a 64-bit integer, so it has to be refused before any conversion to one, and 770.5
    // must not be cut down to 770. A boolean must not pass as the number 1.
    struct Case {
        const char* what;
        std::string xml;
        const char* errorPart;
    } cases[] = {
        {"broken plist", "<plist><dict>", "XML error"},
        {"array", "<plist><array/></plist>", "not a dict"},
        {"radius emitter", effect("<key>emitterType</key><integer>1</integer>"), "only gravity"},
        {"speed as text", effect("<key>speed</key><string>fast</string>"), "\"speed\" is not a number"},
        {"speed as bool", effect("<key>speed</key><true/>"), "\"speed\" is not a number"},
        {"huge value", effect("<key>angle</key><real>1e300</real>"), "out of range"},
        {"too many", effect("<key>maxParticles</key><integer>1000000000</integer>"), "maxParticles"},
        {"negative count", effect("<key>maxParticles</key><real>-1</real>"), "maxParticles"},
        {"negative life", effect("<key>particleLifespan</key><real>-2</real>"), "particleLifespan"},
        {"unknown blend", effect("<key>blendFuncSource</key><integer>5</integer>"), "blend factor"},
        {"huge blend", effect("<key>blendFuncSource</key><real>1e20</real>"), "blend factor"},
        {"fractional blend", effect("<key>blendFuncSource</key><real>770.5</real>"), "blend factor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so a message cannot carry over from the case before.
        std::string error;
        EXPECT_FALSE(engine::parseParticleConfig(c.xml, &error));
        EXPECT_NE(std::string::npos, error.find(c.errorPart)) << error;
    }
}

}  // namespace
