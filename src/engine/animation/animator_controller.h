#pragma once

#include "engine/animation/animation_clip.h"

namespace adit::engine {

class Animator;

/// Code attached to a state. Every animator works with copies of its own, so a behaviour may keep values in its fields.
class StateBehaviour : public Object {
public:
    virtual void OnStateEnter(Animator&) {}

    /// For each step after the one that entered the state.
    virtual void OnStateUpdate(Animator&, float /*seconds*/) {}
};

struct AnimatorParameter {
    enum class Kind { Float, Int, Bool, Trigger };

    std::string name;
    Kind kind = Kind::Trigger;

    /// A bool or a trigger is 0 or 1.
    double value = 0;

    void Describe(Fields& fields);
};

constexpr auto EnumNames(AnimatorParameter::Kind) {
    using enum AnimatorParameter::Kind;
    return base::Names<AnimatorParameter::Kind>({{"Float", Float}, {"Int", Int}, {"Bool", Bool}, {"Trigger", Trigger}});
}

struct AnimatorCondition {
    enum class Test { NotEqual, Equal, Greater, Less };

    /// As it stands, a condition holds for a bool or a trigger that is set.
    std::string parameter;
    Test test = Test::NotEqual;
    double value = 0;

    bool HoldsFor(double actual) const;
    void Describe(Fields& fields);
};

constexpr auto EnumNames(AnimatorCondition::Test) {
    using enum AnimatorCondition::Test;
    return base::Names<AnimatorCondition::Test>(
        {{"NotEqual", NotEqual}, {"Equal", Equal}, {"Greater", Greater}, {"Less", Less}});
}

/// Taken when all its conditions hold and its exit time has come. That resets the triggers which it names.
struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;

    /// In lengths of the state's clip.
    float exitTime = 0;

    /// Of the cross-fade, in seconds.
    float duration = 0;

    void Describe(Fields& fields);
};

struct AnimatorState {
    std::string name;

    /// Without a clip the state counts as one second long.
    Handle<AnimationClip> clip;

    /// In place of `clip`: the one whose index is nearest to the parameter's value plays.
    std::vector<Handle<AnimationClip>> branches;
    std::string branchParameter;

    float speed = 1;
    std::vector<Handle<StateBehaviour>> behaviours;
    std::vector<AnimatorTransition> transitions;

    void Describe(Fields& fields);
};

/// The state machine that animators run. It starts in its first state.
class AnimatorController final : public Object {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;

    /// Tried in every state, before its own. Only a trigger makes one lead back into the state that is playing.
    std::vector<AnimatorTransition> anyState;

    /// An unknown name is an error.
    size_t IndexOf(std::string_view state) const;

    /// Throws when it has no state, or names a state or a parameter that it does not have.
    void Validate() const;

    void Describe(Fields& fields) override;
};

}  // namespace adit::engine
