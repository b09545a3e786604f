// Playing node-file timelines frame by frame.
#include "engine/nodefile/Timeline.h"

#include <algorithm>
#include <cmath>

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

void applySample(Node* node, const TimelineTrack& track, int frame, std::size_t* cursor,
                 const std::string** lastPicture) {
    TrackSample s;
    const auto at = static_cast<std::size_t>(frame) * 2;
    if (frame >= 0 && at + 1 < track.frameValues.size()) {
        s.value[0] = track.frameValues[at];
        s.value[1] = track.frameValues[at + 1];
    } else {
        s = sampleTrack(track, frame, cursor);
    }
    switch (track.property) {
        case TrackProperty::Position:
            node->setPosition(Vec2(s.value[0], s.value[1]));
            break;
        case TrackProperty::Scale:
            node->setScaleX(s.value[0]);
            node->setScaleY(s.value[1]);
            break;
        case TrackProperty::Rotation:
            node->setRotation(s.value[0]);
            break;
        case TrackProperty::Opacity:
            node->setOpacity(
                static_cast<uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, s.value[0])))));
            break;
        case TrackProperty::Visible:
            node->setVisible(s.flag);
            break;
        case TrackProperty::Picture:
            // Loading a picture costs; only change it when the key changes.
            if (*lastPicture == s.picture) break;
            *lastPicture = s.picture;
            if (auto* sprite = dynamic_cast<Sprite*>(node))
                sprite->setTexture(*s.picture);
            else if (auto* image = dynamic_cast<ImageView*>(node))
                image->loadTexture(*s.picture);
            break;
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
    // Each track's node as findNodeInFile finds it, in one walk for all.
    const std::vector<TimelineTrack>& tracks = file_->timeline->tracks;
    bound_.reserve(tracks.size());
    std::size_t open = 0;
    for (const TimelineTrack& track : tracks) {
        const bool root = track.target.empty() || target_->getName() == track.target;
        bound_.push_back(Bound{&track, RefPtr<Node>(root ? target_ : nullptr)});
        if (!root) ++open;
    }
    auto match = [&](Node* n) {
        const std::string& name = n->getName();
        if (name.empty()) return false;
        for (Bound& b : bound_) {
            if (b.node || b.track->target != name) continue;
            b.node = RefPtr<Node>(n);
            --open;
        }
        return open == 0;
    };
    if (open > 0) {
        walkFile(target_, match);
        // Tracks of names the tree lacks show nothing.
        bound_.erase(std::remove_if(bound_.begin(), bound_.end(), [](const Bound& b) { return !b.node; }),
                     bound_.end());
    }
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
    for (Bound& b : bound_) applySample(b.node.get(), *b.track, frame, &b.cursor, &b.lastPicture);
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
                auto fn = onLastFrame_;
                fn();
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
