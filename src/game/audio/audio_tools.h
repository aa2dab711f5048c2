#pragma once

#include "assets/asset_terminal.h"
#include "engine/audio/audio_source.h"

namespace adit::game {

/// The sound service: one music player, and two banks of nine players for sounds and for worker sounds. It loads clips
/// by their asset names, at once.
///
/// Its state is process-wide. The component binds the players, when it is created, to the audio sources of
/// "AudioTools/SoundSource0" to 8, "AudioTools/WorkerSound0" to 8 and "AudioTools/MusicSource". Before that, and once
/// those are destroyed, settings are stored and nothing plays.
class AudioTools final : public engine::Component {
public:
    static constexpr int SOUND_PLAYER_COUNT = 9;
    static constexpr int SOUND_WORKER_COUNT = 9;

    /// The component that was created last. Empty when there is none.
    static engine::Handle<AudioTools> audiotools();

    /// Plays on an idle player that holds the clip, from where that was stopped; or else on the player that was loaded
    /// longest ago, cutting off its sound. The result is the player's id, or 0 for a refusal.
    ///
    /// Every sound plays at SoundVolume(), whatever `fVol` is, and `pitch` counts only for a clip that is played again.
    static int PlaySound(std::string_view name, float fVol, float pitch, bool bLoop);
    static int PlayWorkerSound(std::string_view name, float fVol, float pitch, bool bLoop);

    static void StopSound(int id);
    static void StopWorkerSound(int id);

    /// Pauses the idle sound player that holds the clip.
    static void Pause(std::string_view name);

    // These two leave the worker sounds alone. Every clip plays again, also one that was over.
    static void PauseAllSound();
    static void PlayerAllSound();

    /// Both banks.
    static void StopAllSound();

    /// A name of fewer than five characters is ignored. The music that is playing starts again. `fVol` has no effect.
    static void PlayMusic(std::string_view name, float fVol, bool bLoop);
    static void StopMusic();

    // For the music that is playing only.
    static void SetMusicVolume(float fVol);
    static void ResetMusicVolume();

    static void AudioSetting(bool music, bool sound);

    /// A volume of 0.01 or less counts as off.
    static void AudioSettingVol(float music, float sound);

    static float SoundVolume();

    /// Lets go of every clip but the music's, which plays on without its name.
    static void Clear();

    // Empty when there is no such source.
    static engine::Handle<engine::AudioSource> GetAudioSourceByID(int id);
    static engine::Handle<engine::AudioSource> GetMusicSource();

    static void AssetLoadSoundCallback(int /*resId*/, const engine::Handle<engine::Object>&) {}

private:
    void OnCreate() override;
    void OnDestroy() override { m_Terminal.Close(); }

    assets::AssetTerminal m_Terminal;
};

/// Multiplies the volume of a scene's own source by the sound volume, once, at its first tick.
class AddAudioToAudioTools final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    engine::Handle<engine::AudioSource> source;

private:
    void OnStart() override { source->SetVolume(source->Volume() * AudioTools::SoundVolume()); }
};

}  // namespace adit::game
