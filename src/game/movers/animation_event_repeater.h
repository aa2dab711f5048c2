#pragma once

#include "engine/animation/animation_clip.h"

namespace adit::game {

/// Hands the animation events named "AnimationAudioFun" to listeners.
class AnimationEventRepeater final : public engine::Component, public engine::AnimationEventReceiver {
public:
    using AnimationEventAction = base::Event<const engine::AnimationEvent&>;

    void AnimationAudioFun(const engine::AnimationEvent& event) {
        if (m_AnimationAudioFun) m_AnimationAudioFun->Raise(event);
    }

    /// Scripts may put a list of their own in its place, or none.
    std::shared_ptr<AnimationEventAction> m_AnimationAudioFun = std::make_shared<AnimationEventAction>();

private:
    bool ReceiveAnimationEvent(const engine::AnimationEvent& event) override {
        if (event.functionName != "AnimationAudioFun") return false;
        AnimationAudioFun(event);
        return true;
    }
};

}  // namespace adit::game
