// Sprite-sheet reading: frame rectangles, offsets, rotation and trim sizes.
#include "engine/io/SpriteSheet.h"

#include <cctype>

#include "engine/io/FileUtils.h"
#include "engine/io/TextParse.h"

namespace engine {
namespace {

// Reads the numbers of a brace expression whose shape must match pattern,
// where '#' stands for one number ("{#,#}", "{{#,#},{#,#}}").
bool parseShape(const std::string& text, const char* pattern, float* out, int count) {
    std::string_view s = trimSpace(text);
    std::size_t i = 0;
    int n = 0;
    // Walks pattern and text in step, skipping white space before each pattern character. With the
    // rectangle pattern, "{{1,2},{30,40}}" puts 1, 2, 30 and 40 into out.
    for (const char* p = pattern; *p; ++p) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (*p != '#') {
            if (i >= s.size() || s[i] != *p) return false;
            ++i;
            continue;
        }
        // A number runs up to the next comma or brace. Spaces before that are trimmed by the
        // number parser, so "{1 ,2}" passes, while the empty piece in "{,2}" fails.
        std::size_t end = i;
        while (end < s.size() && s[end] != ',' && s[end] != '}' && s[end] != '{') ++end;
        // The count is tested first, so out[n] is not touched once the caller's array is full.
        if (n >= count || !parseFiniteFloat(s.substr(i, end - i), out[n])) return false;
        ++n;
        i = end;
    }
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    // Anything after the pattern makes the text invalid, as in "{1,2}x".
    return i == s.size() && n == count;
}

// A missing value and one of another type both give an empty string, so callers treat them alike.
// The type is tested because a date also carries text.
std::string stringOf(const PlistValue* v) {
    return v && v->type() == PlistValue::Type::String ? v->asString() : "";
}

}  // namespace

bool parseSheetPoint(const std::string& text, Vec2& out) {
    float v[2];
    // The numbers go to a local array first, so out keeps its old value when the text is refused.
    if (!parseShape(text, "{#,#}", v, 2)) return false;
    out = Vec2(v[0], v[1]);
    return true;
}

bool parseSheetSize(const std::string& text, Size& out) {
    float v[2];
    // Unlike a point, which may be negative as an offset, a size must not be; zero is allowed.
    if (!parseShape(text, "{#,#}", v, 2) || v[0] < 0 || v[1] < 0) return false;
    out = Size(v[0], v[1]);
    return true;
}

