#pragma once

#include "base/enum_names.h"
#include "engine/component.h"
#include "engine/maths.h"

namespace adit::engine {

/// A moment in a clip at which a function is called, by name, on the components of the animated object.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int32_t intParameter = 0;

    void Describe(Fields& fields);
};

/// A second base for a component with functions that animation events name.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;

    /// False when it has no function of that name.
    virtual bool ReceiveAnimationEvent(const AnimationEvent& event) = 0;
};

/// One property of one transform over time: straight lines through the keys, flat outside them.
struct AnimationTrack {
    enum class Property { Position, Rotation, Scale };

    struct Key {
        float time = 0;

        /// Local. For a rotation the Euler angles, so that a track can make whole turns.
        Vector3 value;

        void Describe(Fields& fields);
    };

    /// From the animated object.
    std::string path;
    Property property = Property::Position;

    /// In order of time.
    std::vector<Key> keys;

    void Describe(Fields& fields);
};

constexpr auto EnumNames(AnimationTrack::Property) {
    using enum AnimationTrack::Property;
    return base::Names<AnimationTrack::Property>({{"Position", Position}, {"Rotation", Rotation}, {"Scale", Scale}});
}

class AnimationClip final : public Object {
public:
    /// In seconds.
    float length = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    /// Moves the transforms at and below `root` to the pose at that time; with a weight below 1, part of the way.
    void Pose(Transform& root, double time, bool looping, float weight = 1) const;

    void Describe(Fields& fields) override;
};

/// The events that a player has passed. They wait here until its step is over, because their receivers may do anything
/// to it.
class AnimationEventQueue {
public:
    /// Takes the events after `from` and up to `to`, each at most once; those at `from` too when `fromIncluded`.
    void Collect(const AnimationClip& clip, bool looping, double from, double to, bool fromIncluded);

    /// Calls the receivers on the player's object. An event that none of them knows is logged.
    void Deliver(Component& player);

private:
    struct Passed {
        double at;
        AnimationEvent event;
    };

    std::vector<Passed> m_Passed;
    bool m_Delivering = false;
};

}  // namespace adit::engine
