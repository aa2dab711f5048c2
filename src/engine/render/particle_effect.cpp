/*
 * Keeps the play state of an effect against game time: no update runs, and the end of a play is
 * worked out whenever the state is asked for.
 */
#include "engine/render/particle_effect.h"

#include "engine/fields.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace adit::engine {

void ParticleEffect::Describe(Fields& fields) {
    fields("duration", duration)("loop", loop)("playOnEnable", playOnEnable);
}

void ParticleEffect::OnEnable() {
    if (playOnEnable) Play(false);
}

ParticleEffect::State ParticleEffect::CurrentState() const {
    // With a duration of 5, 3 seconds played before a pause and play resumed at 10, this turns
    // true at 12, though m_State still says Playing.
    const bool over = m_State == State::Playing && !loop && m_PlayedBefore + Time::Now() - m_EnteredAt >= duration;
    return over ? State::Stopped : m_State;
}

void ParticleEffect::Enter(State state, bool withChildren) {
    if (withChildren)
        for (const Handle<ParticleEffect>& effect : Owner().GetComponentsInChildren<ParticleEffect>())
            if (effect.Get() != this) effect->Enter(state, false);

    const State current = CurrentState();
    if (state == State::Playing && !Owner().IsActiveInHierarchy()) return;
    if (state == State::Paused && current != State::Playing) return;
    // Going by `current` rather than m_State makes an effect that ran out start again from zero.
    if (current == State::Stopped) m_PlayedBefore = 0;
    if (current == State::Playing) m_PlayedBefore += Time::Now() - m_EnteredAt;
    m_State = state;
    m_EnteredAt = Time::Now();
}

}  // namespace adit::engine
