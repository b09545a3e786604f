// Interface kit: candy buttons with pressed faces, icons, dialog panels, ribbons and stars.
#pragma once

#include <string>

#include "tools/assetgen/art/Canvas.h"

namespace assetgen::art {

enum class Icon {
    None,
    Play,
    Pause,
    Home,
    Restart,
    Next,
    Close,
    Music,
    Sound,
    Back,
    Trophy,
    Heart,
    More,
    Video,
    Gift,
    Lock,
    Star,
    Menu
};

// Draws an icon in white with an outline, centred on (cx, cy), fitting `size`.
void drawIcon(Canvas& canvas, Icon icon, double cx, double cy, double size, Rgb outline,
              bool crossed = false);

enum class ButtonShape { Round, Pill, Square };

struct ButtonStyle {
    ButtonShape shape = ButtonShape::Pill;
    Rgb color = {0.3, 0.8, 0.4};
    Icon icon = Icon::None;
    bool crossed = false;  // a red slash over the icon (switch turned off)
    std::string label;     // text on the button, right of the icon if both are given
    double labelSize = 0;  // 0 picks a size from the height
};

inline ButtonStyle buttonStyle(ButtonShape shape, Rgb color, Icon icon, bool crossed = false,
                               std::string label = "", double labelSize = 0) {
    ButtonStyle s;
    s.shape = shape;
    s.color = color;
    s.icon = icon;
    s.crossed = crossed;
    s.label = std::move(label);
    s.labelSize = labelSize;
    return s;
}

// A glossy button filling the canvas. The pressed face sits lower, darker and without its lip, so it
// reads as pushed in; both faces have the same size so the swap does not move the button.
void drawButton(Canvas& canvas, const ButtonStyle& style, bool pressed);
// Writes the normal and the pressed face under two names.
void saveButtonPair(Output& out, const std::string& folder, const std::string& normal,
                    const std::string& pressed, int width, int height, const ButtonStyle& style);

// A dialog board: a thick candy frame around cream paper, filling the canvas (margins included).
void drawPanel(Canvas& canvas, Rgb frame, double x, double y, double w, double h, double radius);
// A ribbon banner with the text on it, filling the canvas.
void drawRibbon(Canvas& canvas, const std::string& text, Rgb color);
// A five-point jelly star; `lit` false draws the empty, greyed place.
void drawStar(Canvas& canvas, double cx, double cy, double radius, bool lit);
// A padlock.
void drawLock(Canvas& canvas, double cx, double cy, double size);

// Text style for titles and labels on candy pictures.
TextStyle titleText(double size);

}  // namespace assetgen::art
