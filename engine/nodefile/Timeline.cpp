// Playing node-file timelines frame by frame.
#include "engine/nodefile/Timeline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/nodefile/TimelineEval.h"
#include "engine/scene/Node.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ImageView.h"

namespace engine {

namespace {

// A frame's worth of time is never lost to rounding of summed frame times.
constexpr double kFrameEpsilon = 1e-6;

// Calls visit on root's descendants in file order (depth first, each node
// before its children), not looking into nested files below their top node,
// until visit returns true. A read-only walk: nothing runs during it that
// could change the children.
template <typename Visit>
bool walkFile(Node* node, Visit& visit) {
    for (Node* child : node->getChildren()) {
        if (visit(child)) return true;
        if (!child->holdsNestedFile() && walkFile(child, visit)) return true;
    }
    return false;
}

// The track's two numbers at frame: worked out at load time where the file
// kept them, else sampled from the keys.
void numbersAt(Timeline::BoundTrack& b, int frame, float* value) {
    const auto at = static_cast<std::size_t>(frame) * 2;
    if (frame >= 0 && at + 1 < b.valueCount) {
        value[0] = b.values[at];
        value[1] = b.values[at + 1];
        return;
    }
    const TrackSample s = sampleTrack(*b.track, frame, &b.cursor);
    value[0] = s.value[0];
    value[1] = s.value[1];
}

// A track's opacity as a byte: clamped to 0..255 and rounded half away
// from zero (as lround does), NaN as 0, without the library calls.
uint8_t opacityByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    const int whole = static_cast<int>(v);
    return static_cast<uint8_t>(whole + (v - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

void applySample(Timeline::BoundTrack& b, int frame) {
    Node* node = b.node.get();
    float v[2] = {0, 0};
    if (b.property != TrackProperty::Visible && b.property != TrackProperty::Picture) numbersAt(b, frame, v);
    switch (b.property) {
        case TrackProperty::Position:
            node->setPosition(Vec2(v[0], v[1]));
            break;
        case TrackProperty::Scale:
            node->setScaleX(v[0]);
            node->setScaleY(v[1]);
            break;
        case TrackProperty::Rotation:
            node->setRotation(v[0]);
            break;
        case TrackProperty::Opacity:
            node->setOpacity(opacityByte(v[0]));
            break;
        case TrackProperty::Visible:
            node->setVisible(sampleTrack(*b.track, frame, &b.cursor).flag);
            break;
        case TrackProperty::Picture: {
            const TrackSample s = sampleTrack(*b.track, frame, &b.cursor);
            // Loading a picture costs; only change it when the key changes.
            if (b.lastPicture == s.picture) break;
            b.lastPicture = s.picture;
            if (auto* sprite = dynamic_cast<Sprite*>(node))
                sprite->setTexture(*s.picture);
            else if (auto* image = dynamic_cast<ImageView*>(node))
                image->loadTexture(*s.picture);
            break;
        }
    }
}

}  // namespace

Node* findNodeInFile(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (name.empty() || root->getName() == name) return root;
    Node* found = nullptr;
    auto match = [&](Node* n) {
        if (n->getName() != name) return false;
        found = n;
        return true;
    };
    walkFile(root, match);
    return found;
}

Timeline* Timeline::create(std::shared_ptr<const NodeFileData> file) {
    return createAutoreleased<Timeline>(std::move(file));
}

bool Timeline::init(std::shared_ptr<const NodeFileData> file) {
    if (!file) return false;
    file_ = std::move(file);
    duration_ = file_->timeline ? file_->timeline->duration : 0;
    return true;
}

void Timeline::gotoFrameAndPlay(int start, bool loop) {
    ++generation_;
    start_ = std::max(0, std::min(start, duration_));
    loop_ = loop;
    playing_ = true;
    elapsed_ = 0;
    advanced_ = 0;
    lastReported_ = false;
    frame_ = start_;
    if (target_) show(frame_);
}

void Timeline::gotoFrameAndPause(int frame) {
    gotoFrameAndPlay(frame, loop_);
    playing_ = false;
}

void Timeline::bindTracks() {
    bound_.clear();
    if (!file_->timeline || !target_) return;
    const TimelineDesc& tl = *file_->timeline;
    // Each target's node as findNodeInFile finds it, in one walk for all
    // (into a list kept from call to call: nothing in the walk binds).
    thread_local std::vector<Node*> nodes;
    nodes.assign(tl.targets.size(), nullptr);
    std::size_t open = 0;
    for (std::size_t i = 0; i < tl.targets.size(); ++i) {
        if (tl.targets[i].empty() || target_->getName() == tl.targets[i])
            nodes[i] = target_;
        else
            ++open;
    }
    auto match = [&](Node* n) {
        const std::string& name = n->getName();
        if (name.empty()) return false;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i] || tl.targets[i] != name) continue;
            nodes[i] = n;
            --open;
            break;
        }
        return open == 0;
    };
    if (open > 0) walkFile(target_, match);
    // Tracks of names the tree lacks show nothing. The others go property
    // by property (the file's show order), so that showing a frame takes the
    // same path track after track; within a property they keep the file's
    // order, which decides between two tracks of one node.
    bound_.reserve(tl.tracks.size());
    auto bind = [&](const TimelineTrack& track) {
        Node* node = track.targetIndex < nodes.size() ? nodes[track.targetIndex] : nullptr;
        if (!node) return;
        BoundTrack b;
        b.track = &track;
        b.node = RefPtr<Node>(node);
        b.property = track.property;
        b.values = track.frameValues.data();
        b.valueCount = track.frameValues.size();
        bound_.push_back(std::move(b));
    };
    for (std::size_t i : tl.showOrder) bind(tl.tracks[i]);
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
    ++generation_;
    bindTracks();
    elapsed_ = 0;
    advanced_ = 0;
    lastReported_ = false;
    frame_ = start_;
    show(frame_);
}

