// Reads the JSON node-file format into a validated description tree.
#include "engine/nodefile/NodeFileData.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/nodefile/TimelineEval.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Turns the text of a JSON node file into a NodeFileData or into one error message. parseNodeFile
// parses the text and hands the document to a Parser, which fills the data in place: first the
// node tree, then the timeline, whose targets are checked against the names gathered from the
// tree. Bad content is thrown as a Failure from whatever depth it is found at, and parseNodeFile
// catches it and returns nothing, so half-filled data does not reach the caller. Keys that no
// reader looks for are ignored.
struct Failure {
    std::string message;
};

// Holds the state of one parse. The count, the spent budget and the names only grow and are not
// reset, so each document needs a new Parser. The NodeFileData is held by reference and must
// outlive it.
class Parser {
public:
    explicit Parser(NodeFileData& out) : out_(out) {}

    void parseRoot(const json& doc) {
        if (!doc.is_object()) fail("the file is not a JSON object");
        auto fmt = doc.find("format");
        if (fmt == doc.end() || !fmt->is_string() || *fmt != "velmora-node")
            fail("\"format\" must be \"velmora-node\"");
        auto ver = doc.find("version");
        if (ver == doc.end() || !ver->is_number_integer() || *ver != 1) fail("\"version\" must be 1");
        // Without this key the designSize set by NodeFileData's default stays.
        if (auto ds = doc.find("designSize"); ds != doc.end()) {
            Vec2 v = pair(*ds, "designSize");
            out_.designSize = Size(v.x, v.y);
        }
        auto root = doc.find("root");
        if (root == doc.end()) fail("\"root\" is missing");
        parseNode(*root, out_.root, 0, "root");
        if (auto tl = doc.find("timeline"); tl != doc.end()) {
            // The timeline exists from here on, even if the file gives it a duration and no
            // tracks. A file without the key leaves the optional empty.
            out_.timeline.emplace();
            parseTimeline(*tl, *out_.timeline);
        }
        out_.nodeCount = count_;
    }

private:
    // Being noreturn, it lets the code after a check use the iterator or value just tested without
    // an else branch.
    [[noreturn]] static void fail(const std::string& what) { throw Failure{what}; }

    static float number(const json& v, const std::string& what) {
        if (!v.is_number()) fail(what + " must be a number");
        double d = v.get<double>();
        // The bound is tested on the double, before narrowing, so the float that comes out is
        // finite. Exactly 1e9 passes.
        if (!std::isfinite(d) || std::fabs(d) > 1e9) fail(what + " is out of range");
        return static_cast<float>(d);
    }
    static int integer(const json& v, const std::string& what) {
        // The library classes numbers by how they are written, so 3.0 is refused here, while
        // number() takes both 3 and 3.0.
        if (!v.is_number_integer()) fail(what + " must be an integer");
        auto i = v.get<long long>();
        if (i < -1000000000LL || i > 1000000000LL) fail(what + " is out of range");
        return static_cast<int>(i);
    }
    static bool boolean(const json& v, const std::string& what) {
        if (!v.is_boolean()) fail(what + " must be true or false");
        return v.get<bool>();
    }
    static std::string string(const json& v, const std::string& what) {
        if (!v.is_string()) fail(what + " must be a string");
        return v.get<std::string>();
    }
    // Both parts may be negative; a caller that needs a minimum tests the result itself.
    static Vec2 pair(const json& v, const std::string& what) {
        if (!v.is_array() || v.size() != 2) fail(what + " must be an array of two numbers");
        return Vec2(number(v[0], what), number(v[1], what));
    }
    static uint8_t byte(const json& v, const std::string& what) {
        int i = integer(v, what);
        // The range test must come before the cast, which would wrap 256 to 0.
        if (i < 0 || i > 255) fail(what + " must be 0..255");
        return static_cast<uint8_t>(i);
    }
    static Color3B color3(const json& v, const std::string& what) {
        if (!v.is_array() || v.size() != 3) fail(what + " must be [r, g, b]");
        return Color3B(byte(v[0], what), byte(v[1], what), byte(v[2], what));
    }
    static Color4B color4(const json& v, const std::string& what) {
        if (!v.is_array() || v.size() != 4) fail(what + " must be [r, g, b, a]");
        return Color4B(byte(v[0], what), byte(v[1], what), byte(v[2], what), byte(v[3], what));
    }

