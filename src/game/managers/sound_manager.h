#pragma once

#include "core/base.h"
#include "engine/audio/audio_source.h"

namespace adit::game {

/// Plays clips of the built-in resources, on the audio source that its object has at its first tick. The game's own
/// sounds go through AudioTools instead.
class SoundManager final : public core::Manager {
public:
    using Clip = engine::Handle<engine::AudioClip>;

    static constexpr std::string_view kName = "SoundManager";

    /// A key that is taken keeps its clip.
    void Add(const std::string& key, const Clip& clip);

    // Empty when there is none.
    Clip Get(const std::string& key) const;
    Clip LoadAudioClip(const std::string& path);

    // From the preferences; on by default.
    static bool CanPlayBackSound();
    static bool CanPlaySoundEffect();

    /// Loops the clip, unless it is the present one. Without `canPlay` it stops whatever is playing.
    void PlayBacksound(const std::string& name, bool canPlay);

    void Play(const engine::AudioClip& clip, const engine::Vector3& position) const;

private:
    void OnStart() override { m_Audio = Owner().GetComponent<engine::AudioSource>(); }

    engine::Handle<engine::AudioSource> m_Audio;
    base::TextMap<Clip> m_Sounds;
};

}  // namespace adit::game
