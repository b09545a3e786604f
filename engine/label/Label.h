// Text drawn with a bitmap font: lines, alignment, wrapping, one quad per glyph.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/label/FontCache.h"
#include "engine/scene/Node.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };

class Label : public Node {
public:
    // A label in the font of a ".fnt" file. A font that cannot be read is
    // logged and the label shows nothing (its text is still kept).
    static Label* createWithBMFont(const std::string& fnt, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::LEFT, float maxLineWidth = 0);
    Label();
    bool initWithBMFont(const std::string& fnt, const std::string& text, TextHAlignment alignment,
                        float maxLineWidth);

    void setBMFontFilePath(const std::string& fnt);
    const std::string& getBMFontFilePath() const { return fontName_; }
    // UTF-8; "\n" starts a new line.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setAlignment(TextHAlignment alignment);
    void setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment); }
    TextHAlignment getHorizontalAlignment() const { return alignment_; }
    // Wraps lines (at spaces, else anywhere) that would be wider; 0 never wraps.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    bool hasFont() const { return font_ != nullptr; }

    struct Glyph {
        uint32_t code;
        Rect rect;     // node space
        Rect texRect;  // pixels in the page
        int page;
    };
    // Laid-out glyphs of the current text (characters the font lacks and
    // spaces have none).
    const std::vector<Glyph>& getGlyphs() const { return glyphs_; }
    std::size_t getLineCount() const { return lineCount_; }

    void draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) override;

private:
    void layout();

    std::string fontName_;
    std::shared_ptr<const LoadedFont> font_;
    std::string text_;
    TextHAlignment alignment_ = TextHAlignment::LEFT;
    float maxLineWidth_ = 0;
    std::vector<Glyph> glyphs_;
    std::size_t lineCount_ = 0;
};

// Code points of UTF-8 text; a malformed byte becomes U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text);

}  // namespace engine
