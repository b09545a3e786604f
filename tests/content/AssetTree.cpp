// Asset-name collection and decoding checks for the content tests.
#include "tests/content/AssetTree.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "app/GameApplication.h"
#include "engine/io/Image.h"
#include "engine/io/ParticleConfig.h"
#include "engine/io/Scramble.h"
#include "engine/io/SpriteSheet.h"
#include "engine/io/TmxMap.h"
#include "engine/nodefile/NodeFileData.h"
#include "engine/skeleton/SkeletonData.h"
#include "tools/pack/PackList.h"

namespace fs = std::filesystem;

namespace content {

namespace {

// The size test comes first because s.size() - tail.size() would wrap round for a string shorter
// than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Matches bare file names only. A slash is not in the allowed set, so a path fails, and the first
// character must be a letter or digit, which rejects joined fragments. '%' is allowed after the
// first character so that patterns such as "a%d.png" reach the expansion table. The regex is built
// once, on the first call.
const std::regex& assetName() {
    static const std::regex re(
        R"(^[A-Za-z0-9][A-Za-z0-9_\-%.]*\.(png|jpg|mp3|ogg|csb|plist|fnt|json|atlas|tmx)$)");
    return re;
}

// Calls f on the node itself before its children, depth first, so parents are seen ahead of their
// descendants.
void visitNodes(const engine::NodeDesc& n, const std::function<void(const engine::NodeDesc&)>& f) {
    f(n);
    for (const auto& c : n.children) visitNodes(c, f);
}

// Searches all subfolders for an exact, case-sensitive extension, given with its dot. A missing
// folder gives an empty list.
std::vector<fs::path> filesWithExtension(const fs::path& root, const std::string& ext) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    // Directory iteration has no fixed order. Sorting makes results repeatable, including which
    // file contentReferences names as the referrer when several use the same asset.
    std::sort(out.begin(), out.end());
    return out;
}

// Returns an empty string for a good stream, else the reason. Each header gives the length of its
// frame and so the place of the next header, which means that stray bytes between frames show up
// as a lost sync.
std::string checkMp3(const std::vector<uint8_t>& b) {
    // Walk MPEG-1 Layer III frame headers from the first byte to the end.
    static const int kbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int rates[4] = {44100, 48000, 32000, 0};
    size_t pos = 0;
    int frames = 0;
    while (pos + 4 <= b.size()) {
        // The mask drops the lowest bit, which only tells whether a checksum follows, so both 0xFA
        // and 0xFB pass as the second byte.
        if (b[pos] != 0xFF || (b[pos + 1] & 0xFE) != 0xFA)
            return "no MPEG-1 Layer III frame sync at byte " + std::to_string(pos);
        int bitrate = kbps[b[pos + 2] >> 4], rate = rates[(b[pos + 2] >> 2) & 3],
            padding = (b[pos + 2] >> 1) & 1;
        // Zeros in the tables mark index values without a usable rate. This test must stay ahead
        // of the next step, which divides by rate.
        if (!bitrate || !rate) return "bad frame header at byte " + std::to_string(pos);
        // Frame length in bytes, rounded down: 128 kbps at 44100 Hz gives 144000 * 128 / 44100 =
        // 417, or 418 with the padding byte.
        pos += 144000 * bitrate / rate + padding;
        ++frames;
    }
    if (frames < 3) return "only " + std::to_string(frames) + " frames";
    return "";
}

// The length test also guards the fixed four-byte read after it.
std::string checkOgg(const std::vector<uint8_t>& b) {
    if (b.size() < 400) return "too short for a sound";
    if (std::string(b.begin(), b.begin() + 4) != "OggS") return "no OggS page header";
    std::string head(b.begin(), b.begin() + std::min<size_t>(b.size(), 64));
    // A Vorbis stream opens with an identification packet, marked by the byte 1 and the word
    // "vorbis". It follows the short page header, so the first 64 bytes are enough to find it.
    if (head.find("\x01vorbis") == std::string::npos) return "first page is not a Vorbis header";
    return "";
}

// Compares the whole bare name with the pack tool's list, so a picture's folder plays no part.
bool isScrambled(const std::string& name) {
    for (const auto& n : pack::scrambledPictures())
        if (n == name) return true;
    return false;
}

}  // namespace

const std::vector<std::string>& searchFolders() {
    return GameApplication::searchPaths();
}

