// Character-map labels.
#include "engine/label/LabelAtlas.h"

#include <algorithm>

#include "engine/io/TextureCache.h"
#include "engine/scene/Redraw.h"
#include "engine/scene/RenderQueue.h"
#include "engine/sprite/Quad.h"

namespace engine {

LabelAtlas::LabelAtlas() {
    anchor_ = Vec2(0.5f, 0.5f);
}

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int cellWidth,
                               int cellHeight, int startChar) {
    auto* l = new LabelAtlas();
    if (!l->init(text, charMapFile, cellWidth, cellHeight, startChar)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

// The cell sizes are checked first because they are divisors below. Any failure returns before a
// field is set, and create then deletes the label.
bool LabelAtlas::init(const std::string& text, const std::string& charMapFile, int cellWidth, int cellHeight,
                      int startChar) {
    if (cellWidth <= 0 || cellHeight <= 0 || !Node::init()) return false;
    cellWidth_ = cellWidth;
    cellHeight_ = cellHeight;
    startChar_ = startChar;
    texture_ = TextureCache::instance().addImage(charMapFile);
    // Integer division drops a partial cell at the right or bottom edge: 100 pixels with cells of
    // 32 give 3 columns. A picture smaller than one cell gives a count of 0, so no character finds
    // a cell.
    columns_ = texture_->pixelWidth() / cellWidth;
    rows_ = texture_->pixelHeight() / cellHeight;
    text_ = text;
    layout();
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    Redraw::request();
    if (text == text_) return;
    text_ = text;
    layout();
}

int LabelAtlas::cellFor(unsigned char c) const {
    int cells = getCellCount();
    int k = static_cast<int>(c) - startChar_;
    if (k >= 0 && k < cells) return k;
    // Signs that come before the digits in character order live after "9".
    if ((c == '+' || c == '-') && startChar_ <= '9') {
        // With a start of "0" the digits take cells 0 to 9, so "+" maps to cell 10 and "-" to cell
        // 11, provided the picture has that many.
        int sign = ('9' - startChar_ + 1) + (c == '-' ? 1 : 0);
        if (sign >= 0 && sign < cells) return sign;
    }
    return -1;
}

// Works byte by byte, and each byte advances x by one cell whether or not something is drawn for
// it. A character of several UTF-8 bytes therefore takes several cells.
void LabelAtlas::layout() {
    quads_.clear();
    const float w = static_cast<float>(cellWidth_), h = static_cast<float>(cellHeight_);
    float x = 0;
    for (unsigned char c : text_) {
        int cell = cellFor(c);
        if (cell >= 0) {
            CellQuad q;
            q.rect = Rect(x, 0, w, h);
            // A found cell is below columns_ * rows_, so columns_ cannot be zero here. With 10
            // columns, cell 13 is column 3 of row 1.
            q.texRect =
                Rect(static_cast<float>(cell % columns_) * w, static_cast<float>(cell / columns_) * h, w, h);
            quads_.push_back(q);
        } else if (c == '+' || c == '-') {
            // A bar a tenth of the cell high across 60 % of it; "+" adds the upright.
            float t = std::max(2.0f, h / 10), len = w * 0.6f;
            CellQuad bar;
            bar.shape = true;
            bar.rect = Rect(x + (w - len) / 2, (h - t) / 2, len, t);
            quads_.push_back(bar);
            if (c == '+') {
                // The upright is as long as the bar unless the cell is too low. In a 20x10 cell
                // the bar is 12 by 2 and the upright is cut to 6. The first bar was copied into
                // quads_, so the variable can be reused.
                float up = std::min(len, h * 0.6f);
                bar.rect = Rect(x + (w - t) / 2, (h - up) / 2, t, up);
                quads_.push_back(bar);
            }
        }
        x += w;
    }
    // Empty text has no height either, so the label takes no room.
    setContentSize(Size(x, text_.empty() ? 0 : h));
}

// Built-in signs are drawn without a texture, so they show as plain rectangles in the label's
// colour.
void LabelAtlas::draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) {
    Color4B color = vertexColor(getDisplayedColor(), displayedOpacity);
    for (const CellQuad& q : quads_) {
        if (q.shape)
            emitQuad(queue, nullptr, world, q.rect, QuadUv(), color);
        else
            emitQuad(queue, texture_.get(), world, q.rect, quadUvForRect(texture_.get(), q.texRect, false),
                     color);
    }
}

}  // namespace engine
