// Skeleton and atlas files: bones, slots, attachments and animations, validated.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Geometry.h"

namespace engine {

struct AtlasRegion {
    Rect rect;  // pixels, from the page's top-left
    bool rotated = false;
};

struct AtlasData {
    std::string page;
    std::map<std::string, AtlasRegion> regions;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone; -1 for the root
    Vec2 position;
    float rotation = 0;  // degrees, clockwise
    Vec2 scale{1, 1};
};

struct AttachmentData {
    std::string name;
    std::string region;
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    std::optional<Size> size;  // drawn size before scale; the region's size when absent in the file
    Rect texRect;              // the region in the atlas page, pixels
    bool rotated = false;      // the region is stored turned
};

struct SlotData {
    std::string name;
    int bone = 0;
    int attachment = -1;  // index into attachments; -1 shows nothing
    Color4B color;
};

enum class SkeletonCurve { Linear, Stepped, In, Out, InOut };

struct SkeletonKey {
    float time = 0;
    float value[4] = {0, 0, 0, 0};  // translate/scale x y, rotate angle, colour r g b a (0..255)
    int attachment = -1;            // attachment keys
    SkeletonCurve curve = SkeletonCurve::Linear;
};

enum class SkeletonTimelineKind { Translate, Rotate, Scale, Attachment, Color };

struct SkeletonTimeline {
    SkeletonTimelineKind kind = SkeletonTimelineKind::Translate;
    int target = 0;  // bone index, or slot index for attachment and colour
    std::vector<SkeletonKey> keys;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<SkeletonTimeline> timelines;
};

struct SkeletonData {
    std::string atlas;  // atlas file name
    Size size;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<AttachmentData> attachments;
    std::map<std::string, AnimationData> animations;

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    int findAttachment(const std::string& name) const;
    const AnimationData* findAnimation(const std::string& name) const;
};

constexpr std::size_t kMaxSkeletonItems = 1000;

// Parses an atlas file; on failure nothing, error "<file>: <problem>".
std::optional<AtlasData> parseAtlas(std::string_view text, const std::string& fileName, std::string* error);
// A skeleton file's text parsed once, so the atlas it names can be read
// before the skeleton is checked against that atlas.
class SkeletonFile {
public:
    SkeletonFile(std::string_view text, std::string fileName);
    ~SkeletonFile();

    // Its "atlas" key when that is a string, else the same name with ".atlas".
    const std::string& atlasName() const { return atlasName_; }
    // The skeleton, positions and sizes multiplied by scale, its attachments
    // checked against the atlas; on failure nothing and an error.
    std::optional<SkeletonData> parse(float scale, const AtlasData& atlas, std::string* error) const;

private:
    struct Document;
    std::unique_ptr<Document> doc_;  // null when the text is not valid JSON
    std::string fileName_, atlasName_;
};

// Parses a skeleton file (see SkeletonFile::parse).
std::optional<SkeletonData> parseSkeleton(std::string_view text, const std::string& fileName, float scale,
                                          const AtlasData& atlas, std::string* error);
// The atlas named by a skeleton file (see SkeletonFile::atlasName).
std::string atlasNameForSkeleton(std::string_view text, const std::string& fileName);

}  // namespace engine