    // Matches the exact spelling, case included, and leaves *kind alone when it returns false. A
    // new NodeKind needs an entry here, and a case in parseKindKeys.
    static bool kindFromName(const std::string& s, NodeKind* kind) {
        static const std::pair<const char*, NodeKind> kinds[] = {
            {"Node", NodeKind::Node},
            {"Layer", NodeKind::Layer},
            {"ColorLayer", NodeKind::ColorLayer},
            {"Sprite", NodeKind::Sprite},
            {"ImageView", NodeKind::ImageView},
            {"Button", NodeKind::Button},
            {"Text", NodeKind::Text},
            {"CharMap", NodeKind::CharMap},
            {"LoadingBar", NodeKind::LoadingBar},
            {"ScrollView", NodeKind::ScrollView},
            {"ProjectNode", NodeKind::ProjectNode},
            {"Particle", NodeKind::Particle},
        };
        for (const auto& k : kinds) {
            if (s == k.first) {
                *kind = k.second;
                return true;
            }
        }
        return false;
    }

    // Only keys that are present set a rule, so "left": 0 stays distinct from no "left" at all.
    void parseLayout(const json& v, LayoutSpec& rule, const std::string& where) {
        if (!v.is_object()) fail(where + ": \"layout\" must be an object");
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& k = it.key();
            std::string what = where + ": layout \"" + k + "\"";
            if (k == "percentPosition")
                rule.percentPosition = pair(*it, what);
            else if (k == "percentSize")
                rule.percentSize = pair(*it, what);
            else if (k == "left")
                rule.left = number(*it, what);
            else if (k == "right")
                rule.right = number(*it, what);
            else if (k == "top")
                rule.top = number(*it, what);
            else if (k == "bottom")
                rule.bottom = number(*it, what);
            else if (k == "stretch")
                rule.stretch = boolean(*it, what);
        }
    }

    // Reads one node, then its children by recursion. The limits are tested before anything else,
    // and the type is read before the other keys because parseKindKeys switches on it.
    void parseNode(const json& v, NodeDesc& node, int depth, const std::string& path) {
        // The root has depth 0, so with a limit of 100 a node at depth 100 is accepted and its
        // child is refused. This bounds the recursion.
        if (depth > kMaxNodeFileTreeDepth)
            fail("nodes are nested more than " + std::to_string(kMaxNodeFileTreeDepth) + " deep");
        // The count covers the whole file, not one parent. It rises before the test, so node 10000
        // passes and node 10001 fails.
        if (++count_ > kMaxNodeFileNodes) fail("more than " + std::to_string(kMaxNodeFileNodes) + " nodes");
        if (!v.is_object()) fail(path + " must be an object");
        auto type = v.find("type");
        if (type == v.end()) fail(path + " has no \"type\"");
        if (!kindFromName(string(*type, path + " \"type\""), &node.kind))
            fail(path + " has an unknown type \"" + type->get<std::string>() + "\"");
        std::string where = path;
        // The name is read ahead of the loop because the library keeps keys sorted: "anchor" would
        // come up before "name", and its error could not name the node. An unnamed node keeps its
        // path, such as "root child 0".
        if (auto n = v.find("name"); n != v.end()) {
            node.name = string(*n, path + " \"name\"");
            if (!node.name.empty()) where = "node \"" + node.name + "\"";
        }
        auto key = [&](const char* k) { return where + " \"" + k + "\""; };
        // An absent key leaves the default from NodeDesc. Keys such as "type", "name" and
        // "children" also come by here, match no branch and are handled outside the loop.
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& k = it.key();
            const json& x = *it;
            const char* kc = k.c_str();
            if (k == "tag")
                node.tag = integer(x, key(kc));
            else if (k == "position")
                node.position = pair(x, key(kc));
            else if (k == "anchor")
                node.anchor = pair(x, key(kc));
            else if (k == "size") {
                Vec2 s = pair(x, key(kc));
                // Zero is allowed. Scale has no such test, so negative scales are accepted.
                if (s.x < 0 || s.y < 0) fail(key(kc) + " must not be negative");
                node.size = Size(s.x, s.y);
            } else if (k == "scale")
                node.scale = pair(x, key(kc));
            else if (k == "rotation")
                node.rotation = number(x, key(kc));
            else if (k == "visible")
                node.visible = boolean(x, key(kc));
            else if (k == "opacity")
                node.opacity = byte(x, key(kc));
            else if (k == "color")
                node.color = color3(x, key(kc));
            else if (k == "zOrder")
                node.zOrder = integer(x, key(kc));
            else if (k == "layout") {
                // An empty "layout" object still gives a LayoutSpec, with no rule set.
                node.layout.emplace();
                parseLayout(x, *node.layout, where);
            }
        }
        parseKindKeys(v, node, where);
        if (auto ch = v.find("children"); ch != v.end()) {
            if (!ch->is_array()) fail(key("children") + " must be an array");
            // The cap keeps a huge array from reserving more than the file's node limit. It does
            // not cut the list short: surplus children are still visited and fail on the count.
            node.children.reserve(std::min<std::size_t>(ch->size(), kMaxNodeFileNodes));
            for (std::size_t i = 0; i < ch->size(); ++i) {
                node.children.emplace_back();
                // The reference to the new child stays valid during the call, since the recursion
                // adds only to that child's own list and not to this one.
                parseNode((*ch)[i], node.children.back(), depth + 1, where + " child " + std::to_string(i));
            }
        }
        // Names need not be unique; nodes that share one leave a single entry. Empty names are
        // kept out.
        if (!node.name.empty()) names_.insert(node.name);
    }

    // Needs node.kind to be set. Keys of another kind are not even type-checked: "percent": "x" on
    // a Text node is no error.
    void parseKindKeys(const json& v, NodeDesc& node, const std::string& where) {
        // Null means the key is absent. A JSON null in the file counts as present, so it reaches
        // the type check and fails there.
        auto get = [&](const char* k) -> const json* {
            auto it = v.find(k);
            return it == v.end() ? nullptr : &*it;
        };
        auto key = [&](const char* k) { return where + " \"" + k + "\""; };
        auto str = [&](const char* k, std::string& out) {
            if (const json* x = get(k)) out = string(*x, key(k));
        };
        auto flag = [&](const char* k, bool& out) {
            if (const json* x = get(k)) out = boolean(*x, key(k));
        };
        switch (node.kind) {
            case NodeKind::ColorLayer:
                if (const json* x = get("fill")) node.fill = color4(*x, key("fill"));
                break;
            case NodeKind::Sprite:
            case NodeKind::ImageView:
                str("picture", node.picture);
                break;
            case NodeKind::Button:
                str("normal", node.normal);
                str("pressed", node.pressed);
                str("disabled", node.disabled);
                if (const json* x = get("zoomScale")) node.zoomScale = number(*x, key("zoomScale"));
                flag("pressedZoom", node.pressedZoom);
                flag("enabled", node.enabled);
                break;
            case NodeKind::Text:
                str("font", node.font);
                str("text", node.text);
                break;
            case NodeKind::CharMap: {
                str("picture", node.picture);
                str("text", node.text);
                if (const json* x = get("cellSize")) {
                    Vec2 c = pair(*x, key("cellSize"));
                    // The default cellSize is 0x0, which cannot hold a character, so the key is
                    // required here instead of being left to its default.
                    if (c.x < 1 || c.y < 1) fail(key("cellSize") + " must be at least 1x1");
                    node.cellSize = Size(c.x, c.y);
                } else {
                    fail(where + " has no \"cellSize\"");
                }
                if (const json* x = get("startChar")) {
                    std::string s = string(*x, key("startChar"));
                    // size() counts bytes, so an ASCII character passes, while an accented letter
                    // stored as two UTF-8 bytes is refused.
                    if (s.size() != 1) fail(key("startChar") + " must be one character");
                    node.startChar = s[0];
                }
                break;
            }
            case NodeKind::LoadingBar:
                str("picture", node.picture);
                if (const json* x = get("percent")) {
                    node.percent = number(*x, key("percent"));
                    // Both ends are allowed. The value is already stored when the test fails,
                    // which does no harm because a failure discards the whole result.
                    if (node.percent < 0 || node.percent > 100) fail(key("percent") + " must be 0..100");
                }
                // Leaving the key out means the same as "left".
                if (const json* x = get("direction")) {
                    std::string d = string(*x, key("direction"));
                    if (d == "left")
                        node.fillFromRight = false;
                    else if (d == "right")
                        node.fillFromRight = true;
                    else
                        fail(key("direction") + " must be \"left\" or \"right\"");
                }
                break;
            case NodeKind::ScrollView:
                if (const json* x = get("innerSize")) {
                    Vec2 s = pair(*x, key("innerSize"));
                    if (s.x < 0 || s.y < 0) fail(key("innerSize") + " must not be negative");
                    node.innerSize = Size(s.x, s.y);
                }
                flag("swallowTouches", node.swallowTouches);
                flag("bounce", node.bounce);
                break;
            case NodeKind::ProjectNode:
                str("file", node.file);
                // str leaves the field untouched when the key is absent, so this one test catches
                // both a missing key and an empty string.
                if (node.file.empty()) fail(where + " has no \"file\"");
                if (const json* x = get("play")) {
                    // The object's presence is what turns play on: "play": {} plays without
                    // looping, and "play": false is an error, not a way to switch it off.
                    if (!x->is_object()) fail(key("play") + " must be an object");
                    node.play = true;
                    if (auto l = x->find("loop"); l != x->end())
                        node.playLoop = boolean(*l, key("play") + " loop");
                }
                break;
            case NodeKind::Particle:
                str("file", node.file);
                if (node.file.empty()) fail(where + " has no \"file\"");
                break;
            case NodeKind::Node:
            case NodeKind::Layer:
                break;
        }
    }

    static bool propertyFromName(const std::string& s, TrackProperty* p) {
        static const std::pair<const char*, TrackProperty> props[] = {
            {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale},
            {"rotation", TrackProperty::Rotation}, {"opacity", TrackProperty::Opacity},
            {"visible", TrackProperty::Visible},   {"picture", TrackProperty::Picture},
        };
        for (const auto& q : props) {
            if (s == q.first) {
                *p = q.second;
                return true;
            }
        }
        return false;
    }

    // Each track is resolved, sorted and tabulated, in that order, before it is stored. showOrder
    // is built last, when the track indexes are final.
    void parseTimeline(const json& v, TimelineDesc& tl) {
        if (!v.is_object()) fail("\"timeline\" must be an object");
        auto d = v.find("duration");
        if (d == v.end()) fail("the timeline has no \"duration\"");
        tl.duration = integer(*d, "timeline \"duration\"");
        // A duration of 0 is valid and means the single frame 0.
        if (tl.duration < 0 || tl.duration > 1000000) fail("timeline \"duration\" must be 0..1000000");
        auto tracks = v.find("tracks");
        if (tracks == v.end()) return;
        if (!tracks->is_array()) fail("timeline \"tracks\" must be an array");
        // Maps each target name to its place in tl.targets.
        std::map<std::string, std::size_t> targetIndex;
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            const json& t = (*tracks)[i];
            std::string where = "timeline track " + std::to_string(i);
            if (!t.is_object()) fail(where + " must be an object");
            TimelineTrack track;
            auto target = t.find("target");
            if (target == t.end()) fail(where + " has no \"target\"");
            track.target = string(*target, where + " \"target\"");
            // An empty target means the root, which names_ cannot hold under that name, so it
            // skips the lookup.
            if (!track.target.empty() && !names_.count(track.target))
                fail(where + " names an unknown node \"" + track.target + "\"");
            // emplace keeps the first entry for a name, and the index it offers is the place the
            // name takes if pushed next, so the push must follow directly. Targets "a", "b", "a"
            // get indexes 0, 1, 0, and tl.targets holds two names.
            const auto known = targetIndex.emplace(track.target, tl.targets.size());
            if (known.second) tl.targets.push_back(track.target);
            track.targetIndex = known.first->second;
            auto prop = t.find("property");
            if (prop == t.end()) fail(where + " has no \"property\"");
            if (!propertyFromName(string(*prop, where + " \"property\""), &track.property))
                fail(where + " has an unknown property \"" + prop->get<std::string>() + "\"");
            auto keys = t.find("keys");
            // An empty list must stop here, since tabulate samples the track without checking for
            // keys.
            if (keys == t.end() || !keys->is_array() || keys->empty())
                fail(where + " needs a non-empty \"keys\" array");
            // The property must be known by now, because it decides which type parseKey expects
            // for a value.
            for (std::size_t j = 0; j < keys->size(); ++j)
                track.keys.push_back(
                    parseKey((*keys)[j], track.property, where + " key " + std::to_string(j)));
            // Keys may be written in any order: frames 30, 0, 10 become 0, 10, 30. The stable sort
            // keeps keys on the same frame in file order, and it must run before tabulate samples
            // the track.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
            tabulate(track, tl.duration);
            tl.tracks.push_back(std::move(track));
        }
        // One pass per property groups the tracks and keeps file order inside each group. Tracks
        // with opacity, position, opacity give 1, 0, 2.
        for (TrackProperty property : kTrackProperties)
            for (std::size_t i = 0; i < tl.tracks.size(); ++i)
                if (tl.tracks[i].property == property) tl.showOrder.push_back(i);
    }

    // Samples a number track once per frame. Returning early is not an error: frameValues just
    // stays empty and the track keeps its keys.
    void tabulate(TimelineTrack& track, int duration) {
        if (track.property == TrackProperty::Visible || track.property == TrackProperty::Picture) return;
        // Two values per frame, with frame 0 and the last frame both counted: a duration of 60
        // needs 2 * 61 = 122.
        const std::size_t need = 2 * (static_cast<std::size_t>(duration) + 1);
        // The subtraction cannot wrap, because frameValues_ grows only by amounts that passed this
        // test. A track gets a full table or none. With a duration of 1000 each needs 2002 values,
        // so 130 tracks fit in 262144 and later ones go without.
        if (need > kMaxFrameValuesPerFile - frameValues_) return;
        frameValues_ += need;
        track.frameValues.reserve(need);
        // Carried from one sampleTrack call to the next as the frames rise, and started at 0 for
        // each track.
        std::size_t cursor = 0;
        for (int frame = 0; frame <= duration; ++frame) {
            const TrackSample s = sampleTrack(track, frame, &cursor);
            // The values of frame f land at 2 * f and 2 * f + 1, so frame 3 is at 6 and 7. Both
            // are stored even for rotation and opacity, to keep this spacing the same for every
            // table.
            track.frameValues.push_back(s.value[0]);
            track.frameValues.push_back(s.value[1]);
        }
    }

    TimelineKey parseKey(const json& k, TrackProperty prop, const std::string& where) {
        if (!k.is_object()) fail(where + " must be an object");
        TimelineKey key;
        auto f = k.find("frame");
        if (f == k.end()) fail(where + " has no \"frame\"");
        key.frame = integer(*f, where + " \"frame\"");
        // There is no test against the duration, so a key past the last frame is kept.
        if (key.frame < 0) fail(where + " \"frame\" must not be negative");
        auto val = k.find("value");
        if (val == k.end()) fail(where + " has no \"value\"");
        std::string what = where + " \"value\"";
        switch (prop) {
            case TrackProperty::Position:
            case TrackProperty::Scale: {
                Vec2 p = pair(*val, what);
                key.value[0] = p.x;
                key.value[1] = p.y;
                break;
            }
            case TrackProperty::Rotation:
                // Only the first value is set; the second keeps its 0.
                key.value[0] = number(*val, what);
                break;
            case TrackProperty::Opacity:
                // Read as a number, so a key may hold 127.5, unlike a node's own "opacity", which
                // must be an integer.
                key.value[0] = number(*val, what);
                if (key.value[0] < 0 || key.value[0] > 255) fail(what + " must be 0..255");
                break;
            case TrackProperty::Visible:
                key.flag = boolean(*val, what);
                break;
            case TrackProperty::Picture:
                key.picture = string(*val, what);
                break;
        }
        // Without this key the segment stays linear.
        if (auto e = k.find("ease"); e != k.end()) {
            if (!parseEaseName(string(*e, where + " \"ease\""), &key.ease))
                fail(where + " has an unknown ease \"" + e->get<std::string>() + "\"");
        }
        return key;
    }

    NodeFileData& out_;
    // Nodes started so far, including the one being read.
    std::size_t count_ = 0;
    // Values tabulated so far over all tracks; never above kMaxFrameValuesPerFile.
    std::size_t frameValues_ = 0;
    // A node's name is added after its children are read, so the set is complete only once the
    // root's parseNode has returned.
    std::set<std::string> names_;
};

}  // namespace

