// Tracks of skeleton animations: timing, queues, loops, completion events, posing.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

struct BonePose {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
};

struct SlotPose {
    int attachment = -1;
    Color4B color;
};

struct SkeletonPose {
    std::vector<BonePose> bones;
    std::vector<SlotPose> slots;
    // Node-to-skeleton transform of each bone (y up, clockwise degrees).
    std::vector<AffineTransform> world;

    // The setup pose of data.
    void reset(const SkeletonData& data);
    // Fills world from bones.
    void computeWorld(const SkeletonData& data);
};

// Value of one timeline at a time (between keys per its curve; clamped
// outside them). Rotate gives one number, translate/scale two, colour four.
void sampleSkeletonTimeline(const SkeletonTimeline& tl, float time, float out[4]);

class AnimationState {
public:
    // (track index, completions of that animation so far)
    using CompleteListener = std::function<void(int trackIndex, int loopCount)>;

    explicit AnimationState(const SkeletonData* data) : data_(data) {}

    // Starts name on track at time 0, dropping what played or waited there.
    // False (nothing changes) for an unknown name or a negative track.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queues name after the track's current animation (delay > 0: that long
    // after the current one began; else when it completes).
    bool addAnimation(int track, const std::string& name, bool loop, float delay);
    void clearTrack(int track);
    void clearTracks();
    void setCompleteListener(CompleteListener listener) { listener_ = std::move(listener); }

    // Advances every track by dt and then calls the listener for each
    // completion, in track order; the listener may change any track.
    void update(float dt);
    // The setup pose with every track applied, lowest track first.
    void apply(SkeletonPose& pose) const;

    // Name of the animation playing on track, "" when none.
    std::string currentAnimation(int track) const;
    float trackTime(int track) const;
    // True while some track plays a one-shot animation that has not completed
    // or has a successor queued (loops never finish, so they do not count).
    bool isFinishing() const;

private:
    struct Queued {
        const AnimationData* anim;
        bool loop;
        float delay;
    };
    struct Track {
        const AnimationData* anim = nullptr;
        bool loop = false;
        double time = 0;
        int completions = 0;
        std::deque<Queued> queue;
        // When the front of the queue starts, in the current entry's time.
        double nextStart = 0;
    };
    static double startOf(const Track& t, const Queued& q);
    void advance(int index, Track& t, double dt, std::vector<std::pair<int, int>>& events);

    const SkeletonData* data_;
    std::map<int, Track> tracks_;
    CompleteListener listener_;
};

}  // namespace engine
