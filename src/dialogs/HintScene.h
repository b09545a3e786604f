// The help picture dialog: one tutorial picture over the game, closed by its next button.
#pragma once

#include <string>

#include "dialogs/DialogFrame.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

class HintScene : public DialogFrame_Jelly {
public:
    // A dialog showing picture; the game layer adds it to itself at z-order 100.
    static HintScene* create(const std::string& picture);
    using DialogFrame_Jelly::init;
    bool init(const std::string& picture);

    // The next button: hands the tutorial back to the game layer and closes.
    void menuContinueCallback(engine::Ref* sender);

    // Name of the next button inside the dialog's menu node.
    static constexpr const char* kNextButton = "next";

    engine::Sprite* getPicture() const { return picture_; }
    engine::Button* getNextButton() const { return next_; }
    const std::string& getPictureFile() const { return pictureFile_; }

private:
    engine::Sprite* picture_ = nullptr;
    engine::Button* next_ = nullptr;
    std::string pictureFile_;
};
