#pragma once

#include "assets/asset_terminal.h"
#include "engine/animation/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/ui/pointer.h"

namespace adit::game {

/// The sounds of a UI element. But for those of animation events, its clips are played through the sound service by
/// their names, so each must also be an asset of that name.
class UIEventWithAudio final : public engine::Component,
                               public engine::PointerHandler,
                               public engine::AnimationEventReceiver {
public:
    using Clip = engine::Handle<engine::AudioClip>;

    struct animationClipData {
        void Describe(engine::Fields& fields);
        void GetNameCallBack() { name = animationClip->Name(); }

        /// The asset that is loaded when there is no clip.
        std::string name;
        Clip animationClip;
    };

    void Describe(engine::Fields& fields) override;

    bool Takes(engine::Gesture gesture) const override {
        return gesture == engine::Gesture::Hover || gesture == engine::Gesture::Click;
    }
    void OnPointerEnter(const engine::PointerData&) override;
    void OnPointerClick(const engine::PointerData&) override;

    bool ReceiveAnimationEvent(const engine::AnimationEvent& event) override;

    /// Plays an entry of animationClipList over whatever sound player 6 is playing.
    void AnimationAudioFun(int index);

    Clip enterClip;
    Clip clickClip;

    /// Plays when the component is destroyed.
    Clip exitClip;
    Clip startClip;
    Clip bgLoopClip;
    std::vector<animationClipData> animationClipList;

private:
    void OnStart() override;
    void OnDestroy() override;

    int m_loopAudioId = -1;
    assets::AssetTerminal m_Terminal;
};

}  // namespace adit::game
