// Skeleton animation timing and posing.
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/math/EaseCurves.h"

namespace engine {

namespace {

// Bounds the work of one update when a very short loop meets a long frame.
constexpr int kMaxEventsPerTrackUpdate = 64;

// Maps the fraction of the way between two keys to a blend weight. Stepped gives 0 throughout, so
// the earlier key's value holds until the next key is reached.
float curveT(SkeletonCurve c, float t) {
    switch (c) {
        case SkeletonCurve::Linear:
            return t;
        case SkeletonCurve::Stepped:
            return 0;
        case SkeletonCurve::In:
            return easeInQuad(t);
        case SkeletonCurve::Out:
            return easeOutQuad(t);
        case SkeletonCurve::InOut:
            return easeInOutQuad(t);
    }
    return t;
}

}  // namespace

// Overwrites every bone and slot, so nothing survives from an earlier pose. world is left as it
// was; computeWorld has to run afterwards to match the new bones.
void SkeletonPose::reset(const SkeletonData& data) {
    bones.resize(data.bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        bones[i].position = data.bones[i].position;
        bones[i].rotation = data.bones[i].rotation;
        bones[i].scale = data.bones[i].scale;
    }
    slots.resize(data.slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i].attachment = data.slots[i].attachment;
        slots[i].color = data.slots[i].color;
    }
}

// One forward pass is enough because a parent always has a lower index than its children, which
// the skeleton parser enforces. With another order, a child would read a parent transform from the
// previous pose.
void SkeletonPose::computeWorld(const SkeletonData& data) {
    world.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const BonePose& b = bones[i];
        float rad = b.rotation * 3.14159265358979f / 180.0f;
        float c = std::cos(rad), s = std::sin(rad);
        AffineTransform local{c * b.scale.x, -s * b.scale.x, s * b.scale.y,
                              c * b.scale.y, b.position.x,   b.position.y};
        int parent = data.bones[i].parent;
        world[i] = parent >= 0 ? world[static_cast<std::size_t>(parent)] * local : local;
    }
}

// Needs at least one key, with times in ascending order for the binary search. With linear keys of
// 10 at time 1 and 20 at time 3, time 1.5 gives a fraction of 0.25 and a result of 12.5.
void sampleSkeletonTimeline(const SkeletonTimeline& tl, float time, float out[4]) {
    const auto& keys = tl.keys;
    // Finds the first key strictly later than time, so of several keys at the same time the last
    // one wins.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const SkeletonKey& k) { return t < k.time; });
    const SkeletonKey& at = next == keys.begin() ? keys.front() : *(next - 1);
    for (int i = 0; i < 4; ++i) out[i] = at.value[i];
    if (next == keys.begin() || next == keys.end()) return;
    const SkeletonKey& to = *next;
    float span = to.time - at.time;
    float t = span > 0 ? curveT(at.curve, (time - at.time) / span) : 1.0f;
    for (int i = 0; i < 4; ++i) out[i] = at.value[i] + (to.value[i] - at.value[i]) * t;
}

// The lookup comes before tracks_ is touched, so a failed call leaves the track playing. Assigning
// a fresh Track also drops the queue and the completion count.
bool AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    const AnimationData* anim = data_ ? data_->findAnimation(name) : nullptr;
    if (!anim || track < 0) return false;
    Track& t = tracks_[track];
    t = Track();
    t.anim = anim;
    t.loop = loop;
    return true;
}

// Gives the start of q on the clock of t, the entry before it. A 2 second loop at time 5 hands
// over at 2 * (2 + 1) = 6, the end of the running pass; exactly at time 4 it still plays one more
// pass.
double AnimationState::startOf(const Track& t, const Queued& q) {
    if (q.delay > 0) return q.delay;
    if (!t.anim) return 0;
    double d = t.anim->duration;
    if (t.loop && d > 0) return d * (std::floor(t.time / d) + 1);
    return d;
}

bool AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay) {
    const AnimationData* anim = data_ ? data_->findAnimation(name) : nullptr;
    if (!anim || track < 0) return false;
    auto it = tracks_.find(track);
    // On an idle track there is nothing to wait for, so the animation starts at once and delay is
    // not used.
    if (it == tracks_.end() || !it->second.anim) return setAnimation(track, name, loop);
    Track& t = it->second;
    t.queue.push_back(Queued{anim, loop, delay});
    // Only the front entry gets a start time. Later ones depend on the clock of an entry that has
    // not begun, so advance works theirs out when they reach the front.
    if (t.queue.size() == 1) t.nextStart = startOf(t, t.queue.front());
    return true;
}

void AnimationState::clearTrack(int track) {
    tracks_.erase(track);
}

void AnimationState::clearTracks() {
    tracks_.clear();
}

