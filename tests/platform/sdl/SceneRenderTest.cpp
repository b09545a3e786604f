// A small engine scene drawn off-screen: every node where it must be.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PngWriter.h"
#include "engine/io/Texture.h"
#include "engine/io/TextureCache.h"
#include "engine/label/FontCache.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/sprite/Sprite.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "platform/sdl/SdlRenderer.h"

using namespace velmora::desktop;

namespace {

// Channels are int so that is() can take signed differences. quadrants() narrows them to bytes, so
// values must stay within 0 to 255.
struct Rgb {
    int r, g, b;
};

// A square picture of four solid quadrants (rows top first).
engine::Texture* quadrants(int size, Rgb tl, Rgb tr, Rgb bl, Rgb br) {
    std::vector<uint8_t> px;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Integer halves: for size 32 the split is at 16, so pixel (20, 5) takes tr. With an
            // odd size the extra row and column go to the bottom and right quadrants.
            Rgb c = y < size / 2 ? (x < size / 2 ? tl : tr) : (x < size / 2 ? bl : br);
            px.insert(px.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
        }
    return engine::Texture::createWithPixels(size, size, px, "quadrants");
}

class SceneRender : public ::testing::Test {
protected:
    // The Director is shared by the whole process, so it is reset on both sides of a test;
    // otherwise a view or scene left by one test would carry into the next.
    void SetUp() override { engine::Director::reset(); }
    void TearDown() override { engine::Director::reset(); }

    // Sets up a view of frame pixels with the game's fit rule, runs scene for
    // one frame and returns the picture.
    std::vector<uint8_t> render(engine::Size frame) {
        // useView() and runWithScene() must have run before this: the view is dereferenced below
        // and the Director supplies what is drawn.
        auto& d = engine::Director::getInstance();
        std::string error;
        auto canvas = OffscreenCanvas::create(int(frame.width), int(frame.height), error);
        EXPECT_TRUE(canvas) << error;
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed canvas is
        // reported and an empty picture returned. Callers must check for empty before they index
        // into it.
        if (!canvas) return {};
        d.mainLoop(1.0f / 60);
        engine::RenderQueue queue;
        d.drawScene(queue);
        SdlRenderer renderer(canvas->renderer());
        // The mapping comes from the same view that atDesign() converts with, so drawing and
        // probing agree on where a design point lies.
        renderer.setMapping(PixelMapping::forView(*d.getView(), frame.width, frame.height));
        renderer.beginFrame();
        renderer.render(queue);
        // Kept for atDesign(), which needs the row length to find a pixel. Until render() has run
        // it is 0 and the row would drop out of the index.
        width = int(frame.width);
        return canvas->pixels();
    }
    void useView(engine::Size frame) {
        auto& d = engine::Director::getInstance();
        d.setView(engine::View::create("Velmora", frame));
        // The design size is worked out from the frame and set on the view the Director already
        // holds. A 480x800 frame gives a scale of 1.
        engine::Size design = engine::fitDesignSize(frame);
        d.getView()->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::SHOW_ALL);
    }
    // The colour at a design point, given the view's scale.
    Rgb atDesign(const std::vector<uint8_t>& px, float x, float y) const {
        // Truncating the frame point gives the column and row directly, with 4 bytes to a pixel.
        // The point must lie inside the frame, since it goes straight into the index. Alpha is
        // left out of the result.
        engine::Vec2 f = engine::Director::getInstance().getView()->convertToFrame({x, y});
        const uint8_t* p = &px[(std::size_t(f.y) * width + std::size_t(f.x)) * 4];
        return {p[0], p[1], p[2]};
    }
    int width = 0;
};

::testing::AssertionResult is(Rgb got, Rgb want, int tol = 4) {
    // Each channel is compared on its own. The default tolerance of 4 absorbs rounding in scaling
    // and blending, yet is far too small to confuse the test colours.
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    // Carries both colours, so that a failing EXPECT_TRUE shows what was drawn and not just
    // "false".
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

// Each channel is at 0 or 255, which keeps the colours far apart for is() and for the threshold of
// 200 in letter().
const Rgb kBlue{0, 0, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255}, kYellow{255, 255, 0};

}  // namespace

