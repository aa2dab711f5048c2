#pragma once

#include <string>

#include "engine/asset_library.h"
#include "engine/audio/audio_source.h"

namespace adit::game {

/// One player of the sound service: a source, and the clip that is loaded into it. Without either it does nothing.
struct AudioPlayerInfo {
    bool HasData() const { return audioSource && audioClip; }
    bool isPlaying() const { return HasData() && audioSource->IsPlaying(); }

    void Play(float time, float volume, float speed, bool looping);
    void Play() { Play(playTime, vol, pitch, loop); }

    // Both save the position in playTime.
    void Pause();
    void Stop();

    /// Stops the source and forgets the clip.
    void Release();
    void Clear() { Release(); }

    /// Takes the bundle's main asset, which is its first, as the clip if it is one.
    void SetAssetBundle(engine::AssetLibrary& bundle);
    void SetAssetBundle(const engine::Handle<engine::Object>& asset);

    int ID = 1;
    engine::Handle<engine::AudioSource> audioSource;

    /// The clip's asset name. It is also set when the clip did not load.
    std::string name;
    engine::Handle<engine::AudioClip> audioClip;

    /// The game time at which the clip was loaded.
    float usedTime = 0;
    float playTime = 0;
    float vol = 1;
    float pitch = 1;
    bool loop = false;

    engine::Handle<engine::AssetLibrary> assetBundle;
    engine::Handle<engine::Object> assetObj;
};

}  // namespace adit::game
