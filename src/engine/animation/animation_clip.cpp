/*
 * Samples clips into transforms and finds the events that a step of playback passes. Pose brings
 * the time into the clip, interpolates each track and blends the value into the transform at the
 * track's path. Collect places events on the player's own clock, which runs on through the loops,
 * and Deliver sends them to the receivers on the player's object.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/quaternion_common.hpp>

#include "base/log.h"
#include "engine/fields.h"
#include "engine/scene_object.h"

namespace adit::engine {
namespace {

// The keys must not be empty, which Pose checks, and must be in order of time.
Vector3 ValueAt(const std::vector<AnimationTrack::Key>& keys, float time) {
    // The next key is strictly later than `time`, so the division below is never by zero. With
    // keys at 0 and 2, time 0.5 gives the weight 0.25.
    const auto next = std::find_if(keys.begin(), keys.end(), [&](const auto& key) { return key.time > time; });
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;
    const AnimationTrack::Key& last = *std::prev(next);
    return Lerp(last.value, next->value, (time - last.time) / (next->time - last.time));
}

void Blend(Transform& transform, AnimationTrack::Property property, const Vector3& value, float weight) {
    const bool whole = weight >= 1;
    switch (property) {
        case AnimationTrack::Property::Position:
            return transform.SetLocalPosition(whole ? value : Lerp(transform.LocalPosition(), value, weight));
        case AnimationTrack::Property::Rotation:
            // Only the blend by weight uses quaternions. Keys are interpolated as Euler angles
            // before this, so a track from 0 to 360 degrees really turns.
            return transform.SetLocalRotation(whole ? FromEuler(value)
                                                    : glm::slerp(transform.LocalRotation(), FromEuler(value), weight));
        case AnimationTrack::Property::Scale:
            return transform.SetLocalScale(whole ? value : Lerp(transform.LocalScale(), value, weight));
    }
}

void Send(Component& player, const AnimationEvent& event) {
    bool received = false;
    // A copy of the list, since a receiver may add or remove components.
    for (Component* component : std::vector(player.Owner().Components())) {
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(component);
        if (!receiver || component->IsDying()) continue;
        // When Invoke returns false the event still counts as received, so it is not also reported
        // as having no receiver.
        if (!component->Invoke([&] { received |= receiver->ReceiveAnimationEvent(event); })) received = true;
    }
    if (!received)
        base::Log::Error("{}: the animation event \"{}\" has no receiver", player.Label(), event.functionName);
}

}  // namespace

void AnimationEvent::Describe(Fields& fields) {
    fields("time", time)("functionName", functionName);
    fields("stringParameter", stringParameter)("floatParameter", floatParameter)("intParameter", intParameter);
}

void AnimationTrack::Key::Describe(Fields& fields) {
    fields("time", time)("value", value);
}

void AnimationTrack::Describe(Fields& fields) {
    fields("path", path)("property", property)("keys", keys);
}

void AnimationClip::Describe(Fields& fields) {
    fields("length", length)("loop", loop)("tracks", tracks)("events", events);
}

void AnimationClip::Pose(Transform& root, double time, bool looping, float weight) const {
    // Rounding down also wraps negative times: with length 2, -0.5 becomes 1.5.
    if (looping && length > 0) time -= std::floor(time / length) * length;
    const auto inClip = static_cast<float>(std::max(0., std::min<double>(time, length)));
    for (const AnimationTrack& track : tracks) {
        const Handle<Transform> transform = root.Find(track.path);
        if (transform && !track.keys.empty()) Blend(*transform, track.property, ValueAt(track.keys, inClip), weight);
    }
}

void AnimationEventQueue::Collect(const AnimationClip& clip, bool looping, double from, double to, bool fromIncluded) {
    // Only this call's events are sorted among themselves; those still waiting from earlier steps
    // stay in front.
    const auto first = static_cast<ptrdiff_t>(m_Passed.size());
    const auto isBehind = [&](double at) { return fromIncluded ? at < from : at <= from; };
    for (const AnimationEvent& event : clip.events) {
        // An event outside the clip is moved to its nearer end, so it can still be passed.
        const double inClip = std::max(0.f, std::min(event.time, clip.length));
        double at = inClip;
        if (looping && clip.length > 0 && isBehind(at)) {
            // Finds the first occurrence not behind `from`. With length 2, an event at 0.5 and a
            // step from 4.2 to 4.7, `loops` is 1 and gives 2.5, which is behind, so the next loop
            // gives 4.5. Later occurrences within one long step are skipped.
            const double loops = std::floor((from - inClip) / clip.length);
            at = inClip + loops * clip.length;
            if (isBehind(at)) at = inClip + (loops + 1) * clip.length;
        }
        if (isBehind(at) || !(at <= to)) continue;
        // Inserting before the first strictly later event keeps the clip's order for events at the
        // same moment.
        const auto later = std::find_if(m_Passed.begin() + first, m_Passed.end(), [&](auto& p) { return p.at > at; });
        m_Passed.insert(later, {at, event});
    }
}

void AnimationEventQueue::Deliver(Component& player) {
    // What a receiver's own steps pass waits for the next delivery, so that nothing recurses.
    if (m_Passed.empty() || std::exchange(m_Delivering, true)) return;
    // The list is emptied first, so receivers can cause new events to be collected during the
    // loop. The player is checked before each event, because an earlier one may have destroyed or
    // deactivated it.
    for (const Passed& passed : std::exchange(m_Passed, {}))
        if (!player.IsDying() && player.Owner().IsActiveInHierarchy()) Send(player, passed.event);
    m_Delivering = false;
}

}  // namespace adit::engine