bool parseSheetRect(const std::string& text, Rect& out) {
    float v[4];
    if (!parseShape(text, "{{#,#},{#,#}}", v, 4) || v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 0)
        return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

// Reads the metadata first, because the format decides which keys the frames use. The first bad
// entry ends the reading, so a caller gets a complete sheet or nothing.
std::optional<SpriteSheetData> readSpriteSheet(const PlistValue& root, std::string* error) {
    auto fail = [error](const std::string& message) -> std::optional<SpriteSheetData> {
        if (error) *error = "sheet: " + message;
        return std::nullopt;
    };
    if (!root.isDict()) return fail("the top level is not a dict");
    SpriteSheetData sheet;
    sheet.format = 2;  // hand-written sheets may leave the metadata out
    if (const PlistValue* meta = root.find("metadata")) {
        if (!meta->isDict()) return fail("\"metadata\" is not a dict");
        if (const PlistValue* f = meta->find("format")) {
            const long long fmt = f->asInteger();
            // A real is truncated before the range test, so 2.7 counts as format 2. A value that
            // is not a number is refused by its type.
            if (!f->isNumber() || fmt < 1 || fmt > 3) return fail("format is not one of 1 to 3");
            sheet.format = static_cast<int>(fmt);
        }
        sheet.textureFile = stringOf(meta->find("textureFileName"));
        // The second key counts only when the first is missing, empty or not a string. Both may be
        // absent, which leaves the name empty.
        if (sheet.textureFile.empty()) sheet.textureFile = stringOf(meta->find("realTextureFileName"));
        const std::string size = stringOf(meta->find("size"));
        // A missing size keeps the default, but one that is present and malformed fails the whole
        // sheet.
        if (!size.empty() && !parseSheetSize(size, sheet.textureSize)) {
            return fail("metadata size \"" + size + "\" is not \"{w,h}\"");
        }
    }
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) return fail("no \"frames\" dict");
    if (frames->members().size() > kMaxSheetFrames) {
        return fail("more than " + std::to_string(kMaxSheetFrames) + " frames");
    }
    // Formats 1 and 2 share one set of frame keys; format 3 has its own names for the same fields.
    const bool v3 = sheet.format == 3;
    for (const auto& member : frames->members()) {
        const std::string& name = member.first;
        const PlistValue& f = member.second;
        const std::string where = "frame \"" + name + "\"";
        if (!f.isDict()) return fail(where + " is not a dict");
        SheetFrame frame;
        frame.name = name;
        // Reads one optional field: an absent key succeeds and leaves the default, a present one
        // must be a string that the parser accepts. It sets the error itself, so its caller only
        // has to return nothing.
        auto field = [&](const char* key, const char* shape, auto& out, auto parser) -> bool {
            const PlistValue* v = f.find(key);
            if (!v) return true;
            if (v->type() != PlistValue::Type::String || !parser(v->asString(), out)) {
                if (error) *error = "sheet: " + where + ": \"" + key + "\" is not \"" + shape + "\"";
                return false;
            }
            return true;
        };
        const char* rectKey = v3 ? "textureRect" : "frame";
        // The rectangle is mandatory and needs its own test, since field lets an absent key pass.
        if (!f.find(rectKey)) return fail(where + " has no \"" + rectKey + "\"");
        if (!field(rectKey, "{{x,y},{w,h}}", frame.rect, parseSheetRect) ||
            !field(v3 ? "spriteOffset" : "offset", "{x,y}", frame.offset, parseSheetPoint) ||
            !field(v3 ? "spriteSourceSize" : "sourceSize", "{w,h}", frame.sourceSize, parseSheetSize)) {
            return std::nullopt;
        }
        // Without a source size the frame counts as untrimmed. The rectangle's size is already
        // upright, so a rotated 30x20 frame also gets 30x20 here.
        if (!f.find(v3 ? "spriteSourceSize" : "sourceSize")) frame.sourceSize = frame.rect.size;
        if (const PlistValue* r = f.find(v3 ? "textureRotated" : "rotated")) {
            if (r->type() != PlistValue::Type::Boolean)
                return fail(where + ": rotation is not true or false");
            frame.rotated = r->asBool();
        }
        if (const PlistValue* a = f.find("aliases")) {
            // A value that is not an array has no elements and so adds no aliases; entries that
            // are not strings are skipped without failing the sheet.
            for (const auto& alias : a->elements()) {
                if (alias.isString()) frame.aliases.push_back(alias.asString());
            }
        }
        sheet.frames.push_back(std::move(frame));
    }
    // Removes any message left in the caller's string by an earlier call.
    if (error) error->clear();
    return sheet;
}

std::optional<SpriteSheetData> parseSpriteSheet(const std::string& xml, std::string* error) {
    auto root = parsePlist(xml, error);
    if (!root) return std::nullopt;
    return readSpriteSheet(*root, error);
}

std::optional<SpriteSheetData> loadSpriteSheet(const std::string& name, std::string* error) {
    auto root = loadPlist(name, error);
    if (!root) return std::nullopt;
    auto sheet = readSpriteSheet(*root, error);
    if (!sheet) {
        if (error) *error = name + ": " + *error;
        return std::nullopt;
    }
    // Only this function knows the sheet's name, so the fallback is made here; parseSpriteSheet
    // and readSpriteSheet can return an empty textureFile.
    if (sheet->textureFile.empty()) {
        const auto dot = name.find_last_of('.');
        sheet->textureFile = (dot == std::string::npos ? name : name.substr(0, dot)) + ".png";
    }
    return sheet;
}

}  // namespace engine