// Completions are only recorded here; update reports them later. The loop repeats because one long
// dt can pass through several queued animations.
void AnimationState::advance(int index, Track& t, double dt, std::vector<std::pair<int, int>>& events) {
    t.time += dt;
    int emitted = 0;
    for (;;) {
        double d = t.anim->duration;
        // Completions between the old and the new time.
        if (t.loop) {
            // A zero-length loop cannot be divided by its duration, so it counts one completion
            // per pass.
            if (d <= 0) {
                ++t.completions;
                events.emplace_back(index, t.completions);
            } else {
                // The small tolerance counts a pass whose end was missed by rounding. With a
                // duration of 0.5 and one completion so far, reaching time 1.6 makes done 3 and
                // records completions 2 and 3.
                long long done = static_cast<long long>(std::floor(t.time / d + 1e-9));
                while (t.completions < done && emitted < kMaxEventsPerTrackUpdate) {
                    ++t.completions;
                    ++emitted;
                    events.emplace_back(index, t.completions);
                }
                // Past the event cap the counter jumps to done, so the skipped completions are not
                // reported in later updates.
                if (t.completions < done)
                    t.completions = static_cast<int>(std::min<long long>(done, 1 << 30));
            }
        } else if (t.completions == 0 && t.time + 1e-9 >= d) {
            // The count doubles as a flag: a one-shot stays on its track after the end but
            // completes only once.
            t.completions = 1;
            events.emplace_back(index, 1);
        }
        if (t.queue.empty() || t.time + 1e-9 < t.nextStart) break;
        // The queued animation takes over with the time left over.
        double leftover = t.time - t.nextStart;
        Queued q = t.queue.front();
        t.queue.pop_front();
        t.anim = q.anim;
        t.loop = q.loop;
        // The tolerance above can let an entry start a hair early, which would make the leftover
        // negative.
        t.time = std::max(0.0, leftover);
        t.completions = 0;
        // startOf reads anim, loop and time, so this must follow their reassignment.
        if (!t.queue.empty()) t.nextStart = startOf(t, t.queue.front());
        if (++emitted > kMaxEventsPerTrackUpdate) break;
    }
}

// Events are gathered for all tracks before the listener runs, because a listener that changes
// tracks_ would disturb the iteration.
void AnimationState::update(float dt) {
    if (dt < 0) dt = 0;
    std::vector<std::pair<int, int>> events;
    for (auto& [index, track] : tracks_)
        if (track.anim) advance(index, track, dt, events);
    if (!listener_) return;
    // A copy: the listener may replace itself.
    CompleteListener listener = listener_;
    for (const auto& e : events) listener(e.first, e.second);
}

// Each timeline is applied to the setup pose, not to what a lower track produced. If two tracks
// rotate the same bone by 10 and 30 from a setup of 5, the result is 35, not 45.
void AnimationState::apply(SkeletonPose& pose) const {
    if (!data_) return;
    pose.reset(*data_);
    for (const auto& [index, t] : tracks_) {
        (void)index;
        if (!t.anim) continue;
        double d = t.anim->duration;
        double time = t.time;
        if (t.loop && d > 0)
            time = std::fmod(time, d);
        else if (time > d)
            time = d;
        // A loop that just wrapped shows its first pose; a one-shot its last.
        float ft = static_cast<float>(time);
        for (const SkeletonTimeline& tl : t.anim->timelines) {
            float v[4];
            std::size_t target = static_cast<std::size_t>(tl.target);
            // Relies on the three bone kinds being declared before the slot kinds. For slot kinds
            // target indexes slots, so no bone is looked up.
            const BoneData* setup = tl.kind <= SkeletonTimelineKind::Scale ? &data_->bones[target] : nullptr;
            switch (tl.kind) {
                case SkeletonTimelineKind::Translate:
                    sampleSkeletonTimeline(tl, ft, v);
                    pose.bones[target].position = setup->position + Vec2(v[0], v[1]);
                    break;
                case SkeletonTimelineKind::Rotate:
                    sampleSkeletonTimeline(tl, ft, v);
                    pose.bones[target].rotation = setup->rotation + v[0];
                    break;
                case SkeletonTimelineKind::Scale:
                    sampleSkeletonTimeline(tl, ft, v);
                    pose.bones[target].scale = Vec2(setup->scale.x * v[0], setup->scale.y * v[1]);
                    break;
                // Attachment indices cannot be blended, so the latest key reached applies; before
                // the first key, the first one does.
                case SkeletonTimelineKind::Attachment: {
                    const auto& keys = tl.keys;
                    auto next = std::upper_bound(keys.begin(), keys.end(), ft,
                                                 [](float x, const SkeletonKey& k) { return x < k.time; });
                    pose.slots[target].attachment =
                        (next == keys.begin() ? keys.front() : *(next - 1)).attachment;
                    break;
                }
                case SkeletonTimelineKind::Color: {
                    sampleSkeletonTimeline(tl, ft, v);
                    auto b = [](float x) {
                        return static_cast<uint8_t>(std::clamp(std::lround(x), 0L, 255L));
                    };
                    pose.slots[target].color = Color4B(b(v[0]), b(v[1]), b(v[2]), b(v[3]));
                    break;
                }
            }
        }
    }
}

std::string AnimationState::currentAnimation(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() || !it->second.anim ? std::string() : it->second.anim->name;
}

// The time is not wrapped: a 2 second loop that has run for 5 seconds reports 5.
float AnimationState::trackTime(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? 0.0f : static_cast<float>(it->second.time);
}

bool AnimationState::isFinishing() const {
    for (const auto& entry : tracks_) {
        const Track& t = entry.second;
        if (!t.anim) continue;
        if (!t.queue.empty() || (!t.loop && t.completions == 0)) return true;
    }
    return false;
}

}  // namespace engine
