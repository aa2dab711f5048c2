#pragma once

#include "engine/component.h"

namespace adit::engine {

/// A burst or stream of particles. It plays, pauses and ends with game time, but its particles are not drawn.
/// `withChildren` does the same to the effects on all active objects below it.
class ParticleEffect final : public Component {
public:
    /// One that is paused goes on, one that is stopped starts over. On an inactive object this does nothing.
    void Play(bool withChildren = true) { Enter(State::Playing, withChildren); }
    void Pause(bool withChildren = true) { Enter(State::Paused, withChildren); }
    void Stop(bool withChildren = true) { Enter(State::Stopped, withChildren); }

    bool IsPlaying() const { return CurrentState() == State::Playing; }
    bool IsPaused() const { return CurrentState() == State::Paused; }
    bool IsStopped() const { return CurrentState() == State::Stopped; }

    void Describe(Fields& fields) override;

    /// In seconds, for an effect that does not loop.
    float duration = 5;
    bool loop = true;
    bool playOnEnable = true;

private:
    enum class State { Stopped, Playing, Paused };

    void OnEnable() override;
    void OnDisable() override { Stop(false); }

    State CurrentState() const;
    void Enter(State state, bool withChildren);

    State m_State = State::Stopped;
    double m_EnteredAt = 0;
    double m_PlayedBefore = 0;
};

}  // namespace adit::engine