// Folders are tried in search order and the first hit wins, so a name present in two folders
// resolves to the earlier one. The error_code form makes a missing folder count as a miss instead
// of throwing.
fs::path resolve(const fs::path& root, const std::string& name) {
    std::error_code ec;
    for (const auto& folder : searchFolders()) {
        fs::path p = root / folder / name;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return {};
}

// A file that cannot be opened reads as empty, so callers see failure only through the checks they
// make on the content.
std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::string readText(const fs::path& path) {
    std::vector<uint8_t> b = readBytes(path);
    return std::string(b.begin(), b.end());
}

// Both ends are included: range(1, 3) gives 1, 2, 3. It is empty when first is greater than last.
std::vector<int> range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

// The pattern is used as the printf format itself, so it must take exactly one int. "a%02d.png"
// with 3 gives "a03.png". The buffer holds 255 characters and the end mark.
std::vector<std::string> expand(const std::string& pattern, std::vector<int> values) {
    std::vector<std::string> out;
    for (int v : values) {
        char buf[256];
        std::snprintf(buf, sizeof buf, pattern.c_str(), v);
        out.push_back(buf);
    }
    return out;
}

// Works in two passes: the first gathers string literals, the second sorts them into names and
// unknown patterns. Results are added to what is already in result, so one ScanResult can collect
// many files.
void scanSource(const std::string& text, const Expansions& table, ScanResult& result) {
    std::vector<std::string> literals;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            // Stops on the closing '/', which the loop's own ++i then steps over. An unclosed
            // comment ends the scan.
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (c == '\'') {
            // Character literal such as '"' or '\''.
            ++i;
            while (i < text.size() && text[i] != '\'') i += (text[i] == '\\') ? 2 : 1;
        } else if (c == '"') {
            std::string lit;
            ++i;
            while (i < text.size() && text[i] != '"') {
                // Drops the backslash and keeps the character after it, so an escaped quote stays
                // inside the literal.
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                lit += text[i++];
            }
            literals.push_back(lit);
        }
    }
    for (const auto& lit : literals) {
        if (!std::regex_match(lit, assetName())) continue;
        if (lit.find('%') == std::string::npos) {
            result.names.insert(lit);
            continue;
        }
        // The table is keyed by the pattern exactly as it is spelt in the source. A pattern
        // without an entry is recorded, not dropped, so the caller can report it.
        auto it = table.find(lit);
        if (it == table.end()) {
            result.unknownPatterns.insert(lit);
            continue;
        }
        result.names.insert(it->second.begin(), it->second.end());
    }
}

ScanResult scanSourceTree(const fs::path& dir, const Expansions& table) {
    ScanResult r;
    for (const char* ext : {".cpp", ".h"})
        for (const auto& p : filesWithExtension(dir, ext)) scanSource(readText(p), table, r);
    return r;
}

// Maps each name to the file that refers to it. Files that fail to parse add nothing here.
std::map<std::string, std::string> contentReferences(const fs::path& root) {
    std::map<std::string, std::string> refs;
    auto add = [&](const std::string& name, const std::string& from) {
        // emplace keeps an existing entry, so the first referrer found is the one reported. Node
        // files are read first, then fonts, plists, skeletons and maps.
        if (!name.empty()) refs.emplace(name, from);
    };
    for (const auto& p : filesWithExtension(root, ".csb")) {
        std::string error;
        auto data = engine::parseNodeFile(readText(p), p.filename().string(), &error);
        if (!data) continue;  // reported by the decoding check
        std::string from = p.filename().string();
        visitNodes(data->root, [&](const engine::NodeDesc& n) {
            for (const std::string* s : {&n.picture, &n.normal, &n.pressed, &n.disabled, &n.font, &n.file})
                add(*s, from);
        });
        // Picture changes on the timeline can name files that no node shows at rest, so the keys
        // are read as well.
        if (data->timeline)
            for (const auto& t : data->timeline->tracks)
                for (const auto& k : t.keys) add(k.picture, from);
    }
    for (const auto& p : filesWithExtension(root, ".fnt")) {
        // The raw string needs its own delimiter because the pattern contains )" itself, which
        // would end a plain one.
        std::regex page(R"re(^page\s.*file="([^"]+)")re");
        std::istringstream in(readText(p));
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, page)) add(m[1], p.filename().string());
    }
    for (const auto& p : filesWithExtension(root, ".plist")) {
        std::string xml = readText(p), error;
        // Sheets and particle effects share the .plist extension; a frames key tells them apart,
        // here and in checkDecodes.
        if (xml.find("<key>frames</key>") != std::string::npos) {
            if (auto sheet = engine::parseSpriteSheet(xml, &error))
                add(sheet->textureFile, p.filename().string());
        } else if (auto fx = engine::parseParticleConfig(xml, &error)) {
            add(fx->textureFile, p.filename().string());
        }
    }
    for (const auto& p : filesWithExtension(root, ".json")) {
        std::string text = readText(p);
        std::string atlasName = engine::atlasNameForSkeleton(text, p.filename().string());
        // Recorded before the atlas is looked up, so an absent atlas is still listed as
        // referenced.
        add(atlasName, p.filename().string());
        fs::path atlasPath = resolve(root, atlasName);
        if (atlasPath.empty()) continue;
        std::string error;
        if (auto atlas = engine::parseAtlas(readText(atlasPath), atlasName, &error))
            add(atlas->page, atlasName);
    }
    for (const auto& p : filesWithExtension(root, ".tmx")) {
        std::string error;
        auto map = engine::TmxMap::parse(readText(p), &error);
        if (!map) continue;
        std::string from = p.filename().string();
        if (const auto* hide = map->objectGroup("objhide"))
            for (const auto& o : hide->objects) add(o.name + "_jelly.png", from);
        if (const auto* help = map->objectGroup("objhelp"))
            for (const auto& o : help->objects) {
                auto it = o.properties.find("HelpFileName");
                if (it == o.properties.end()) continue;
                // "%d" stands for the fruit of the step's chain, any of the six level colours.
                const std::size_t at = it->second.find("%d");
                if (at == std::string::npos) {
                    add(it->second, from);
                    continue;
                }
                // Cuts out the two characters of "%d" and puts in 1 to 6: "a%d.png" gives "a1.png"
                // up to "a6.png".
                for (int kind = 1; kind <= 6; ++kind)
                    add(it->second.substr(0, at) + std::to_string(kind) + it->second.substr(at + 2), from);
            }
    }
    return refs;
}

