/*
 * Runs an AnimatorController as a state machine. All that changes while it plays is in a Run, made
 * on first need from the controller: parameter values, behaviour copies, the playing state and the
 * fade. Each Advance makes at most one requested or conditional change of state, informs the
 * behaviours, poses the clips and delivers events. Behaviours may replace the controller or
 * destroy the animator in the middle of this, so Advance holds its own reference to the Run and
 * checks repeatedly that it is still current.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "engine/fields.h"
#include "engine/number_guards.h"
#include "engine/scene_object.h"

namespace adit::engine {
namespace {

// Each Run gets its own behaviours, so animators that share a controller do not share their
// fields. The behaviour's type must be registered with a way to create it; otherwise this throws
// and the Run is not made.
std::unique_ptr<StateBehaviour> CopyOf(StateBehaviour& original) {
    const TypeInfo* type = TypeRegistry::Instance().Find(typeid(original));
    if (!type || !type->create) throw base::Error("a {} cannot be copied", base::TypeName(typeid(original)));
    std::unique_ptr<StateBehaviour> copy(static_cast<StateBehaviour*>(type->create().release()));
    CopyFields(original, *copy);
    return copy;
}

}  // namespace

Animator::Run::Run(const AnimatorController& source) : controller(source), parameters(source.parameters) {
    // ClipOf, Allows and TakeTransition dereference what Find returns without a check, so every
    // parameter that a controller names must exist.
    source.Validate();
    for (const AnimatorState& state : source.states) {
        // States without behaviours get an empty entry too, because the list is indexed by state
        // number.
        auto& behaviours = behavioursByState.emplace_back();
        for (const Handle<StateBehaviour>& behaviour : state.behaviours)
            if (behaviour) behaviours.push_back(CopyOf(*behaviour));
    }
}

AnimatorParameter* Animator::Run::Find(std::string_view name) {
    for (AnimatorParameter& parameter : parameters)
        if (parameter.name == name) return &parameter;
    return nullptr;
}

const AnimationClip* Animator::Run::ClipOf(const Playback& playback) {
    const AnimatorState& state = controller->states[playback.state];
    if (state.branches.empty()) return state.clip.Get();
    // The parameter is rounded to a branch index and held in range: with three branches, 1.6 and 7
    // both choose index 2, and -1 chooses 0.
    const double nearest = std::round(Find(state.branchParameter)->value);
    const auto last = static_cast<double>(state.branches.size() - 1);
    return state.branches[static_cast<size_t>(Within(nearest, 0., last))].Get();
}

double Animator::Run::NormalizedTime() {
    const AnimationClip* clip = ClipOf(*playing);
    // Without a clip the seconds themselves are returned, so an exit time of 0.5 means half a
    // second. A clip of length 0 counts as finished.
    if (!clip) return playing->time;
    return clip->length > 0 ? playing->time / clip->length : 1;
}

// With `needsTrigger`, conditions that hold are not enough: at least one of them must be on a
// trigger.
bool Animator::Run::Allows(const AnimatorTransition& transition, bool needsTrigger) {
    if (transition.exitTime > 0 && NormalizedTime() < transition.exitTime) return false;
    for (const AnimatorCondition& condition : transition.conditions) {
        const AnimatorParameter& parameter = *Find(condition.parameter);
        if (!condition.HoldsFor(parameter.value)) return false;
        if (parameter.kind == Kind::Trigger) needsTrigger = false;
    }
    return !needsTrigger;
}

std::optional<Animator::Change> Animator::Run::TakeTransition() {
    const auto take = [&](const AnimatorTransition& transition) {
        // Triggers are used up only by a transition that is taken; until then they stay set, for
        // instance while an exit time is awaited.
        for (const AnimatorCondition& condition : transition.conditions)
            if (AnimatorParameter* parameter = Find(condition.parameter); parameter->kind == Kind::Trigger)
                parameter->value = 0;
        return Change{controller->IndexOf(transition.to), transition.duration};
    };

    const AnimatorState& state = controller->states[playing->state];
    // These come before the state's own transitions. One that leads back to the playing state
    // needs a trigger, or a condition that stays true would enter it anew in every step.
    for (const AnimatorTransition& transition : controller->anyState)
        if (Allows(transition, transition.to == state.name)) return take(transition);
    for (const AnimatorTransition& transition : state.transitions)
        if (Allows(transition, false)) return take(transition);
    return std::nullopt;
}

void Animator::SetController(const Handle<AnimatorController>& controller) {
    if (controller == m_Controller) return;
    // Validation comes before any change, so if it throws, the old controller and its Run remain.
    if (controller) controller->Validate();
    m_Controller = controller;
    m_Run.reset();
}

std::shared_ptr<Animator::Run> Animator::CurrentRun() {
    if (!m_Controller) m_Run.reset();
    if (m_Controller && !m_Run) {
        // A broken controller is dropped, so that it is reported once and not in every frame.
        Handle<AnimatorController> controller = std::exchange(m_Controller, nullptr);
        m_Run = std::make_shared<Run>(*controller);
        m_Controller = std::move(controller);
    }
    return m_Run;
}

AnimatorParameter* Animator::Parameter(std::string_view name, Kind kind) {
    // CurrentRun makes the Run if need be, so values set before the first Advance are kept.
    AnimatorParameter* parameter = CurrentRun() ? m_Run->Find(name) : nullptr;
    if (parameter && parameter->kind == kind) return parameter;
    base::Log::Warning("{} has no {} parameter \"{}\"", Label(), base::NameOf(kind), name);
    return nullptr;
}

void Animator::Set(std::string_view name, Kind kind, double value) {
    if (AnimatorParameter* parameter = Parameter(name, kind)) parameter->value = value;
}

double Animator::Get(std::string_view name, Kind kind) {
    const AnimatorParameter* parameter = Parameter(name, kind);
    return parameter ? parameter->value : 0;
}

int32_t Animator::GetInteger(std::string_view name) {
    return Nearest<int32_t>(Get(name, Kind::Int));
}

void Animator::CrossFade(std::string_view state, float seconds) {
    if (!CurrentRun()) throw base::Error("{} has no controller", Label());
    // Only noted here: the next active Advance enters the state, and a second request before then
    // replaces the first. An unknown state is looked up now, not in that step.
    m_Run->requested = {m_Controller->IndexOf(state), seconds};
}

std::string Animator::StateName() const {
    return m_Controller && m_Run && m_Run->playing ? m_Controller->states[m_Run->playing->state].name : "";
}

float Animator::NormalizedTime() const {
    return m_Controller && m_Run && m_Run->playing ? static_cast<float>(m_Run->NormalizedTime()) : 0;
}

void Animator::Advance(float seconds) {
    if (!Owner().IsActiveInHierarchy()) return;
    // This reference keeps the Run alive when a behaviour calls SetController, which resets m_Run.
    const std::shared_ptr<Run> run = CurrentRun();
    if (!run) return;
    const auto goesOn = [&] { return run == m_Run && run->controller && !IsDying(); };
    seconds = std::isfinite(seconds * speed) ? seconds * speed : 0;

    // A new Run starts in state 0, unless CrossFade has already asked for another.
    bool entered = !run->playing && !run->requested;
    if (entered) Enter(*run, {0, 0});
    if (!goesOn()) return;

    // A request goes before the transitions and is cleared before Enter, so one made by
    // OnStateEnter waits for the next step. After a start in state 0, a transition can still be
    // taken in the same step.
    if (const auto change = run->requested ? std::exchange(run->requested, {}) : run->TakeTransition()) {
        Enter(*run, *change);
        entered = true;
    }
    // A state entered in this step gets its first OnStateUpdate in the next one.
    if (!entered)
        for (const auto& behaviour : run->behavioursByState[run->playing->state])
            Invoke([&] { behaviour->OnStateUpdate(*this, seconds); });
    if (!goesOn()) return;

    PlayClips(*run, seconds);
    m_Events.Deliver(*this);
}

void Animator::Enter(Run& run, Change change) {
    // The old playback must be copied before `playing` is overwritten. A fade already under way is
    // cut short: only the state played last fades out.
    run.fadingOut = change.fadeSeconds > 0 ? run.playing : std::nullopt;
    run.fadeSeconds = change.fadeSeconds;
    run.fadeElapsed = 0;
    run.playing = Playback{change.state};
    for (const auto& behaviour : run.behavioursByState[change.state]) Invoke([&] { behaviour->OnStateEnter(*this); });
}

void Animator::PlayClips(Run& run, float seconds) {
    const auto play = [&](Playback& playback, float weight) {
        playback.time += double{seconds} * run.controller->states[playback.state].speed;
        const AnimationClip* clip = run.ClipOf(playback);
        if (clip) clip->Pose(GetTransform(), playback.time, clip->loop, weight);
        return clip;
    };

    // The absolute value lets a fade finish at a negative speed too.
    run.fadeElapsed += std::abs(seconds);
    // This also drops a fade of 0 seconds, so the division below is not by zero.
    if (run.fadeElapsed >= run.fadeSeconds) run.fadingOut.reset();
    // The old clip is posed in full and the new one blended over it. After 0.2 of 0.5 seconds the
    // weight is 0.4, so positions 0 and 10 give 4. The old clip's events are not collected.
    if (run.fadingOut) play(*run.fadingOut, 1);

    Playback& playing = *run.playing;
    const double from = playing.time;
    const AnimationClip* clip = play(playing, run.fadingOut ? run.fadeElapsed / run.fadeSeconds : 1);
    if (clip && playing.time > from)
        m_Events.Collect(*clip, clip->loop, from, playing.time, !std::exchange(playing.moved, true));
}

void Animator::Describe(Fields& fields) {
    fields("controller", m_Controller)("speed", speed);
}

void Animator::OnDisable() {
    Animated::OnDisable();
    // Disabling only the component keeps the Run, which later goes on where it was. When the
    // object is inactive, the Run is dropped and the next one starts with the controller's own
    // parameter values.
    if (!Owner().IsActiveInHierarchy()) m_Run.reset();
}

}  // namespace adit::engine
