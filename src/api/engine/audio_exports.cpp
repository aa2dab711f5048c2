#include "api/exports.h"
#include "engine/audio/audio_source.h"
#include "lua/export.h"

namespace adit::api {

void ExportAudio() {
    using namespace engine;
    using Volume = std::optional<float>;
    const lua::Scope scope("Engine");

    scope.Class<AudioClip, Object>("AudioClip")
        .Property<&AudioClip::Length>("length")
        .Property<&AudioClip::Channels>("channels")
        .Property<&AudioClip::Frequency>("frequency")
        .Property<&AudioClip::FrameCount>("frameCount");

    scope.Class<AudioListener, Component>("AudioListener");

    scope.Class<AudioSource, Component>("AudioSource")
        .Static("PlayClipAtPoint",
                [](AudioClip& clip, const Vector3& position, Volume volume) {
                    AudioSource::PlayClipAtPoint(clip, position, volume.value_or(1));
                })
        .Property<&AudioSource::Clip, &AudioSource::SetClip>("clip")
        .Property<&AudioSource::Volume, &AudioSource::SetVolume>("volume")
        .Property<&AudioSource::Pitch, &AudioSource::SetPitch>("pitch")
        .Property<&AudioSource::IsMuted, &AudioSource::SetMuted>("mute")
        .Property<&AudioSource::IsLooping, &AudioSource::SetLooping>("loop")
        .Property<&AudioSource::IsSpatial, &AudioSource::SetSpatial>("spatial")
        .Property<&AudioSource::PlayTime, &AudioSource::SetPlayTime>("time")
        .Property<&AudioSource::IsPlaying>("isPlaying")
        .Field<&AudioSource::playOnEnable>("playOnEnable")
        .Method<&AudioSource::Play>("Play")
        .Method<&AudioSource::PlayFrom>("PlayFrom")
        .Method("PlayOneShot",
                [](AudioSource& source, AudioClip& clip, Volume scale) { source.PlayOneShot(clip, scale.value_or(1)); })
        .Method<&AudioSource::Pause>("Pause")
        .Method<&AudioSource::UnPause>("UnPause")
        .Method<&AudioSource::Stop>("Stop");
}

}  // namespace adit::api
