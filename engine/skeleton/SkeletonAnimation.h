// A node that plays a skeleton file's animations on tracks and draws one quad per slot.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/io/Texture.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class SkeletonAnimation : public Node {
public:
    using CompleteListener = AnimationState::CompleteListener;

    // A skeleton from its file and atlas, positions and sizes multiplied by
    // scale. Null (logged) when either file is missing or malformed.
    static SkeletonAnimation* createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                             float scale = 1);
    // The atlas named in the skeleton file (or beside it).
    static SkeletonAnimation* createWithFile(const std::string& skeletonFile, float scale = 1);
    SkeletonAnimation();
    using Node::init;
    bool init(std::shared_ptr<const SkeletonData> data, Texture* page);

    // See AnimationState; false (logged) for an unknown animation.
    bool setAnimation(int trackIndex, const std::string& name, bool loop);
    bool addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    void clearTracks();
    void clearTrack(int trackIndex = 0);
    // Called with the track index and how many times its animation has
    // completed, each time a track's animation reaches its end.
    void setCompleteListener(CompleteListener listener);
    // Speed of every track (1 normal).
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float getTimeScale() const { return timeScale_; }

    const SkeletonData& getData() const { return *data_; }
    const AnimationState& getState() const { return state_; }
    // The pose shown now (after the last update).
    const SkeletonPose& getPose() const { return pose_; }
    // Name of the animation on a track, "" when none.
    std::string getCurrentAnimation(int trackIndex) const { return state_.currentAnimation(trackIndex); }

    // Drops cached skeleton files (tests).
    static void purgeCache();

    void onEnter() override;
    void update(float dt) override;
    void draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) override;

private:
    void refreshPose();

    std::shared_ptr<const SkeletonData> data_;
    RefPtr<Texture> page_;
    AnimationState state_{nullptr};
    SkeletonPose pose_;
    float timeScale_ = 1;
};

}  // namespace engine
