#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/voice.h"
#include "engine/component.h"
#include "engine/type_registry.h"

namespace adit::engine {

/// Where spatial sources are heard from: the newest that is enabled, or with none the origin.
class AudioListener final : public Component {
private:
    void OnEnable() override;
    void OnDisable() override;
};

/// Plays its clip, and any number of one-shots over it, in real time. It falls silent when it is disabled, and stands
/// still while the application is paused. What is playing goes on when its clip is unloaded.
class AudioSource final : public Component {
public:
    /// Plays the clip from an object of its own, which goes when the clip is over.
    static void PlayClipAtPoint(const AudioClip& clip, const Vector3& position, float volume = 1);

    void Describe(Fields& fields) override;

    Handle<AudioClip> Clip() const { return m_Clip; }

    /// Another clip stops the one that is playing.
    void SetClip(const Handle<AudioClip>& clip);

    /// Clamped to 0..1.
    float Volume() const { return Clamp01(m_Volume); }
    void SetVolume(float volume) { Change(m_Volume, volume); }

    /// The speed, clamped to 0..3.
    float Pitch() const;
    void SetPitch(float pitch) { Change(m_Pitch, pitch); }

    bool IsMuted() const { return m_Mute; }
    void SetMuted(bool mute) { Change(m_Mute, mute); }
    bool IsLooping() const { return m_Loop; }
    void SetLooping(bool loop) { Change(m_Loop, loop); }

    /// Whether a clip of one channel is heard from where the object is, and more faintly from afar.
    bool IsSpatial() const { return m_Spatial; }
    void SetSpatial(bool spatial) { Change(m_Spatial, spatial); }

    /// The position in the clip, in seconds. It is 0 once the clip is over or stopped; set then, it is where Play()
    /// will start.
    float PlayTime() const;
    void SetPlayTime(float seconds);

    /// Whether the clip is playing. One-shots do not count.
    bool IsPlaying() const { return HasVoice() && !m_Paused; }

    /// Goes on after a pause, and otherwise starts the clip anew. Nothing plays on a source that is not enabled.
    void Play();
    void PlayFrom(float seconds);
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1);

    // These act on the one-shots too.
    void Pause() { Change(m_Paused, true); }
    void UnPause() { Change(m_Paused, false); }
    void Stop();

    bool playOnEnable = false;

private:
    struct OneShot {
        Voice voice;
        float volumeScale;
    };

    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void OnPause(bool) override { Refresh(); }
    void OnLateFrame() override;

    template <class T>
    void Change(T& field, T value) {
        field = value;
        Refresh();
    }

    bool HasVoice() const { return m_Voice && !m_Voice->IsOver(); }
    bool CanPlay() const;

    /// Hands the present settings to the voices.
    void Refresh();

    Handle<AudioClip> m_Clip;
    float m_Volume = 1;
    float m_Pitch = 1;
    bool m_Mute = false;
    bool m_Loop = false;
    bool m_Spatial = false;

    bool m_Paused = false;
    bool m_DestroyWhenOver = false;
    float m_StartTime = 0;
    std::optional<Voice> m_Voice;
    std::vector<OneShot> m_OneShots;
};

/// The audio classes, and the importer of their clips.
void RegisterAudioTypes(TypeRegistry& types);

}  // namespace adit::engine