// Case matters: "inout" is known and "inOut" is not. On false, *ease keeps its old value.
bool parseEaseName(const std::string& name, Ease* ease) {
    if (name == "linear")
        *ease = Ease::Linear;
    else if (name == "in")
        *ease = Ease::In;
    else if (name == "out")
        *ease = Ease::Out;
    else if (name == "inout")
        *ease = Ease::InOut;
    else
        return false;
    return true;
}

// error may be null. It is written only on failure, so after a success it still holds whatever the
// caller had in it.
std::optional<NodeFileData> parseNodeFile(std::string_view text, const std::string& fileName,
                                          std::string* error) {
    NodeFileData data;
    try {
        // The last argument turns off the library's parse exceptions. Bad syntax then gives a
        // discarded value, which is reported with a fixed message.
        json doc = json::parse(text.begin(), text.end(), nullptr, false);
        if (doc.is_discarded()) throw Failure{"not valid JSON"};
        Parser(data).parseRoot(doc);
    } catch (const Failure& f) {
        // Failure does not derive from std::exception, so it needs this handler of its own.
        if (error) *error = fileName + ": " + f.message;
        return std::nullopt;
    } catch (const std::exception& e) {
        // Takes what the JSON library or the standard containers throw, such as std::bad_alloc, so
        // that these too end as an error text.
        if (error) *error = fileName + ": " + e.what();
        return std::nullopt;
    }
    return data;
}

}  // namespace engine
