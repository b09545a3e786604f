// The parsed, validated contents of a node file: a description tree and its timeline.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/EaseCurves.h"
#include "engine/math/Geometry.h"

namespace engine {

enum class NodeKind {
    Node,
    Layer,
    ColorLayer,
    Sprite,
    ImageView,
    Button,
    Text,
    CharMap,
    LoadingBar,
    ScrollView,
    ProjectNode,
    Particle
};

// Placement rules the layout pass applies against the parent's content size.
struct LayoutSpec {
    std::optional<Vec2> percentPosition;
    std::optional<Vec2> percentSize;
    std::optional<float> left, right, top, bottom;
    std::optional<bool> stretch;  // the content size becomes the parent's size
};

struct NodeDesc {
    NodeKind kind = NodeKind::Node;
    std::string name;
    int tag = -1;
    Vec2 position;
    std::optional<Vec2> anchor;
    std::optional<Size> size;
    Vec2 scale{1, 1};
    float rotation = 0;
    bool visible = true;
    uint8_t opacity = 255;
    Color3B color;
    int zOrder = 0;
    std::optional<LayoutSpec> layout;
    std::vector<NodeDesc> children;

    // Kind-specific keys; only those of the node's kind are read.
    Color4B fill{255, 255, 255, 255};
    std::string picture;  // Sprite, ImageView, CharMap, LoadingBar
    std::string normal, pressed, disabled;
    float zoomScale = -0.1f;
    bool pressedZoom = true;
    bool enabled = true;
    std::string font, text;
    Size cellSize;
    char startChar = '0';
    float percent = 0;
    bool fillFromRight = false;
    Size innerSize;
    bool swallowTouches = true;
    bool bounce = false;
    std::string file;  // ProjectNode (".csb"), Particle (".plist")
    bool play = false, playLoop = false;
};

enum class TrackProperty { Position, Scale, Rotation, Opacity, Visible, Picture };
constexpr TrackProperty kTrackProperties[] = {TrackProperty::Position, TrackProperty::Scale,
                                              TrackProperty::Rotation, TrackProperty::Opacity,
                                              TrackProperty::Visible,  TrackProperty::Picture};
enum class Ease { Linear, In, Out, InOut };

struct TimelineKey {
    int frame = 0;
    float value[2] = {0, 0};  // numbers: position/scale use both, rotation/opacity the first
    bool flag = false;        // visible
    std::string picture;
    Ease ease = Ease::Linear;  // shapes the segment that starts here
};

struct TimelineTrack {
    std::string target;           // node name in the file; "" is the root
    std::size_t targetIndex = 0;  // of target among the timeline's targets
    TrackProperty property = TrackProperty::Position;
    std::vector<TimelineKey> keys;  // sorted by frame, never empty
    // Numbers only: the two values sampleTrack gives at each frame from 0 to
    // the timeline's last, worked out once, as effects play them every
    // frame. Empty for flags and pictures and past a file's budget.
    std::vector<float> frameValues;
};

struct TimelineDesc {
    int duration = 0;  // last frame
    std::vector<TimelineTrack> tracks;
    // The tracks' target names, each once, in order of first use: a timeline
    // binds its tracks by looking each name up once.
    std::vector<std::string> targets;
    // Indexes of tracks property by property (kTrackProperties' order), in
    // file order within a property: the order a timeline shows them in.
    std::vector<std::size_t> showOrder;
};

struct NodeFileData {
    Size designSize{480, 800};
    NodeDesc root;
    std::optional<TimelineDesc> timeline;
    std::size_t nodeCount = 0;  // nodes of this file, nested files not counted
};

// Limits that keep a hostile file from exhausting the stack or memory.
constexpr std::size_t kMaxNodeFileNodes = 10000;
constexpr int kMaxNodeFileTreeDepth = 100;
constexpr int kMaxNestedNodeFiles = 8;
// Values a file's tracks may keep worked out per frame (4 bytes each).
constexpr std::size_t kMaxFrameValuesPerFile = 1u << 18;

// Parses and validates a node file's text. On failure returns nothing and
// sets error to "<fileName>: <problem>".
std::optional<NodeFileData> parseNodeFile(std::string_view text, const std::string& fileName,
                                          std::string* error);

// Shapes t in 0..1 along an ease curve (quadratic in, out and in-out).
// Inline: every timeline track runs it every frame.
inline float applyEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::In:
            return easeInQuad(t);
        case Ease::Out:
            return easeOutQuad(t);
        case Ease::InOut:
            return easeInOutQuad(t);
    }
    return t;
}
// Parses an ease name; false for an unknown one.
bool parseEaseName(const std::string& name, Ease* ease);

}  // namespace engine