// Particle plists are skipped by the frames key, and a sheet that does not parse adds no names.
std::set<std::string> sheetFrameNames(const fs::path& root) {
    std::set<std::string> names;
    for (const auto& p : filesWithExtension(root, ".plist")) {
        std::string xml = readText(p), error;
        if (xml.find("<key>frames</key>") == std::string::npos) continue;
        if (auto sheet = engine::parseSpriteSheet(xml, &error))
            for (const auto& f : sheet->frames) names.insert(f.name);
    }
    return names;
}

// The extension of name picks the check, while the bytes come from path. root is needed only to
// find a skeleton's atlas.
std::string checkDecodes(const fs::path& root, const fs::path& path, const std::string& name) {
    std::vector<uint8_t> b = readBytes(path);
    std::string error;
    if (endsWith(name, ".png") || endsWith(name, ".jpg")) {
        if (isScrambled(name)) {
            engine::Image plain;
            // Tried before unscrambling: if the raw bytes already decode, the file was never
            // scrambled.
            if (plain.loadData(b))
                return "is stored plainly but the game reads it through the scrambled loader";
            engine::unscramble(b);
        }
        engine::Image img;
        if (!img.loadData(b)) return img.error();
        bool jpeg = endsWith(name, ".jpg");
        // Only JPEG or not is compared, so this catches a .jpg that holds another format and a
        // .png that holds a JPEG.
        if ((img.format() == engine::Image::Format::Jpeg) != jpeg) return "holds the wrong picture format";
        if (img.width() < 1 || img.height() < 1) return "is empty";
        return "";
    }
    if (endsWith(name, ".mp3")) return checkMp3(b);
    if (endsWith(name, ".ogg")) return checkOgg(b);
    std::string text(b.begin(), b.end());
    if (endsWith(name, ".csb")) {
        if (!engine::parseNodeFile(text, name, &error)) return error;
        return "";
    }
    if (endsWith(name, ".plist")) {
        bool sheet = text.find("<key>frames</key>") != std::string::npos;
        bool ok = sheet ? engine::parseSpriteSheet(text, &error).has_value()
                        : engine::parseParticleConfig(text, &error).has_value();
        return ok ? "" : error;
    }
    if (endsWith(name, ".atlas")) return engine::parseAtlas(text, name, &error) ? "" : error;
    if (endsWith(name, ".json")) {
        // A skeleton only loads together with its atlas.
        std::string atlasName = engine::atlasNameForSkeleton(text, name);
        fs::path atlasPath = resolve(root, atlasName);
        if (atlasPath.empty()) return "names the atlas " + atlasName + ", which is missing";
        auto atlas = engine::parseAtlas(readText(atlasPath), atlasName, &error);
        if (!atlas) return error;
        return engine::parseSkeleton(text, name, 1.0f, *atlas, &error) ? "" : error;
    }
    if (endsWith(name, ".tmx")) return engine::TmxMap::parse(text, &error) ? "" : error;
    if (endsWith(name, ".fnt")) {
        // rfind with position 0 can match only at the very start, so the text must begin with
        // "info ". The leading newlines make page and char count only at the start of a line.
        if (text.rfind("info ", 0) != 0 || text.find("\npage ") == std::string::npos ||
            text.find("\nchar ") == std::string::npos)
            return "is not a text bitmap font";
        return "";
    }
    return "has an extension the game does not load";
}

}  // namespace content
