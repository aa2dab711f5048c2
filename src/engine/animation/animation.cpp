/*
 * Plays an object's clips by name, with one lazily made AnimationState for each clip asked for.
 * Play chooses the state; each Advance then moves its time, poses the transforms, collects the
 * events passed and delivers them last, when the step no longer touches the state. Stop rewinds
 * the state but leaves the transforms as they are.
 */
#include "engine/animation/animation.h"

#include <cmath>

#include "base/error.h"
#include "engine/animation/animator.h"
#include "engine/fields.h"
#include "engine/scene_object.h"

namespace adit::engine {

AnimationState::AnimationState(const Handle<AnimationClip>& clip) : loop(clip->loop), m_Clip(clip) {
    SetName(clip->Name());
}

void AnimationState::SetElapsed(float seconds) {
    if (!std::isfinite(seconds)) throw base::Error("the time of the animation \"{}\" must be a finite number", Name());
    m_Time = seconds;
    // The next forward step counts as the first again, so an event exactly at the new time is
    // passed too.
    m_Moved = false;
}

Handle<AnimationState> Animation::GetState(std::string_view name) {
    // The default clip wins over a listed clip of the same name.
    if (clip && clip->Name() == name) return StateOf(clip);
    for (const Handle<AnimationClip>& listed : clips)
        if (listed && listed->Name() == name) return StateOf(listed);
    return nullptr;
}

Handle<AnimationState> Animation::StateOf(const Handle<AnimationClip>& played) {
    if (!played) return nullptr;
    for (const Handle<AnimationState>& state : m_States)
        if (state && state->Clip() == played) return state;

    const Handle<AnimationState> state = m_States.emplace_back(Create<AnimationState>(played));
    // OnDestroy would not do: it never runs on an object that was never active.
    Keep(base::Subscription([state] { DestroyImmediate(state); }));
    return state;
}

bool Animation::Play(std::string_view name) {
    const Handle<AnimationState> state = name.empty() ? StateOf(clip) : GetState(name);
    if (!state) return false;
    // Playing the current state again does not restart it; switching to another rewinds the old
    // one.
    if (state != m_Playing) Stop();
    m_Playing = state;
    return true;
}

void Animation::Stop() {
    if (const Handle<AnimationState> state = std::exchange(m_Playing, nullptr)) state->SetElapsed(0);
}

void Animation::Advance(float seconds) {
    if (!m_Playing) return;
    AnimationState& state = *m_Playing;
    if (!state.Clip()) return Stop();

    // A product that is not finite counts as no movement, which keeps m_Time usable.
    const float step = std::isfinite(seconds * state.speed) ? seconds * state.speed : 0;
    const double from = std::exchange(state.m_Time, state.m_Time + step);
    if (step > 0) m_Events.Collect(*state.Clip(), state.loop, from, state.m_Time, !std::exchange(state.m_Moved, true));
    state.Clip()->Pose(GetTransform(), state.m_Time, state.loop);

    // The end is tested after posing, so a clip that does not loop leaves its last pose behind
    // although Stop sets its time to 0.
    const bool ended = (step > 0 && state.m_Time >= state.Length()) || (step < 0 && state.m_Time <= 0);
    if (ended && !state.loop) Stop();
    m_Events.Deliver(*this);
}

void Animation::Describe(Fields& fields) {
    fields("clip", clip)("clips", clips)("playAutomatically", playAutomatically);
}

void Animation::OnEnable() {
    Animated::OnEnable();
    // A clip started before the component was enabled is not replaced by the default one.
    if (playAutomatically && !m_Playing) Play();
}

void Animation::OnDisable() {
    Animated::OnDisable();
    Stop();
}

void RegisterAnimationTypes(TypeRegistry& types) {
    types.Register<AnimationClip>("Engine.AnimationClip");
    types.Register<AnimationState>("Engine.AnimationState");
    types.Register<Animation>("Engine.Animation");
    types.Register<AnimatorController>("Engine.AnimatorController");
    types.Register<Animator>("Engine.Animator");
}

}  // namespace adit::engine
