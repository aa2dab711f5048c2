/*
 * Drives one audio source with one clip and remembers where playback stood. Pause and Stop save
 * the position, from which Play without arguments goes on. Release returns the player to an empty
 * state but keeps its source, ready for another clip.
 */
#include "game/audio/audio_player_info.h"

namespace adit::game {

void AudioPlayerInfo::Play(float time, float volume, float speed, bool looping) {
    if (!HasData()) return;
    audioSource->SetClip(audioClip);
    audioSource->SetVolume(volume);
    audioSource->SetLooping(looping);
    audioSource->SetPitch(speed);
    // Starts at least 0.01 seconds before the end: a position of 2 in a clip of 2 seconds becomes
    // 1.99.
    audioSource->PlayFrom(std::min(time, audioClip->Length() - 0.01f));
}

void AudioPlayerInfo::Pause() {
    if (!HasData()) return;
    playTime = audioSource->PlayTime();
    audioSource->Pause();
}

void AudioPlayerInfo::Stop() {
    if (!HasData()) return;
    playTime = audioSource->PlayTime();
    audioSource->Stop();
}

// Fields not named in the assignment fall back to their defaults, so the name is emptied and
// playTime returns to 0.
void AudioPlayerInfo::Release() {
    *this = {.ID = ID, .audioSource = audioSource, .assetBundle = assetBundle, .assetObj = assetObj};
    if (!audioSource) return;
    audioSource->Stop();
    audioSource->SetClip(nullptr);
}

void AudioPlayerInfo::SetAssetBundle(engine::AssetLibrary& bundle) {
    assetBundle = bundle;
    if (bundle.AssetNames().empty()) return;
    // An asset of another type leaves the previous clip in place.
    if (const auto clip = bundle.Load(bundle.AssetNames().front()).As<engine::AudioClip>()) audioClip = clip;
}

void AudioPlayerInfo::SetAssetBundle(const engine::Handle<engine::Object>& asset) {
    assetObj = asset;
    if (const auto clip = asset.As<engine::AudioClip>()) audioClip = clip;
}

}  // namespace adit::game
