#pragma once

#include <optional>

#include "engine/animation/animated.h"
#include "engine/animation/animator_controller.h"

namespace adit::engine {

/// Runs a controller's state machine on its object, with parameters of its own. It has one layer, 0. It starts afresh
/// when it gets another controller, and when its object has been inactive.
///
/// A step takes at most one transition, then plays the state's clip. A step of no time passes no animation event.
class Animator final : public Animated {
public:
    float speed = 1;

    const Handle<AnimatorController>& Controller() const { return m_Controller; }
    void SetController(const Handle<AnimatorController>& controller);

    // A parameter that the controller does not have, or has in another kind, gives a warning and reads as 0.
    void SetTrigger(std::string_view name) { Set(name, Kind::Trigger, 1); }
    void ResetTrigger(std::string_view name) { Set(name, Kind::Trigger, 0); }
    void SetBool(std::string_view name, bool value) { Set(name, Kind::Bool, value); }
    void SetInteger(std::string_view name, int32_t value) { Set(name, Kind::Int, value); }
    void SetFloat(std::string_view name, float value) { Set(name, Kind::Float, value); }
    bool GetBool(std::string_view name) { return Get(name, Kind::Bool) != 0; }
    int32_t GetInteger(std::string_view name);
    float GetFloat(std::string_view name) { return static_cast<float>(Get(name, Kind::Float)); }

    /// The next step enters the state, from its start. An unknown state is an error.
    void Play(std::string_view state) { CrossFade(state, 0); }
    void CrossFade(std::string_view state, float seconds);

    /// During a cross-fade, the state that fades in. Empty before the first step.
    std::string StateName() const;

    /// How far the state has played, in lengths of its clip.
    float NormalizedTime() const;
    bool IsInTransition() const { return m_Run && m_Run->fadingOut; }

    void Advance(float seconds) override;
    void Describe(Fields& fields) override;

private:
    using Kind = AnimatorParameter::Kind;

    struct Playback {
        size_t state = 0;
        double time = 0;
        bool moved = false;
    };

    struct Change {
        size_t state;
        float fadeSeconds;
    };

    /// All that is lost when the animator starts afresh.
    struct Run {
        explicit Run(const AnimatorController& controller);

        Handle<const AnimatorController> controller;
        std::vector<AnimatorParameter> parameters;
        std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behavioursByState;
        std::optional<Playback> playing;
        std::optional<Playback> fadingOut;
        std::optional<Change> requested;
        float fadeSeconds = 0;
        float fadeElapsed = 0;

        AnimatorParameter* Find(std::string_view name);
        const AnimationClip* ClipOf(const Playback& playback);
        double NormalizedTime();
        std::optional<Change> TakeTransition();
        bool Allows(const AnimatorTransition& transition, bool needsTrigger);
    };

    void OnDisable() override;

    /// Null without a controller.
    std::shared_ptr<Run> CurrentRun();
    AnimatorParameter* Parameter(std::string_view name, Kind kind);
    void Set(std::string_view name, Kind kind, double value);
    double Get(std::string_view name, Kind kind);

    void Enter(Run& run, Change change);
    void PlayClips(Run& run, float seconds);

    Handle<AnimatorController> m_Controller;

    // Shared with the step that is running, because a behaviour may make the animator start afresh.
    std::shared_ptr<Run> m_Run;
    AnimationEventQueue m_Events;
};

}  // namespace adit::engine
