// Text drawn from a character map: one picture of equal cells, read row by row.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/io/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

// Cell k of the picture holds character startChar + k. A "+" or "-" outside
// the map (before a "0" start) is drawn from the two cells after the one
// of "9" when the picture has them, else as a plain bar shape in the
// label's colour; any other character outside the map leaves its cell empty.
class LabelAtlas : public Node {
public:
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int cellWidth,
                              int cellHeight, int startChar);
    LabelAtlas();
    using Node::init;
    bool init(const std::string& text, const std::string& charMapFile, int cellWidth, int cellHeight,
              int startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    // How one character is drawn.
    struct CellQuad {
        Rect rect;     // node space
        Rect texRect;  // pixels of the picture; empty for a built-in shape
        bool shape = false;
    };
    const std::vector<CellQuad>& getQuads() const { return quads_; }
    // Number of whole cells in the picture.
    int getCellCount() const { return columns_ * rows_; }
    // The picture cell for a character, or -1 when none holds it.
    int cellFor(unsigned char c) const;

    void draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) override;

private:
    void layout();

    RefPtr<Texture> texture_;
    std::string text_;
    int cellWidth_ = 0, cellHeight_ = 0, startChar_ = 0;
    int columns_ = 0, rows_ = 0;
    std::vector<CellQuad> quads_;
};

}  // namespace engine