TEST_F(SceneRender, TransformedSpriteAndTranslucentLayerLandWhereTheyShould) {
    // 720x1280 has another aspect than 480:800: design 480x853.33 at 1.5x.
    const engine::Size frames[] = {{480, 800}, {720, 1280}};
    // The probes below are in design units, so the same numbers must hold at both frame sizes;
    // only the mapping to pixels changes.
    for (engine::Size frame : frames) {
        SCOPED_TRACE(::testing::Message() << frame.width << "x" << frame.height);
        engine::Director::reset();
        useView(frame);
        auto* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create({0, 0, 255, 255}));

        auto* parent = engine::Node::create();
        parent->setPosition(100, 100);
        // The parent's scale also multiplies the child's offset and size: the sprite's corner
        // lands at 100 + 2 * 10 = 120 on both axes, and one sprite unit becomes 2 * 1.5 = 3 design
        // units.
        parent->setScale(2);
        scene->addChild(parent);
        auto* sprite = engine::Sprite::createWithTexture(quadrants(32, kRed, kGreen, kWhite, kYellow));
        // Anchored at its corner, the sprite turns about (120, 120). A clockwise quarter turn then
        // makes it cover x 120 to 216 and y 24 to 120.
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(10, 10);
        sprite->setRotation(90);  // clockwise
        sprite->setScale(1.5f);
        parent->addChild(sprite);

        auto* veil = engine::LayerColor::create({255, 255, 255, 128}, 100, 100);
        // The veil covers 300 to 400 on both axes, so 350 is its middle, while 290 and 410 lie 10
        // units outside it.
        veil->setPosition(300, 300);
        scene->addChild(veil);
        engine::Director::getInstance().runWithScene(scene);

        auto px = render(frame);
        ASSERT_FALSE(px.empty());
        // World point = (120 + 3y, 120 - 3x) for sprite point (x, y): the top
        // edge of the picture turns to the right-hand side.
        EXPECT_TRUE(is(atDesign(px, 192, 96), kRed));
        // Worked back through the formula: y = (192 - 120) / 3 = 24 and x = (120 - 48) / 3 = 24,
        // the upper right quarter of the 32-unit picture.
        EXPECT_TRUE(is(atDesign(px, 192, 48), kGreen));
        EXPECT_TRUE(is(atDesign(px, 144, 96), kWhite));
        EXPECT_TRUE(is(atDesign(px, 144, 48), kYellow));
        EXPECT_TRUE(is(atDesign(px, 110, 60), kBlue));   // left of the turned sprite
        EXPECT_TRUE(is(atDesign(px, 192, 130), kBlue));  // above it
        // Half-transparent white over blue.
        EXPECT_TRUE(is(atDesign(px, 350, 350), {128, 128, 255}));
        EXPECT_TRUE(is(atDesign(px, 290, 350), kBlue));
        EXPECT_TRUE(is(atDesign(px, 350, 410), kBlue));
    }
}

