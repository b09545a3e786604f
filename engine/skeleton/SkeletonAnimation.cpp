// Skeleton nodes: loading, track control, posing every frame and drawing slots.
#include "engine/skeleton/SkeletonAnimation.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/Redraw.h"
#include "engine/sprite/Quad.h"

namespace engine {

namespace {

// Shared ownership lets nodes keep using the data after the cache entry is gone.
struct Loaded {
    std::shared_ptr<const SkeletonData> data;
    std::shared_ptr<const AtlasData> atlas;
};

// The scale is part of the key because the parsed positions and sizes already have it multiplied
// in, so each scale needs its own copy.
std::map<std::tuple<std::string, std::string, float>, Loaded>& cache() {
    static std::map<std::tuple<std::string, std::string, float>, Loaded> c;
    return c;
}

// The skeleton text is read and its JSON parsed even on a cache hit, since the atlas name may come
// from it. On failure out is untouched and nothing is cached, so a later call tries the files
// again.
bool loadFiles(const std::string& skeletonFile, const std::string* atlasFile, float scale, Loaded* out) {
    FileUtils& files = FileUtils::instance();
    auto skelText = files.getStringFromFile(skeletonFile);
    if (!skelText) {
        VLOG("SkeletonAnimation: %s: file not found", skeletonFile.c_str());
        return false;
    }
    const SkeletonFile skeleton(*skelText, skeletonFile);
    const std::string& atlasName = atlasFile ? *atlasFile : skeleton.atlasName();
    // The key holds the resolved atlas name, so naming the atlas explicitly or leaving it to the
    // skeleton file reaches the same entry.
    auto key = std::make_tuple(skeletonFile, atlasName, scale);
    auto it = cache().find(key);
    if (it != cache().end()) {
        *out = it->second;
        return true;
    }
    auto atlasText = files.getStringFromFile(atlasName);
    if (!atlasText) {
        VLOG("SkeletonAnimation: %s: file not found", atlasName.c_str());
        return false;
    }
    std::string error;
    auto atlas = parseAtlas(*atlasText, atlasName, &error);
    if (!atlas) {
        VLOG("SkeletonAnimation: %s", error.c_str());
        return false;
    }
    // The atlas has to be parsed first, because attachments are checked against its regions and
    // take their texture rectangles from them.
    auto data = skeleton.parse(scale, *atlas, &error);
    if (!data) {
        VLOG("SkeletonAnimation: %s", error.c_str());
        return false;
    }
    Loaded l{std::make_shared<const SkeletonData>(std::move(*data)),
             std::make_shared<const AtlasData>(std::move(*atlas))};
    cache()[key] = l;
    *out = l;
    return true;
}

// A failed init deletes the node before it reaches autorelease, so it is never released twice. A
// null texture does not fail init; such a node is posed and timed but draws nothing.
SkeletonAnimation* make(const Loaded& l) {
    auto* s = new SkeletonAnimation();
    if (!s->init(l.data, TextureCache::instance().addImage(l.atlas->page))) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

}  // namespace

SkeletonAnimation::SkeletonAnimation() = default;

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonFile,
                                                     const std::string& atlasFile, float scale) {
    Loaded l;
    if (!loadFiles(skeletonFile, &atlasFile, scale, &l)) return nullptr;
    return make(l);
}

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonFile, float scale) {
    Loaded l;
    if (!loadFiles(skeletonFile, nullptr, scale, &l)) return nullptr;
    return make(l);
}

// Nodes already created hold their own reference to the skeleton data and keep working; the next
// load parses the files again.
void SkeletonAnimation::purgeCache() {
    cache().clear();
}

// data_ must be set before state_, which keeps only a raw pointer to it. Replacing state_ also
// drops any tracks and listener set earlier. The final refresh gives draw a valid pose before the
// first update.
bool SkeletonAnimation::init(std::shared_ptr<const SkeletonData> data, Texture* page) {
    if (!data || !Node::init()) return false;
    data_ = std::move(data);
    page_ = page;
    state_ = AnimationState(data_.get());
    setContentSize(data_->size);
    refreshPose();
    return true;
}

bool SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    Redraw::request();
    if (!state_.setAnimation(trackIndex, name, loop)) {
        VLOG("SkeletonAnimation: no animation \"%s\" (track %d)", name.c_str(), trackIndex);
        return false;
    }
    // Shows the first pose of the new animation right away instead of leaving the old one up until
    // the next update.
    refreshPose();
    return true;
}

bool SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    if (!state_.addAnimation(trackIndex, name, loop, delay)) {
        VLOG("SkeletonAnimation: no animation \"%s\" (track %d)", name.c_str(), trackIndex);
        return false;
    }
    // Matters when the track was idle: the animation then started at once rather than being
    // queued.
    refreshPose();
    return true;
}

void SkeletonAnimation::clearTracks() {
    state_.clearTracks();
    // With no tracks left, apply yields the plain setup pose.
    refreshPose();
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    state_.clearTrack(trackIndex);
    refreshPose();
}

void SkeletonAnimation::setCompleteListener(CompleteListener listener) {
    state_.setCompleteListener(std::move(listener));
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// The order matters: apply rewrites the local bone values, and computeWorld turns them into the
// transforms that draw reads.
void SkeletonAnimation::refreshPose() {
    state_.apply(pose_);
    pose_.computeWorld(*data_);
}

void SkeletonAnimation::update(float dt) {
    // The listener may clear tracks or remove this node.
    RefPtr<SkeletonAnimation> keep(this);
    state_.update(dt * timeScale_);
    // Runs after the listener, so an animation it started or cleared already shows in this frame's
    // pose.
    refreshPose();
}

// Slots are emitted in data order, so later slots come after earlier ones in the queue.
void SkeletonAnimation::draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) {
    if (!data_ || !page_) return;
    Color3B tint = getDisplayedColor();
    for (std::size_t i = 0; i < data_->slots.size() && i < pose_.slots.size(); ++i) {
        const SlotPose& slot = pose_.slots[i];
        // A negative index means the slot shows nothing at present.
        if (slot.attachment < 0) continue;
        const AttachmentData& att = data_->attachments[static_cast<std::size_t>(slot.attachment)];
        const AffineTransform& bone = pose_.world[static_cast<std::size_t>(data_->slots[i].bone)];
        float rad = att.rotation * 3.14159265358979f / 180.0f;
        float c = std::cos(rad), s = std::sin(rad);
        AffineTransform local{c * att.scale.x, -s * att.scale.x, s * att.scale.y,
                              c * att.scale.y, att.position.x,   att.position.y};
        Size size = att.size.value_or(Size());
        // The quad is centred on the attachment's origin, so its rotation and scale act about its
        // middle.
        Rect rect(-size.width / 2, -size.height / 2, size.width, size.height);
        // Channels are multiplied as fractions of 255: 200 under a tint of 128 gives 200 * 128 /
        // 255 = 100, and a tint of 255 changes nothing.
        Color4B color(static_cast<uint8_t>(slot.color.r * tint.r / 255),
                      static_cast<uint8_t>(slot.color.g * tint.g / 255),
                      static_cast<uint8_t>(slot.color.b * tint.b / 255),
                      static_cast<uint8_t>(slot.color.a * displayedOpacity / 255));
        // Read from right to left, the product places the quad on its bone, the bone in the
        // skeleton and the skeleton in the scene.
        emitQuad(queue, page_.get(), world * bone * local, rect,
                 quadUvForRect(page_.get(), att.texRect, att.rotated), color);
    }
}

}  // namespace engine
