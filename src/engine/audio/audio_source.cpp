/*
 * Lets a scene object play a clip and one-shots, each through a Voice of its own. New voices stand
 * still until Refresh() hands them the mix, so each way of starting one ends there, as do changes
 * of volume, pitch or pause. OnLateFrame() drops the voices that have finished and keeps spatial
 * ones in place.
 */
#include "engine/audio/audio_source.h"

#include <glm/ext/quaternion_common.hpp>

#include "base/log.h"
#include "engine/application.h"
#include "engine/asset_library.h"
#include "engine/enabled.h"
#include "engine/fields.h"
#include "engine/number_guards.h"
#include "engine/scene_object.h"

namespace adit::engine {
namespace {

constexpr float kMaxPitch = 3;

// Beyond this the oldest one makes room.
constexpr size_t kMaxOneShots = 32;

// Takes off the listener's position, then undoes its rotation: with an unturned listener at (0, 0,
// 2), a source at (0, 0, 5) is seen at (0, 0, 3).
Vector3 SeenFromListener(const Vector3& position) {
    const auto& listeners = Enabled<AudioListener>::All();
    if (listeners.empty()) return position;
    const Transform& ears = (*listeners.rbegin())->GetTransform();
    return glm::conjugate(ears.Rotation()) * (position - ears.Position());
}

}  // namespace

void AudioListener::OnEnable() {
    Enabled<AudioListener>::Add(*this);
}

void AudioListener::OnDisable() {
    Enabled<AudioListener>::Remove(*this);
}

void AudioSource::PlayClipAtPoint(const AudioClip& clip, const Vector3& position, float volume) {
    const Handle<SceneObject> object = SceneObject::Create("One-shot sound");
    object->GetTransform().SetPosition(position);
    AudioSource& source = *object->AddComponent<AudioSource>();
    // Set before PlayOneShot(), whose Refresh() needs m_Spatial for the first mix.
    source.m_Spatial = source.m_DestroyWhenOver = true;
    source.PlayOneShot(clip, volume);
}

void AudioSource::Describe(Fields& fields) {
    fields("clip", m_Clip)("volume", m_Volume)("pitch", m_Pitch)("mute", m_Mute)("loop", m_Loop);
    fields("spatial", m_Spatial)("playOnEnable", playOnEnable);
}

void AudioSource::SetClip(const Handle<AudioClip>& clip) {
    // The same clip plays on undisturbed. An empty handle always ends the playing, since a voice
    // holds the sound itself and can outlast its clip.
    if (clip && clip == m_Clip) return;
    m_Clip = clip;
    m_Voice.reset();
}

float AudioSource::Pitch() const {
    return Within(m_Pitch, 0.f, kMaxPitch);
}

float AudioSource::PlayTime() const {
    return HasVoice() ? static_cast<float>(m_Voice->Position()) : m_StartTime;
}

void AudioSource::SetPlayTime(float seconds) {
    // The comparison also turns NaN into 0.
    if (HasVoice())
        m_Voice->Seek(seconds);
    else
        m_StartTime = seconds > 0 ? seconds : 0;
}

void AudioSource::Play() {
    if (m_Paused && HasVoice())
        UnPause();
    else
        PlayFrom(m_StartTime);
}

void AudioSource::PlayFrom(float seconds) {
    if (!m_Clip || !CanPlay()) return;
    // A start time set beforehand serves once; PlayTime() falls back to this 0 when the clip is
    // over.
    m_StartTime = 0;
    m_Voice = Voice(m_Clip->GetSound(), seconds);
    // Sets the new voice going, through Refresh(), besides ending a pause.
    UnPause();
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!CanPlay()) return;
    if (m_OneShots.size() == kMaxOneShots) m_OneShots.erase(m_OneShots.begin());
    m_OneShots.push_back({Voice(clip.GetSound(), 0), volumeScale});

    // A pause that holds no clip back must not swallow the one-shot.
    if (!HasVoice()) m_Paused = false;
    Refresh();
}

void AudioSource::Stop() {
    m_Voice.reset();
    m_OneShots.clear();
    m_StartTime = 0;
    m_Paused = false;
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnLateFrame() {
    // Waiting for IsOver() alone would cut off the tail that the card has yet to play.
    if (m_Voice && m_Voice->HasDiedAway()) m_Voice.reset();
    std::erase_if(m_OneShots, [](const OneShot& shot) { return shot.voice.HasDiedAway(); });
    // The source or the listener may have moved since the last frame.
    if (m_Spatial) Refresh();
    if (m_DestroyWhenOver && m_OneShots.empty()) Destroy(Owner());
}

bool AudioSource::CanPlay() const {
    if (!IsActiveAndEnabled()) base::Log::Warning("{} cannot play, because it is not enabled", Label());
    return IsActiveAndEnabled();
}

void AudioSource::Refresh() {
    if (!m_Voice && m_OneShots.empty()) return;
    const bool held = m_Paused || Application::Instance().IsPaused();
    const float volume = m_Mute ? 0 : Volume();
    Mix mix{volume, Pitch(), m_Loop};
    if (m_Spatial) mix.place = SeenFromListener(GetTransform().Position());
    // A voice that is over but not yet dropped is left out: with looping switched on meanwhile,
    // its position would wrap to 0 and it would start again.
    if (HasVoice()) m_Voice->Update(mix, held);

    // A looping voice is never over, so a one-shot that took on the clip's loop would never be
    // dropped.
    mix.loop = false;
    for (OneShot& shot : m_OneShots) {
        // Volume 0.5 at scale 3 makes 1.5, which is held to 1.
        mix.volume = Clamp01(volume * shot.volumeScale);
        shot.voice.Update(mix, held);
    }
}

void RegisterAudioTypes(TypeRegistry& types) {
    types.Register<AudioClip>("Engine.AudioClip");
    types.Register<AudioListener>("Engine.AudioListener");
    types.Register<AudioSource>("Engine.AudioSource");
    for (const char* ending : {".wav", ".ogg"}) {
        AssetImporters::Instance().Register(ending, [](const AssetImporters::Source& source) {
            return Create<AudioClip>(Sound::Decode(source.bytes));
        });
    }
}

}  // namespace adit::engine