TEST_F(SceneRender, EveryQuarterTurnAndMirrorShowsThePictureTheRightWayRound) {
    // Screen quadrants (top-left, top-right, bottom-left, bottom-right) of a
    // picture red|green over white|yellow turned clockwise, mirrored first.
    struct Case {
        float rotation;
        bool flipX;
        const char* layout;
    };
    // Example: red|green over white|yellow turned 90 degrees clockwise brings the left column to
    // the top, white first, giving "WR" over "YG". Mirrored first it is green|red over
    // yellow|white, and the same turn gives "YG" over "WR".
    const Case cases[] = {
        {0, false, "RGWY"}, {90, false, "WRYG"}, {180, false, "YWGR"}, {270, false, "GYRW"},
        {0, true, "GRYW"},  {90, true, "YGWR"},  {180, true, "WYRG"},  {270, true, "RWGY"},
    };
    auto letter = [](Rgb c) {
        // The order matters: white would also pass the tests for yellow and red, and yellow the
        // one for red, so the stricter tests come first.
        if (c.r > 200 && c.g > 200 && c.b > 200) return 'W';
        if (c.r > 200 && c.g > 200) return 'Y';
        if (c.r > 200) return 'R';
        if (c.g > 200) return 'G';
        return '?';
    };
    for (const auto& c : cases) {
        engine::Director::reset();
        useView({480, 800});
        auto* scene = engine::Scene::create();
        auto* sprite = engine::Sprite::createWithTexture(quadrants(32, kRed, kGreen, kWhite, kYellow));
        // The sprite is 64 units wide and centred here, so it spans 208 to 272 by 368 to 432.
        // Turning about the centre leaves the quadrant middles at 224 and 256 by 384 and 416.
        sprite->setPosition(240, 400);
        sprite->setScale(2);
        sprite->setRotation(c.rotation);
        sprite->setFlippedX(c.flipX);
        scene->addChild(sprite);
        engine::Director::getInstance().runWithScene(scene);
        auto px = render({480, 800});
        ASSERT_FALSE(px.empty());
        // Read in the order of the layout strings. Design y grows upwards, so 416 is the upper
        // row.
        std::string got = {letter(atDesign(px, 224, 416)), letter(atDesign(px, 256, 416)),
                           letter(atDesign(px, 224, 384)), letter(atDesign(px, 256, 384))};
        EXPECT_EQ(got, c.layout) << "rotation " << c.rotation << (c.flipX ? " mirrored" : "");
    }
}

TEST_F(SceneRender, BitmapFontLabelDrawsItsGlyphsInItsColour) {
    // A one-glyph font made here: "I" is a white 4x8 bar, advancing 8.
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("velmora-font-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the label loads it.
    std::ofstream(dir / "bars.fnt")
        << "info face=\"Bars\" size=8 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 "
           "padding=0,0,0,0 spacing=0,0\n"
           "common lineHeight=10 base=8 scaleW=8 scaleH=8 pages=1 packed=0\n"
           "page id=0 file=\"bars.png\"\n"
           "chars count=1\n"
           "char id=73 x=0 y=0 width=4 height=8 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n";
    // The page starts fully transparent and only its left four columns become opaque white. White
    // takes on the label's colour unchanged when multiplied by it.
    std::vector<uint8_t> page(8 * 8 * 4, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            for (int k = 0; k < 4; ++k) page[(y * 8 + x) * 4 + k] = 255;
    ASSERT_TRUE(engine::writePngFile((dir / "bars.png").string(), 8, 8, page));
    engine::FileUtils::reset();
    engine::FileUtils::instance().setAssetRoot(dir.string());

    useView({720, 1280});
    auto* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create({0, 0, 255, 255}));
    auto* label = engine::Label::createWithBMFont("bars.fnt", "III");
    ASSERT_TRUE(label && label->hasFont());
    label->setPosition(240, 400);
    label->setScale(4);
    label->setColor({255, 0, 0});
    scene->addChild(label);
    engine::Director::getInstance().runWithScene(scene);
    auto px = render({720, 1280});
    ASSERT_FALSE(px.empty());

    // Without this check a label with no glyphs would skip the loop and pass.
    ASSERT_EQ(label->getGlyphs().size(), 3u);
    for (const auto& g : label->getGlyphs()) {
        engine::Vec2 inside = label->convertToWorldSpace({g.rect.midX(), g.rect.midY()});
        // A glyph is 4 wide and advances 8, so 2 past its right edge is the middle of the gap. At
        // label scale 4 and view scale 1.5 that is 12 pixels from the edge.
        engine::Vec2 gap = label->convertToWorldSpace({g.rect.maxX() + 2, g.rect.midY()});
        EXPECT_TRUE(is(atDesign(px, inside.x, inside.y), kRed)) << "glyph at " << g.rect.minX();
        EXPECT_TRUE(is(atDesign(px, gap.x, gap.y), kBlue)) << "gap after " << g.rect.minX();
    }
    // The scene goes first, then the caches that served it, so that later tests do not find this
    // font or its page under the same names. The directory is removed last.
    engine::Director::reset();
    engine::FontCache::reset();
    engine::TextureCache::reset();
    engine::FileUtils::reset();
    fs::remove_all(dir);
}
