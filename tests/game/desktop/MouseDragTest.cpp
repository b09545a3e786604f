// The desktop's mouse is the finger: a drag with the left button links a chain on the board.
#include <SDL.h>

#include "platform/sdl/InputTranslator.h"
#include "platform/sdl/PixelMapping.h"
#include "tests/game/game/BoardLinkSupport.h"

using namespace engine;
using velmora::desktop::InputTranslator;
using velmora::desktop::PixelMapping;

namespace {

class MouseDrag : public BoardTest {
protected:
    // A window of 600 x 800 pixels showing the 480 x 800 frame with bars.
    void SetUp() override {
        BoardTest::SetUp();
        startBoard();
        mapping_ = PixelMapping::forView(*Director::getInstance().getView(), 600, 800);
        input_.setDispatcher(touches());
        input_.setMapping(mapping_);
    }
    SDL_Event mouse(Uint32 type, int x, int y) const {
        const Vec2 px = mapping_.toPixels(screenAt(x, y));
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(px.x);
            e.motion.y = static_cast<Sint32>(px.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(px.x);
            e.button.y = static_cast<Sint32>(px.y);
        }
        return e;
    }

    PixelMapping mapping_;
    InputTranslator input_;
};

TEST_F(MouseDrag, ALeftButtonDragLinksAChainAndReleaseEndsIt) {
    for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {3, 3}, {4, 3}}) paint(x, y, FT_Fruit6);
    EXPECT_TRUE(input_.handle(mouse(SDL_MOUSEBUTTONDOWN, 2, 2)));
    EXPECT_TRUE(input_.handle(mouse(SDL_MOUSEMOTION, 3, 3)));
    EXPECT_TRUE(input_.handle(mouse(SDL_MOUSEMOTION, 4, 3)));
    EXPECT_EQ(chainCells(), (std::vector<std::pair<int, int>>{{2, 2}, {3, 3}, {4, 3}}));
    EXPECT_EQ(audio_->effectsPlayed(),
              (std::vector<std::string>{"select01_jelly.mp3", "select01_jelly.mp3", "select02_jelly.mp3"}));
    // The release reaches the game: the hit list of the turn is emptied.
    g_->vecDJHitFruits.pushBack(g_->ModeMap[7][7]);
    EXPECT_TRUE(input_.handle(mouse(SDL_MOUSEBUTTONUP, 4, 3)));
    EXPECT_TRUE(g_->vecDJHitFruits.empty());
    EXPECT_FALSE(input_.isTouching());
}

}  // namespace
