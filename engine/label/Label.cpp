// Bitmap-font labels: text layout and drawing.
#include "engine/label/Label.h"

#include <algorithm>

#include "engine/scene/Redraw.h"
#include "engine/scene/RenderQueue.h"
#include "engine/sprite/Quad.h"

namespace engine {

// Walks the bytes once. Each pass either takes a whole sequence or replaces one byte, so the loop
// always advances and the output never holds more entries than the text has bytes.
std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte's high bits give the number of continuation bytes: 110 means one, 1110
        // two, 11110 three. A stray continuation byte matches none of them, gets 0 and ends up as
        // malformed.
        std::size_t extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
        // Requiring i + extra < n keeps the loop below from reading past the end when the text
        // stops in the middle of a sequence.
        bool ok = extra > 0 && i + extra < n;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three extra bytes. For C3 A9 this gives 3, and the loop then makes (3 << 6) | 0x29 =
        // 0xE9.
        uint32_t cp = c & (0x3Fu >> extra);
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the bad lead byte is skipped, so a valid character right after it is still
            // decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

Label::Label() {
    anchor_ = Vec2(0.5f, 0.5f);
}

Label* Label::createWithBMFont(const std::string& fnt, const std::string& text, TextHAlignment alignment,
                               float maxLineWidth) {
    auto* l = new Label();
    if (!l->initWithBMFont(fnt, text, alignment, maxLineWidth)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

// The text, alignment and width are stored before the font is set, because setBMFontFilePath runs
// the layout and reads all three. A negative width becomes 0, which turns wrapping off.
bool Label::initWithBMFont(const std::string& fnt, const std::string& text, TextHAlignment alignment,
                           float maxLineWidth) {
    if (!Node::init()) return false;
    alignment_ = alignment;
    maxLineWidth_ = std::max(0.0f, maxLineWidth);
    text_ = text;
    setBMFontFilePath(fnt);
    return true;
}

void Label::setBMFontFilePath(const std::string& fnt) {
    Redraw::request();
    fontName_ = fnt;
    font_ = fnt.empty() ? nullptr : FontCache::get(fnt);
    layout();
}

// The redraw is requested even when the text is unchanged; only the layout is skipped then.
void Label::setString(const std::string& text) {
    Redraw::request();
    if (text == text_) return;
    text_ = text;
    layout();
}

void Label::setAlignment(TextHAlignment alignment) {
    Redraw::request();
    alignment_ = alignment;
    layout();
}

void Label::setMaxLineWidth(float width) {
    Redraw::request();
    maxLineWidth_ = std::max(0.0f, width);
    layout();
}

// Rebuilds the glyphs, line count and content size from the current text, font, alignment and
// width. Every setter that changes one of these must end up here, since draw uses the stored
// glyphs as they are.
void Label::layout() {
    glyphs_.clear();
    std::vector<uint32_t> codes = decodeUtf8(text_);
    // Without a font the lines are still counted, so "a\nb" reports 2, but there are no glyphs and
    // the size is zero.
    if (!font_) {
        lineCount_ = static_cast<std::size_t>(std::count(codes.begin(), codes.end(), uint32_t('\n'))) + 1;
        setContentSize(Size());
        return;
    }
    const BitmapFontData& f = font_->data;
    const BitmapFontChar* space = f.find(' ');
    // A character the font lacks takes the room of a space.
    const float spaceAdvance =
        space ? static_cast<float>(space->xadvance) : static_cast<float>(std::max(f.size, f.lineHeight)) / 2;
    auto advanceOf = [&](uint32_t c) {
        const BitmapFontChar* g = f.find(c);
        return g ? static_cast<float>(g->xadvance) : spaceAdvance;
    };
    // A previous code of 0 stands for the start of a line, where there is nothing to kern against.
    auto kern = [&](uint32_t prev, uint32_t c) {
        return prev ? static_cast<float>(f.kerning(prev, c)) : 0.0f;
    };

    // Lines: split at "\n", then wrapped at the width limit.
    std::vector<std::vector<uint32_t>> lines(1);
    for (uint32_t c : codes) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    if (maxLineWidth_ > 0) {
        std::vector<std::vector<uint32_t>> wrapped;
        for (const auto& para : lines) {
            std::vector<uint32_t> cur;
            float width = 0;
            for (uint32_t c : para) {
                float add = advanceOf(c) + kern(cur.empty() ? 0 : cur.back(), c);
                // A line must hold something before it can break, so one glyph wider than the
                // limit still gets a line of its own. Spaces may run over the limit: with a limit
                // of 50 and advances of 10, "hello " grows to 60, and the next letter causes the
                // break.
                if (!cur.empty() && c != ' ' && width + add > maxLineWidth_) {
                    auto sp = std::find(cur.rbegin(), cur.rend(), uint32_t(' '));
                    std::vector<uint32_t> rest;
                    if (sp != cur.rend()) {
                        // Turns the reverse iterator into a forward index. In "ab cd" the distance
                        // to rend is 3, so at is 2: "ab" stays, "cd" moves to the next line and
                        // the space is dropped.
                        std::size_t at = static_cast<std::size_t>(cur.rend() - sp) - 1;  // index of the space
                        rest.assign(cur.begin() + static_cast<std::ptrdiff_t>(at) + 1, cur.end());
                        cur.resize(at);
                    }
                    wrapped.push_back(cur);
                    cur = rest;
                    width = 0;
                    // The carried-over part is measured afresh because its first character no
                    // longer has a neighbour to kern with.
                    for (std::size_t k = 0; k < cur.size(); ++k)
                        width += advanceOf(cur[k]) + kern(k ? cur[k - 1] : 0, cur[k]);
                    // The character before c may have changed with the break, so its kerning is
                    // looked up again.
                    add = advanceOf(c) + kern(cur.empty() ? 0 : cur.back(), c);
                }
                if (cur.empty() && c == ' ' && !wrapped.empty())
                    continue;  // no space at a wrapped line's start
                cur.push_back(c);
                width += add;
            }
            // Pushed even when empty, which keeps blank lines in the text.
            wrapped.push_back(cur);
        }
        lines.swap(wrapped);
    }

    // Widths use the same advances and kerning as the placement loop below. The two must stay in
    // step, or alignment and content size would no longer match the drawn glyphs.
    std::vector<float> widths;
    float maxWidth = 0;
    for (const auto& line : lines) {
        float w = 0;
        for (std::size_t k = 0; k < line.size(); ++k)
            w += advanceOf(line[k]) + kern(k ? line[k - 1] : 0, line[k]);
        widths.push_back(w);
        maxWidth = std::max(maxWidth, w);
    }
    const float lineHeight = static_cast<float>(f.lineHeight);
    const float height = lineHeight * static_cast<float>(lines.size());
    const float align = alignment_ == TextHAlignment::LEFT     ? 0.0f
                        : alignment_ == TextHAlignment::CENTER ? 0.5f
                                                               : 1.0f;
    // The y axis points up, so the first line starts at the full height. Three lines of height 20
    // have their tops at 60, 40 and 20.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float pen = (maxWidth - widths[i]) * align;
        float top = height - lineHeight * static_cast<float>(i);
        const auto& line = lines[i];
        for (std::size_t k = 0; k < line.size(); ++k) {
            uint32_t c = line[k];
            pen += kern(k ? line[k - 1] : 0, c);
            const BitmapFontChar* g = f.find(c);
            if (!g) {
                pen += spaceAdvance;
                continue;
            }
            // A glyph without pixels gets no quad but still moves the pen.
            if (g->width > 0 && g->height > 0 && c != ' ') {
                Glyph glyph;
                glyph.code = c;
                // The font's yoffset runs down from the line top, while the rect starts at its
                // lower edge. With top 60, yoffset 4 and height 10, y is 46.
                glyph.rect = Rect(pen + static_cast<float>(g->xoffset),
                                  top - static_cast<float>(g->yoffset) - static_cast<float>(g->height),
                                  static_cast<float>(g->width), static_cast<float>(g->height));
                glyph.texRect = Rect(static_cast<float>(g->x), static_cast<float>(g->y),
                                     static_cast<float>(g->width), static_cast<float>(g->height));
                glyph.page = g->page;
                glyphs_.push_back(glyph);
            }
            pen += static_cast<float>(g->xadvance);
        }
    }
    lineCount_ = lines.size();
    setContentSize(Size(maxWidth, height));
}

// Colour and opacity are applied here and not stored in the glyphs, so changing them needs no new
// layout. A glyph whose page number is outside the font's pages is skipped.
void Label::draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) {
    if (!font_) return;
    Color4B color = vertexColor(getDisplayedColor(), displayedOpacity);
    for (const Glyph& g : glyphs_) {
        if (g.page < 0 || static_cast<std::size_t>(g.page) >= font_->pages.size()) continue;
        Texture* tex = font_->pages[static_cast<std::size_t>(g.page)].get();
        emitQuad(queue, tex, world, g.rect, quadUvForRect(tex, g.texRect, false), color);
    }
}

}  // namespace engine
