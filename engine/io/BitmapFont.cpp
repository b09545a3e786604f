// A small reader for the ".fnt" text format: one tag per line, then
// key=value pairs, values optionally in double quotes.
#include "engine/io/BitmapFont.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "engine/io/FileUtils.h"
#include "engine/io/TextParse.h"

namespace engine {

// Reads font text line by line: each line is split into a tag and a map of attributes, and the tag
// decides which of them are range-checked and stored in the result. Checks that span lines wait
// until the whole text is read, since pages and characters may come in either order. The first
// failure ends the parse, its reason handed up through one message string. Loading by name adds
// the file read and puts that name in front of the message.
const BitmapFontChar* BitmapFontData::find(uint32_t id) const {
    auto it = chars.find(id);
    return it == chars.end() ? nullptr : &it->second;
}

int BitmapFontData::kerning(uint32_t first, uint32_t second) const {
    auto it = kernings.find({first, second});
    return it == kernings.end() ? 0 : it->second;
}

namespace {

constexpr uint32_t kMaxCodePoint = 0x10FFFF;
// Bounds coordinates far inside the range of int, so narrowing them after the check loses nothing.
constexpr long long kCoordLimit = 1 << 16;

// A carriage return counts as blank, so lines ending in CR LF don't leave one on their last value.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The pieces of one line, made anew for each. The tag is a view into the text given to split, so
// that text must outlive it; the values are copies. A key given twice keeps its last value.
class Line {
public:
    // Splits a line; false for an unterminated quote or a stray token.
    bool split(std::string_view line, std::string& why) {
        std::size_t i = 0;
        while (i < line.size() && isBlank(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        tag = line.substr(start, i - start);
        // One attribute per round: after the tag of page id=0 file="a b.png", the first round
        // stores id as 0 and the second stores file as a b.png.
        while (true) {
            while (i < line.size() && isBlank(line[i])) ++i;
            if (i >= line.size()) return true;
            start = i;
            while (i < line.size() && line[i] != '=' && !isBlank(line[i])) ++i;
            // The key stops at '=' or at a blank, so "id = 5" fails: no blank may stand before the
            // '='.
            if (i >= line.size() || line[i] != '=') {
                why = "\"" + std::string(line.substr(start, i - start).substr(0, 30)) + "\" is not key=value";
                return false;
            }
            std::string_view key = line.substr(start, i - start);
            ++i;
            std::string_view value;
            // Quotes let a value hold blanks and '='. There is no escape: the next quote closes
            // the value.
            if (i < line.size() && line[i] == '"') {
                const std::size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos) {
                    why = "unterminated quote after " + std::string(key);
                    return false;
                }
                value = line.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                start = i;
                while (i < line.size() && !isBlank(line[i])) ++i;
                value = line.substr(start, i - start);
            }
            values[std::string(key)] = std::string(value);
        }
    }
    bool has(const char* key) const { return values.count(key) != 0; }
    const std::string* get(const char* key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }
    // An integer attribute within [min, max]; missing ones keep out unless required.
    bool integer(const char* key, long long min, long long max, long long& out, bool required,
                 std::string& why) const {
        const std::string* v = get(key);
        // When an optional attribute is missing, out stays as it was, which leaves the field's
        // default in place.
        if (!v) {
            if (required) why = "missing \"" + std::string(key) + "\"";
            return !required;
        }
        if (!parseInteger(*v, min, max, out)) {
            why = "\"" + std::string(key) + "\" is \"" + v->substr(0, 30) +
                  "\", expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
            return false;
        }
        return true;
    }
    // Goes through the wide overload, starting from the present value so that a missing optional
    // attribute writes the same number back. The bounds must themselves fit an int.
    bool integer(const char* key, long long min, long long max, int& out, bool required,
                 std::string& why) const {
        long long v = out;
        if (!integer(key, min, max, v, required, why)) return false;
        out = static_cast<int>(v);
        return true;
    }

    std::string_view tag;
    std::unordered_map<std::string, std::string> values;
};

}  // namespace

std::optional<BitmapFontData> parseBitmapFont(const std::string& text, std::string* error,
                                              const BitmapFontLimits& limits) {
    std::size_t lineNo = 0;
    // Sees lineNo by reference, so a message names the line being read at that moment; at zero it
    // names none, as for the checks before and after the loop.
    auto fail = [&](const std::string& message) -> std::optional<BitmapFontData> {
        if (error)
            *error = "fnt: " + (lineNo ? "line " + std::to_string(lineNo) + ": " : std::string()) + message;
        return std::nullopt;
    };
    if (text.size() > limits.maxBytes)
        return fail("file larger than " + std::to_string(limits.maxBytes) + " bytes");
    if (text.compare(0, 3, "BMF") == 0) return fail("binary .fnt files are not supported, only text");

    BitmapFontData font;
    bool haveCommon = false;
    // Stays -1 when no count is announced, which skips the comparison after the loop.
    int declaredPages = -1;
    int highestCharPage = -1;
    std::string why;
    std::string_view all = text;
    std::size_t pos = 0;
    while (pos < all.size()) {
        std::size_t end = all.find('\n', pos);
        if (end == std::string_view::npos) end = all.size();
        std::string_view raw = all.substr(pos, end - pos);
        // For a last line without a line break this steps past the end of the text, which ends the
        // loop.
        pos = end + 1;
        ++lineNo;
        Line line;
        if (!line.split(raw, why)) return fail(why);
        // Blank lines are skipped but still counted, so later messages keep the right line number.
        if (line.tag.empty()) continue;

        if (line.tag == "info") {
            if (const std::string* face = line.get("face")) font.face = *face;
            if (!line.integer("size", -kCoordLimit, kCoordLimit, font.size, false, why)) return fail(why);
        } else if (line.tag == "common") {
            haveCommon = true;
            if (!line.integer("lineHeight", 0, kCoordLimit, font.lineHeight, true, why) ||
                !line.integer("base", -kCoordLimit, kCoordLimit, font.base, false, why) ||
                !line.integer("scaleW", 0, kCoordLimit, font.scaleW, false, why) ||
                !line.integer("scaleH", 0, kCoordLimit, font.scaleH, false, why) ||
                !line.integer("pages", 0, limits.maxPages, declaredPages, false, why)) {
                return fail(why);
            }
        } else if (line.tag == "page") {
            int id = 0;
            if (!line.integer("id", 0, limits.maxPages - 1, id, true, why)) return fail(why);
            const std::string* file = line.get("file");
            if (!file || file->empty()) return fail("page " + std::to_string(id) + " has no file");
            // Pages may come in any order: id 2 on an empty list makes three entries, the first
            // two empty. An empty name therefore marks a gap, which is why an empty file value is
            // refused above.
            if (font.pages.size() <= static_cast<std::size_t>(id))
                font.pages.resize(static_cast<std::size_t>(id) + 1);
            font.pages[static_cast<std::size_t>(id)] = *file;
        } else if (line.tag == "char") {
            BitmapFontChar c;
            long long id = 0;
            if (!line.integer("id", 0, kMaxCodePoint, id, true, why) ||
                !line.integer("x", 0, kCoordLimit, c.x, false, why) ||
                !line.integer("y", 0, kCoordLimit, c.y, false, why) ||
                !line.integer("width", 0, kCoordLimit, c.width, false, why) ||
                !line.integer("height", 0, kCoordLimit, c.height, false, why) ||
                !line.integer("xoffset", -kCoordLimit, kCoordLimit, c.xoffset, false, why) ||
                !line.integer("yoffset", -kCoordLimit, kCoordLimit, c.yoffset, false, why) ||
                !line.integer("xadvance", -kCoordLimit, kCoordLimit, c.xadvance, false, why) ||
                !line.integer("page", 0, limits.maxPages - 1, c.page, false, why)) {
                return fail(why);
            }
            c.id = static_cast<uint32_t>(id);
            // A repeated id replaces its entry without growing the map, so it is still accepted at
            // the limit.
            if (font.chars.size() >= limits.maxChars && !font.chars.count(c.id)) {
                return fail("more than " + std::to_string(limits.maxChars) + " characters");
            }
            // Only noted here, because the page line may still follow. A character without a page
            // attribute counts as page 0.
            highestCharPage = std::max(highestCharPage, c.page);
            font.chars[c.id] = c;
        } else if (line.tag == "kerning") {
            long long first = 0, second = 0;
            int amount = 0;
            if (!line.integer("first", 0, kMaxCodePoint, first, true, why) ||
                !line.integer("second", 0, kMaxCodePoint, second, true, why) ||
                !line.integer("amount", -kCoordLimit, kCoordLimit, amount, true, why)) {
                return fail(why);
            }
            if (font.kernings.size() >= limits.maxKernings) {
                return fail("more than " + std::to_string(limits.maxKernings) + " kerning pairs");
            }
            // The key is ordered: 65 then 86 is a different pair from 86 then 65. A repeated pair
            // takes the last amount.
            font.kernings[{static_cast<uint32_t>(first), static_cast<uint32_t>(second)}] = amount;
        }
        // "chars" and "kernings" only announce counts; other tags are ignored.
    }
    // The checks from here on concern the whole text, so their messages should not name the last
    // line.
    lineNo = 0;
    if (!haveCommon) return fail("no \"common\" line");
    if (font.pages.empty()) return fail("no \"page\" line");
    // Page ids must run from 0 without gaps: with only 0 and 2 given, page 1 is reported missing.
    for (std::size_t i = 0; i < font.pages.size(); ++i) {
        if (font.pages[i].empty()) return fail("page " + std::to_string(i) + " is missing");
    }
    if (declaredPages >= 0 && static_cast<std::size_t>(declaredPages) != font.pages.size()) {
        return fail("\"common\" announces " + std::to_string(declaredPages) + " pages, the file has " +
                    std::to_string(font.pages.size()));
    }
    // With two pages the highest valid id is 1. Past this check, the page of each stored character
    // is a valid index into pages.
    if (highestCharPage >= 0 && static_cast<std::size_t>(highestCharPage) >= font.pages.size()) {
        return fail("a character is on page " + std::to_string(highestCharPage) + ", which does not exist");
    }
    // Clears a message left from an earlier call, so a filled error string always means failure.
    if (error) error->clear();
    return font;
}

std::optional<BitmapFontData> loadBitmapFont(const std::string& name, std::string* error) {
    auto text = FileUtils::instance().getStringFromFile(name);
    if (!text) {
        if (error) *error = "fnt: cannot read \"" + name + "\"";
        return std::nullopt;
    }
    auto font = parseBitmapFont(*text, error);
    if (!font && error) *error = name + ": " + *error;
    return font;
}

}  // namespace engine
