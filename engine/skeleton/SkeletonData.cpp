// Reads the JSON skeleton and atlas formats.
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace engine {

namespace {

using json = nlohmann::json;

// Thrown by fail and caught in guarded. It does not derive from std::exception, so it needs a
// catch clause of its own. The message leaves out the file name, which guarded puts in front.
struct Failure {
    std::string message;
};

// Being noreturn, it lets callers use a pointer right after the check that failed on null, and
// lets curve end without a return value.
[[noreturn]] void fail(const std::string& what) {
    throw Failure{what};
}

// The check is made on the double, before narrowing, so the float stays finite. A value of 2e9
// fails, while 1e9 itself passes.
float number(const json& v, const std::string& what) {
    if (!v.is_number()) fail(what + " must be a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) fail(what + " is out of range");
    return static_cast<float>(d);
}

// The length must be exactly two; a longer array is an error rather than being cut short.
Vec2 pair(const json& v, const std::string& what) {
    if (!v.is_array() || v.size() != 2) fail(what + " must be an array of two numbers");
    return Vec2(number(v[0], what), number(v[1], what));
}

std::string string(const json& v, const std::string& what) {
    if (!v.is_string()) fail(what + " must be a string");
    return v.get<std::string>();
}

// Separates a missing key, which gives null, from a key whose value is JSON null, which gives a
// pointer and then usually fails the caller's type check. The pointer refers into obj, so it must
// not outlive the document.
const json* find(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// The version must be written as an integer: 1.0 is a floating-point number to the JSON library
// and is rejected.
void checkHeader(const json& doc, const char* format) {
    if (!doc.is_object()) fail("the file is not a JSON object");
    const json* f = find(doc, "format");
    if (!f || !f->is_string() || *f != format) fail(std::string("\"format\" must be \"") + format + "\"");
    const json* v = find(doc, "version");
    if (!v || !v->is_number_integer() || *v != 1) fail("\"version\" must be 1");
}

// Takes exactly eight hex digits in either case, with alpha required. For "ff8000ff" the second
// pair gives 8 * 16 + 0 = 128, so the colour is 255, 128, 0, 255.
Color4B parseColor(const json& v, const std::string& what) {
    std::string s = string(v, what);
    if (s.size() != 8) fail(what + " must be \"rrggbbaa\"");
    uint8_t c[4];
    for (int i = 0; i < 4; ++i) {
        int byte = 0;
        for (int j = 0; j < 2; ++j) {
            char ch = s[static_cast<std::size_t>(i * 2 + j)];
            int d = ch >= '0' && ch <= '9'   ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                             : -1;
            if (d < 0) fail(what + " must be \"rrggbbaa\"");
            byte = byte * 16 + d;
        }
        c[i] = static_cast<uint8_t>(byte);
    }
    return Color4B(c[0], c[1], c[2], c[3]);
}

template <typename F>
auto guarded(const std::string& fileName, std::string* error, F&& body) -> decltype(body()) {
    // Turns exceptions from body into an empty result, so body has to return an optional. Failure
    // carries the parser's own messages; the second clause takes what the JSON or standard library
    // throws. A null error simply drops the text.
    try {
        return body();
    } catch (const Failure& f) {
        if (error) *error = fileName + ": " + f.message;
    } catch (const std::exception& e) {
        if (error) *error = fileName + ": " + e.what();
    }
    return std::nullopt;
}

json parseJson(std::string_view text) {
    // The last argument turns off parse exceptions; bad text then yields a discarded value, which
    // is tested below.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) fail("not valid JSON");
    return doc;
}

// Fills a SkeletonData owned by the caller and keeps references to it and to the atlas, so both
// must outlive the parser. A failure throws partway and leaves the output half filled;
// SkeletonFile::parse then discards it.
class SkeletonParser {
public:
    SkeletonParser(SkeletonData& out, float scale, const AtlasData& atlas)
        : out_(out), scale_(scale), atlas_(atlas) {}

    // The order of the sections is fixed by their references: slots name bones and attachments,
    // and animations name bones, slots and attachments. Each name is resolved to an index at once,
    // so its target must already be stored.
    void parse(const json& doc, const std::string& fileName) {
        checkHeader(doc, "velmora-skeleton");
        if (const json* a = find(doc, "atlas"))
            out_.atlas = string(*a, "\"atlas\"");
        else
            out_.atlas = defaultAtlasName(fileName);
        if (const json* s = find(doc, "size")) {
            Vec2 v = pair(*s, "\"size\"");
            out_.size = Size(v.x * scale_, v.y * scale_);
        }
        const json* bones = find(doc, "bones");
        if (!bones || !bones->is_array() || bones->empty()) fail("\"bones\" must be a non-empty array");
        // The limit is checked before parsing, which also bounds the cost of the name lookups, as
        // each one scans the whole list.
        limit(bones->size(), "bones");
        for (std::size_t i = 0; i < bones->size(); ++i) parseBone((*bones)[i], i);
        if (const json* atts = find(doc, "attachments")) {
            if (!atts->is_object()) fail("\"attachments\" must be an object");
            limit(atts->size(), "attachments");
            // The JSON library iterates an object by sorted key, so attachment indices follow the
            // names and not the order in the file. Nothing may depend on file order here.
            for (auto it = atts->begin(); it != atts->end(); ++it) parseAttachment(it.key(), *it);
        }
        if (const json* slots = find(doc, "slots")) {
            if (!slots->is_array()) fail("\"slots\" must be an array");
            limit(slots->size(), "slots");
            // Slots are an array because their order carries meaning: it is the order in which
            // they are drawn.
            for (std::size_t i = 0; i < slots->size(); ++i) parseSlot((*slots)[i], i);
        }
        if (const json* anims = find(doc, "animations")) {
            if (!anims->is_object()) fail("\"animations\" must be an object");
            limit(anims->size(), "animations");
            for (auto it = anims->begin(); it != anims->end(); ++it) parseAnimation(it.key(), *it);
        }
    }

    // Swaps a lower-case ".json" ending for ".atlas" and keeps any directory: "hero.json" gives
    // "hero.atlas". A name without that ending just gets ".atlas" added.
    static std::string defaultAtlasName(const std::string& fileName) {
        std::string base = fileName;
        if (base.size() >= 5 && base.compare(base.size() - 5, 5, ".json") == 0) base.resize(base.size() - 5);
        return base + ".atlas";
    }

private:
    // A count equal to the limit is still accepted.
    static void limit(std::size_t n, const char* what) {
        if (n > kMaxSkeletonItems)
            fail(std::string("more than ") + std::to_string(kMaxSkeletonItems) + " " + what);
    }

    // Establishes the two rules that computeWorld relies on: parents come before children, and
    // only the first bone is a root. A first bone that names a parent fails, since no bone is
    // stored yet.
    void parseBone(const json& v, std::size_t index) {
        std::string where = "bone " + std::to_string(index);
        if (!v.is_object()) fail(where + " must be an object");
        BoneData b;
        const json* n = find(v, "name");
        if (!n) fail(where + " has no \"name\"");
        b.name = string(*n, where + " \"name\"");
        where = "bone \"" + b.name + "\"";
        // Lookups return the first match, so a second bone of the same name could never be
        // reached.
        if (out_.findBone(b.name) >= 0) fail("duplicate bone \"" + b.name + "\"");
        if (const json* p = find(v, "parent")) {
            std::string parent = string(*p, where + " \"parent\"");
            // The bone itself is stored only at the end of this method, so naming itself as parent
            // fails too.
            b.parent = out_.findBone(parent);
            if (b.parent < 0) fail(where + " names a parent \"" + parent + "\" that is not an earlier bone");
        } else if (index != 0) {
            fail(where + " has no \"parent\" (only the first bone may lack one)");
        }
        // Only lengths are multiplied by the load scale. Rotation is an angle and scale is a
        // ratio, so both stay as written; scaling the ratio would compound down the bone chain.
        if (const json* p = find(v, "position")) b.position = pair(*p, where + " \"position\"") * scale_;
        if (const json* r = find(v, "rotation")) b.rotation = number(*r, where + " \"rotation\"");
        if (const json* s = find(v, "scale")) b.scale = pair(*s, where + " \"scale\"");
        out_.bones.push_back(b);
    }

    // No duplicate check is needed, because the names are the keys of a JSON object and so are
    // unique by now.
    void parseAttachment(const std::string& name, const json& v) {
        std::string where = "attachment \"" + name + "\"";
        if (!v.is_object()) fail(where + " must be an object");
        AttachmentData a;
        a.name = name;
        const json* r = find(v, "region");
        if (!r) fail(where + " has no \"region\"");
        a.region = string(*r, where + " \"region\"");
        auto region = atlas_.regions.find(a.region);
        if (region == atlas_.regions.end()) fail(where + " names an unknown region \"" + a.region + "\"");
        if (const json* p = find(v, "position")) a.position = pair(*p, where + " \"position\"") * scale_;
        if (const json* x = find(v, "rotation")) a.rotation = number(*x, where + " \"rotation\"");
        if (const json* s = find(v, "scale")) a.scale = pair(*s, where + " \"scale\"");
        // The region's size serves as the default when the attachment gives none.
        Vec2 size(region->second.rect.size.width, region->second.rect.size.height);
        if (const json* s = find(v, "size")) {
            size = pair(*s, where + " \"size\"");
            if (size.x < 0 || size.y < 0) fail(where + " \"size\" must not be negative");
        }
        // The drawn size is scaled but texRect is not, since it addresses the atlas page. A 64x32
        // region loaded at scale 0.5 draws as 32x16 and still reads 64x32 from the page.
        a.size = Size(size.x * scale_, size.y * scale_);
        a.texRect = region->second.rect;
        a.rotated = region->second.rotated;
        out_.attachments.push_back(a);
    }

    // JSON null is the written form of "no attachment" and becomes -1, which draw skips. An
    // unknown name is an error, so a typo cannot silently hide a slot.
    int attachmentRef(const json& v, const std::string& what) {
        if (v.is_null()) return -1;
        std::string name = string(v, what);
        int i = out_.findAttachment(name);
        if (i < 0) fail(what + " names an unknown attachment \"" + name + "\"");
        return i;
    }

    // The bone is stored as an index that draw uses without a further check, so an unknown bone
    // has to fail here.
    void parseSlot(const json& v, std::size_t index) {
        std::string where = "slot " + std::to_string(index);
        if (!v.is_object()) fail(where + " must be an object");
        SlotData s;
        const json* n = find(v, "name");
        if (!n) fail(where + " has no \"name\"");
        s.name = string(*n, where + " \"name\"");
        where = "slot \"" + s.name + "\"";
        if (out_.findSlot(s.name) >= 0) fail("duplicate slot \"" + s.name + "\"");
        const json* b = find(v, "bone");
        if (!b) fail(where + " has no \"bone\"");
        std::string bone = string(*b, where + " \"bone\"");
        s.bone = out_.findBone(bone);
        if (s.bone < 0) fail(where + " names an unknown bone \"" + bone + "\"");
        if (const json* a = find(v, "attachment"))
            s.attachment = attachmentRef(*a, where + " \"attachment\"");
        if (const json* c = find(v, "color")) s.color = parseColor(*c, where + " \"color\"");
        out_.slots.push_back(s);
    }

    // The curve belongs to the key that starts a segment and shapes the way to the next one. A
    // missing entry means linear; an unknown or differently cased name is an error.
    static SkeletonCurve curve(const json& k, const std::string& where) {
        const json* c = find(k, "curve");
        if (!c) return SkeletonCurve::Linear;
        std::string s = string(*c, where + " \"curve\"");
        if (s == "linear") return SkeletonCurve::Linear;
        if (s == "stepped") return SkeletonCurve::Stepped;
        if (s == "in") return SkeletonCurve::In;
        if (s == "out") return SkeletonCurve::Out;
        if (s == "inout") return SkeletonCurve::InOut;
        fail(where + " has an unknown curve \"" + s + "\"");
    }

    // Works for all five kinds, with target as a bone or a slot index depending on kind. duration
    // is only ever raised, so after several calls it holds the latest key time of them all.
    SkeletonTimeline parseTimeline(SkeletonTimelineKind kind, int target, const json& keys,
                                   const std::string& where, float* duration) {
        if (!keys.is_array()) fail(where + " must be an array of keys");
        limit(keys.size(), "keys in one timeline");
        SkeletonTimeline tl;
        tl.kind = kind;
        tl.target = target;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const json& k = keys[i];
            std::string kw = where + " key " + std::to_string(i);
            if (!k.is_object()) fail(kw + " must be an object");
            SkeletonKey key;
            const json* t = find(k, "time");
            if (!t) fail(kw + " has no \"time\"");
            key.time = number(*t, kw + " \"time\"");
            if (key.time < 0) fail(kw + " has a negative time");
            // Sampling uses a binary search, which needs sorted times. Equal times are allowed and
            // make a jump: the value blends toward the first of the two keys, then continues from
            // the second.
            if (!tl.keys.empty() && key.time < tl.keys.back().time) fail(kw + " is out of time order");
            key.curve = curve(k, kw);
            if (kind == SkeletonTimelineKind::Attachment) {
                const json* n = find(k, "name");
                if (!n) fail(kw + " has no \"name\"");
                // A null name is valid here and hides the slot from this key on.
                key.attachment = attachmentRef(*n, kw + " \"name\"");
            } else {
                const json* v = find(k, "value");
                if (!v) fail(kw + " has no \"value\"");
                std::string vw = kw + " \"value\"";
                if (kind == SkeletonTimelineKind::Rotate) {
                    key.value[0] = number(*v, vw);
                } else if (kind == SkeletonTimelineKind::Color) {
                    Color4B c = parseColor(*v, vw);
                    // Channels are kept as floats from 0 to 255 so they can be blended like other
                    // values; apply rounds them back to bytes.
                    key.value[0] = c.r, key.value[1] = c.g, key.value[2] = c.b, key.value[3] = c.a;
                } else {
                    Vec2 p = pair(*v, vw);
                    // Translations are lengths and follow the load scale, while scale keys are
                    // factors and do not. At scale 0.5, a translate of [40, -10] is stored as 20
                    // and -5.
                    float s = kind == SkeletonTimelineKind::Translate ? scale_ : 1.0f;
                    key.value[0] = p.x * s, key.value[1] = p.y * s;
                }
            }
            if (key.time > *duration) *duration = key.time;
            tl.keys.push_back(key);
        }
        return tl;
    }

    // Bone and slot timelines go into one list and are told apart by their kind. lastKey is shared
    // by all of them, so it ends as the time of the latest key in the animation.
    void parseAnimation(const std::string& name, const json& v) {
        std::string where = "animation \"" + name + "\"";
        if (!v.is_object()) fail(where + " must be an object");
        AnimationData anim;
        anim.name = name;
        float lastKey = 0;
        if (const json* bones = find(v, "bones")) {
            if (!bones->is_object()) fail(where + " \"bones\" must be an object");
            for (auto it = bones->begin(); it != bones->end(); ++it) {
                int bone = out_.findBone(it.key());
                if (bone < 0) fail(where + " names an unknown bone \"" + it.key() + "\"");
                if (!it->is_object()) fail(where + " bone \"" + it.key() + "\" must be an object");
                for (auto t = it->begin(); t != it->end(); ++t) {
                    // Every branch below either sets kind or throws, so it has a value when
                    // parseTimeline is called.
                    SkeletonTimelineKind kind;
                    if (t.key() == "translate")
                        kind = SkeletonTimelineKind::Translate;
                    else if (t.key() == "rotate")
                        kind = SkeletonTimelineKind::Rotate;
                    else if (t.key() == "scale")
                        kind = SkeletonTimelineKind::Scale;
                    else
                        fail(where + " bone \"" + it.key() + "\" has an unknown timeline \"" + t.key() +
                             "\"");
                    anim.timelines.push_back(parseTimeline(
                        kind, bone, *t, where + " bone \"" + it.key() + "\" " + t.key(), &lastKey));
                }
            }
        }
        if (const json* slots = find(v, "slots")) {
            if (!slots->is_object()) fail(where + " \"slots\" must be an object");
            // Tracks that change the same property do not mix, but an attachment and a color
            // timeline on one slot are independent and can both be present.
            for (auto it = slots->begin(); it != slots->end(); ++it) {
                int slot = out_.findSlot(it.key());
                if (slot < 0) fail(where + " names an unknown slot \"" + it.key() + "\"");
                if (!it->is_object()) fail(where + " slot \"" + it.key() + "\" must be an object");
                for (auto t = it->begin(); t != it->end(); ++t) {
                    SkeletonTimelineKind kind;
                    if (t.key() == "attachment")
                        kind = SkeletonTimelineKind::Attachment;
                    else if (t.key() == "color")
                        kind = SkeletonTimelineKind::Color;
                    else
                        fail(where + " slot \"" + it.key() + "\" has an unknown timeline \"" + t.key() +
                             "\"");
                    anim.timelines.push_back(parseTimeline(
                        kind, slot, *t, where + " slot \"" + it.key() + "\" " + t.key(), &lastKey));
                }
            }
        }
        // Counts timelines without keys as well, since they are dropped only afterwards.
        limit(anim.timelines.size(), "timelines in one animation");
        // A timeline without keys changes nothing: dropped, so posing never
        // has to look for a key that is not there.
        anim.timelines.erase(std::remove_if(anim.timelines.begin(), anim.timelines.end(),
                                            [](const SkeletonTimeline& tl) { return tl.keys.empty(); }),
                             anim.timelines.end());
        // An explicit duration replaces the last key time and may be longer or shorter. With keys
        // up to 1.2 and a duration of 2, the last values hold for 0.8 before a loop wraps; with a
        // duration of 1, playback never gets to the final key.
        anim.duration = lastKey;
        if (const json* d = find(v, "duration")) {
            anim.duration = number(*d, where + " \"duration\"");
            if (anim.duration < 0) fail(where + " has a negative duration");
        }
        out_.animations[name] = std::move(anim);
    }

    SkeletonData& out_;
    float scale_;
    const AtlasData& atlas_;
};

}  // namespace

// The index is the same in SkeletonData and in SkeletonPose, so it can address either. The result
// is -1 when no bone has the name.
int SkeletonData::findBone(const std::string& name) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

// Animations store this index as the timeline target, so the slot order must not change once they
// are parsed.
int SkeletonData::findSlot(const std::string& name) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

// Slots and attachment keys keep the returned index, with -1 doubling as their "nothing shown"
// value, so callers have to tell a failed lookup apart first, as attachmentRef does.
int SkeletonData::findAttachment(const std::string& name) const {
    for (std::size_t i = 0; i < attachments.size(); ++i)
        if (attachments[i].name == name) return static_cast<int>(i);
    return -1;
}

// The result points into animations. AnimationState keeps it in its tracks, so the SkeletonData
// must outlive them and must not lose the entry.
const AnimationData* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

// Only the text is examined: the page name is stored without opening the image, and regions are
// not compared with its size. On failure the result is empty and error, if given, names the file
// and the reason.
std::optional<AtlasData> parseAtlas(std::string_view text, const std::string& fileName, std::string* error) {
    return guarded(fileName, error, [&]() -> std::optional<AtlasData> {
        json doc = parseJson(text);
        checkHeader(doc, "velmora-atlas");
        AtlasData atlas;
        const json* page = find(doc, "page");
        if (!page) fail("\"page\" is missing");
        atlas.page = string(*page, "\"page\"");
        const json* regions = find(doc, "regions");
        if (!regions || !regions->is_object()) fail("\"regions\" must be an object");
        if (regions->size() > kMaxSkeletonItems) fail("more than 1000 regions");
        for (auto it = regions->begin(); it != regions->end(); ++it) {
            std::string where = "region \"" + it.key() + "\"";
            if (!it->is_object()) fail(where + " must be an object");
            AtlasRegion r;
            const json* rect = find(*it, "rect");
            if (!rect || !rect->is_array() || rect->size() != 4)
                fail(where + " \"rect\" must be [x, y, w, h]");
            float v[4];
            for (std::size_t i = 0; i < 4; ++i) {
                v[i] = number((*rect)[i], where + " \"rect\"");
                // Zero is accepted, so a region may be empty; a negative origin or size is not.
                if (v[i] < 0) fail(where + " \"rect\" must not be negative");
            }
            r.rect = Rect(v[0], v[1], v[2], v[3]);
            if (const json* rot = find(*it, "rotated")) {
                if (!rot->is_boolean()) fail(where + " \"rotated\" must be true or false");
                r.rotated = rot->get<bool>();
            }
            atlas.regions[it.key()] = r;
        }
        return atlas;
    });
}

// Wraps the parsed JSON so that SkeletonFile can hold it through a pointer to a type completed
// only here.
struct SkeletonFile::Document {
    json value;
};

// Does not report bad input: invalid JSON just leaves doc_ null, and parse gives the error later.
// That way the atlas name is known in every case, and the caller can load the atlas that parse
// needs.
SkeletonFile::SkeletonFile(std::string_view text, std::string fileName) : fileName_(std::move(fileName)) {
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (!doc.is_discarded()) doc_ = std::make_unique<Document>(Document{std::move(doc)});
    // An "atlas" entry that is not a string falls back to the default name here, although parse
    // rejects it afterwards.
    const json* atlas = doc_ && doc_->value.is_object() ? find(doc_->value, "atlas") : nullptr;
    atlasName_ =
        atlas && atlas->is_string() ? atlas->get<std::string>() : SkeletonParser::defaultAtlasName(fileName_);
}

// Defined after Document because destroying the unique_ptr needs the complete type.
SkeletonFile::~SkeletonFile() = default;

// Leaves the stored document unchanged, so one SkeletonFile can be parsed again with another scale
// or atlas.
std::optional<SkeletonData> SkeletonFile::parse(float scale, const AtlasData& atlas,
                                                std::string* error) const {
    return guarded(fileName_, error, [&]() -> std::optional<SkeletonData> {
        // Catches NaN and infinity as well as zero and negative values, before the scale reaches
        // any position or size.
        if (!std::isfinite(scale) || scale <= 0) fail("the scale must be a positive number");
        if (!doc_) fail("not valid JSON");
        SkeletonData data;
        SkeletonParser(data, scale, atlas).parse(doc_->value, fileName_);
        return data;
    });
}

// For callers that already have the atlas; loading both files goes through SkeletonFile instead,
// so that the JSON is parsed only once.
std::optional<SkeletonData> parseSkeleton(std::string_view text, const std::string& fileName, float scale,
                                          const AtlasData& atlas, std::string* error) {
    return SkeletonFile(text, fileName).parse(scale, atlas, error);
}

// Gives a name even for text that is not valid JSON, in which case it is derived from fileName.
std::string atlasNameForSkeleton(std::string_view text, const std::string& fileName) {
    return SkeletonFile(text, fileName).atlasName();
}

}  // namespace engine