void Timeline::stop() {
    bound_.clear();
    Action::stop();
}

void Timeline::show(int frame) {
    for (BoundTrack& b : bound_) applySample(b, frame);
}

bool Timeline::advanceOneFrame(bool showNow) {
    if (frame_ >= duration_) {
        if (!loop_) return false;
        frame_ = start_;
    } else {
        ++frame_;
    }
    if (showNow) show(frame_);
    return true;
}

double Timeline::secondsUntilChange() const {
    return target_ && !playing_ ? std::numeric_limits<double>::infinity() : 0.0;
}

bool Timeline::step(float& dt) {
    if (!target_) {
        done_ = true;
        return true;
    }
    if (!playing_) {
        dt = 0;
        return false;
    }
    // Call-backs may stop this action, remove its node or restart it.
    RefPtr<Timeline> keep(this);
    elapsed_ += dt;
    const long long due = static_cast<long long>(std::floor(elapsed_ * kFramesPerSecond + kFrameEpsilon));
    const unsigned generation = generation_;
    auto interrupted = [&] { return !target_ || generation != generation_ || !playing_; };
    // Without a frame call-back nobody sees the frames in between: a long
    // step samples the tracks once, at the frame it ends on (or before the
    // last-frame call-back), which leaves the nodes as sampling every frame would.
    bool unshown = false;
    auto showPending = [&] {
        if (unshown && target_) show(frame_);
        unshown = false;
    };
    for (;;) {
        if (frame_ == duration_ && !lastReported_) {
            lastReported_ = true;
            showPending();
            if (onLastFrame_) {
                // Taken out for the call, which may set another one, and
                // put back unless it did: no copy of what it holds.
                auto fn = std::move(onLastFrame_);
                onLastFrame_ = nullptr;
                const unsigned sets = lastFrameSets_;
                fn();
                if (lastFrameSets_ == sets) onLastFrame_ = std::move(fn);
                if (interrupted()) break;
            }
            if (!loop_) {
                // The time past the last frame goes to whatever runs next.
                dt = static_cast<float>(
                    std::max(0.0, elapsed_ - static_cast<double>(advanced_) / kFramesPerSecond));
                done_ = true;
                return true;
            }
        }
        if (advanced_ >= due || !advanceOneFrame(onFrame_ != nullptr)) break;
        unshown = !onFrame_;
        ++advanced_;
        lastReported_ = false;
        if (onFrame_) {
            auto fn = onFrame_;
            fn(frame_);
            if (interrupted()) break;
        }
    }
    showPending();
    dt = 0;
    if (!target_) {
        done_ = true;
        return true;
    }
    return false;
}

}  // namespace engine
