#pragma once

#include "engine/animation/animated.h"
#include "engine/animation/animation_clip.h"

namespace adit::engine {

class TypeRegistry;

/// How one Animation plays one clip. It goes by the clip's name.
class AnimationState final : public Object {
public:
    explicit AnimationState(const Handle<AnimationClip>& clip);

    /// Below 0 the clip runs backwards, and passes no events.
    float speed = 1;
    bool loop;

    const Handle<AnimationClip>& Clip() const { return m_Clip; }
    float Length() const { return m_Clip->length; }

    /// In seconds. It counts on through the loops.
    float Elapsed() const { return static_cast<float>(m_Time); }
    void SetElapsed(float seconds);

    /// In lengths of the clip.
    float NormalizedTime() const { return Length() > 0 ? Elapsed() / Length() : 0; }
    void SetNormalizedTime(float lengths) { SetElapsed(lengths * Length()); }

private:
    friend class Animation;

    Handle<AnimationClip> m_Clip;
    double m_Time = 0;
    bool m_Moved = false;
};

/// Plays one of its clips at a time, by name.
class Animation final : public Animated {
public:
    /// The default clip. It need not be among `clips`.
    Handle<AnimationClip> clip;
    std::vector<Handle<AnimationClip>> clips;
    bool playAutomatically = true;

    /// Empty when it has no clip of that name.
    Handle<AnimationState> GetState(std::string_view name);

    /// Plays from the state's own time, which is 0 again whenever it has stopped. No name means the default clip. False
    /// when there is no such clip.
    bool Play(std::string_view name = {});
    void Stop();

    bool IsAnyPlaying() const { return static_cast<bool>(m_Playing); }
    bool IsPlaying(std::string_view name) const { return m_Playing && m_Playing->Name() == name; }

    void Advance(float seconds) override;
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;

    Handle<AnimationState> StateOf(const Handle<AnimationClip>& played);

    std::vector<Handle<AnimationState>> m_States;
    Handle<AnimationState> m_Playing;
    AnimationEventQueue m_Events;
};

/// Registers the clips, their two players and the animator's assets.
void RegisterAnimationTypes(TypeRegistry& types);

}  // namespace adit::engine
