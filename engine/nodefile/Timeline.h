// The animation of a node file, run as an action on the tree built from the same file.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/nodefile/NodeFileData.h"

namespace engine {

class Node;

// Shows frames at 60 per second. The frame call-back gets the frame number
// each time the shown frame changes (not for the frame shown at the start);
// the last-frame call-back runs each time the last frame is reached (every
// loop); a one-shot timeline then finishes, leaving the last frame shown.
// A timeline that is run without gotoFrameAndPlay plays once from frame 0.
class Timeline : public Action {
public:
    static constexpr int kFramesPerSecond = 60;

    static Timeline* create(std::shared_ptr<const NodeFileData> file);

    // Plays from frame start, looping (back to start) or not.
    void gotoFrameAndPlay(int start, bool loop);
    void gotoFrameAndPlay(int start) { gotoFrameAndPlay(start, loop_); }
    // Shows frame and holds it.
    void gotoFrameAndPause(int frame);
    void pause() { playing_ = false; }
    void resume() { playing_ = true; }
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    int getCurrentFrame() const { return frame_; }
    int getStartFrame() const { return start_; }
    // The last frame.
    int getDuration() const { return duration_; }

    void setFrameEventCallFunc(std::function<void(int)> fn) { onFrame_ = std::move(fn); }
    void clearFrameEventCallFunc() { onFrame_ = nullptr; }
    void setLastFrameCallFunc(std::function<void()> fn) {
        ++lastFrameSets_;
        onLastFrame_ = std::move(fn);
    }
    void clearLastFrameCallFunc() {
        ++lastFrameSets_;
        onLastFrame_ = nullptr;
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    bool step(float& dt) override;
    // A paused timeline shows the same frame until resumed.
    double secondsUntilChange() const override;

    Timeline() = default;
    bool init(std::shared_ptr<const NodeFileData> file);

    // A track and the node it moves, with what showing it needs at hand.
    struct BoundTrack {
        const TimelineTrack* track = nullptr;
        RefPtr<Node> node;
        TrackProperty property = TrackProperty::Position;
        const float* values = nullptr;  // the track's frameValues
        std::size_t valueCount = 0;
        std::size_t cursor = 0;  // where the last sample found its keys
        const std::string* lastPicture = nullptr;
    };

private:
    void bindTracks();
    void show(int frame);
    // Moves one frame on, sampling the tracks there unless showNow is
    // false; false when a one-shot run is over.
    bool advanceOneFrame(bool showNow);

    std::shared_ptr<const NodeFileData> file_;
    std::vector<BoundTrack> bound_;
    int duration_ = 0;
    int start_ = 0;
    int frame_ = 0;
    bool loop_ = false;
    bool playing_ = true;
    bool lastReported_ = false;
    double elapsed_ = 0;       // since the start frame, seconds
    long long advanced_ = 0;   // frames moved since the start frame
    unsigned generation_ = 0;  // bumped by every restart
    std::function<void(int)> onFrame_;
    std::function<void()> onLastFrame_;
    unsigned lastFrameSets_ = 0;  // calls that set or cleared onLastFrame_
};

// The first node named name in root's tree (root included), looking into
// nested node files only at their own top node.
Node* findNodeInFile(Node* root, const std::string& name);

}  // namespace engine
