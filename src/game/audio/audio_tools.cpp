/*
 * Plays named sounds and music through fixed sets of players kept in one process-wide Service.
 * OnCreate binds the players to scene sources, and the static calls then work on that state. A
 * sound request first looks for an idle player that already holds the clip, and otherwise reloads
 * the one loaded longest ago. Settings are stored in the Service and also pushed to the bound
 * sources, so they affect sounds already playing as well as later ones.
 */
#include "game/audio/audio_tools.h"

#include "assets/asset_scheduler.h"
#include "base/log.h"
#include "base/utf16.h"
#include "engine/fields.h"
#include "game/audio/audio_player_info.h"
#include "game/time/time_control.h"

namespace adit::game {
namespace {

using engine::AudioSource;
using engine::Handle;

constexpr float kLeastAudibleVolume = 0.01f;
constexpr size_t kShortestMusicName = 5;

/// Empty until the component is created. A player's id is its index.
using Bank = std::vector<AudioPlayerInfo>;

// Both switches start on and both volumes at 1, so settings can be read and changed before a
// component exists.
struct Service {
    Handle<AudioTools> audiotools;
    Bank m_SoundPlayer;
    Bank m_WorkerSound;
    AudioPlayerInfo m_MusicPlayer;
    bool BSoundOpen = true;
    bool musicOpen = true;
    float m_soundVol = 1;
    float m_musicVol = 1;
};

Service& State() {
    return base::Static<Service>();
}

/// The players of both banks that have a source.
template <class Visit>
void ForBothBanks(const Visit& visit) {
    // Players without a source are skipped, so visitors may use audioSource without a check.
    for (Bank* bank : {&State().m_SoundPlayer, &State().m_WorkerSound})
        for (AudioPlayerInfo& player : *bank)
            if (player.audioSource) visit(player);
}

AudioPlayerInfo* WithId(Bank& bank, int id) {
    // Ids such as -1, or 9 in a bank of nine, give null, which callers treat as nothing to do.
    return id >= 0 && id < std::ssize(bank) ? &bank[id] : nullptr;
}

AudioPlayerInfo* IdleWith(Bank& bank, std::string_view name) {
    for (AudioPlayerInfo& player : bank)
        if (player.audioClip && player.name == name && !player.isPlaying()) return &player;
    return nullptr;
}

/// A tie goes to the later player.
AudioPlayerInfo* LoadedLongestAgo(Bank& bank) {
    // In a freshly bound bank every usedTime is 0, so of nine players the one with id 8 is taken
    // first.
    AudioPlayerInfo* oldest = nullptr;
    for (AudioPlayerInfo& player : bank)
        if (!oldest || player.usedTime <= oldest->usedTime) oldest = &player;
    return oldest;
}

void LoadAndPlay(AudioPlayerInfo& player, std::string_view name, float volume, bool loop) {
    // Must come first: it resets the very fields that are set below. It also returns playTime to 0
    // and pitch to 1, so the new clip starts at its beginning at normal speed.
    player.Release();
    player.name = name;
    player.vol = volume;
    player.usedTime = TimeControl::Instance().GetTime();
    player.loop = loop;
    // Without an asset scheduler no clip is loaded, but the player still takes the name.
    if (const auto assets = assets::AssetScheduler::Find()) {
        // The asset service would say only that no asset has the name: a script that misspells a sound hears it here.
        if (assets->Active && !assets->ManifestDatabase.GetAddressableManifest(name))
            base::Log::Error("[{}] 未知的资源 (no sound has this name{})", name,
                             base::NearestNameNote(name, assets->ManifestDatabase.Names({".wav", ".ogg"})));
        else
            player.audioClip = assets->ObsoleteRequestAssetSync<engine::AudioClip>(name);
    }
    // Does nothing when no clip was loaded, since Play checks HasData.
    player.Play();
}

int PlayOn(Bank& bank, std::string_view name, float pitch, bool loop) {
    if (name.empty() || !State().BSoundOpen) return 0;
    if (AudioPlayerInfo* player = IdleWith(bank, name)) {
        // usedTime is left alone, so a player's age counts from loading and not from its last
        // replay. The arguments are not stored in the player either.
        player->Play(player->playTime, State().m_soundVol, pitch, loop);
        return player->ID;
    }
    if (AudioPlayerInfo* player = LoadedLongestAgo(bank)) {
        LoadAndPlay(*player, name, State().m_soundVol, loop);
        return player->ID;
    }
    // Reached only when the bank is empty, as it is before OnCreate has run; a bound bank always
    // yields a player to reload.
    base::Log::Error("sound use over   name= {}", name);
    return 0;
}

void Bind(Bank& bank, int count, std::string_view path) {
    bank.resize(count);
    for (int id = 0; id < count; ++id) {
        // Replaces the whole player, so that no clip or load time from an earlier binding remains.
        bank[id] = {.ID = id};
        // The id completes the object's path: 3 gives "AudioTools/SoundSource3". A missing object
        // leaves this player without a source, and the rest are still bound.
        if (const auto object = engine::SceneObject::Find(fmt::format("{}{}", path, id)))
            bank[id].audioSource = object->GetComponent<AudioSource>();
        else
            base::Log::Error("sound init error");
    }
}

}  // namespace

void AudioTools::OnCreate() {
    Service& service = State();
    service.audiotools = *this;
    Bind(service.m_SoundPlayer, SOUND_PLAYER_COUNT, "AudioTools/SoundSource");
    Bind(service.m_WorkerSound, SOUND_WORKER_COUNT, "AudioTools/WorkerSound");
    service.m_MusicPlayer = {};
    if (const auto object = engine::SceneObject::Find("AudioTools/MusicSource"))
        service.m_MusicPlayer.audioSource = object->GetComponent<AudioSource>();
    // The new sources have not seen the stored switches yet, so these are applied again. Volumes
    // need no such step, as each Play sets its own.
    AudioSetting(service.musicOpen, service.BSoundOpen);
}

Handle<AudioTools> AudioTools::audiotools() {
    return State().audiotools;
}

int AudioTools::PlaySound(std::string_view name, float /*fVol*/, float pitch, bool bLoop) {
    return PlayOn(State().m_SoundPlayer, name, pitch, bLoop);
}

int AudioTools::PlayWorkerSound(std::string_view name, float /*fVol*/, float pitch, bool bLoop) {
    return PlayOn(State().m_WorkerSound, name, pitch, bLoop);
}

void AudioTools::StopSound(int id) {
    if (AudioPlayerInfo* player = WithId(State().m_SoundPlayer, id)) player->Stop();
}

void AudioTools::StopWorkerSound(int id) {
    if (AudioPlayerInfo* player = WithId(State().m_WorkerSound, id)) player->Stop();
}

void AudioTools::Pause(std::string_view name) {
    if (AudioPlayerInfo* player = IdleWith(State().m_SoundPlayer, name)) player->Pause();
}

void AudioTools::PauseAllSound() {
    for (AudioPlayerInfo& player : State().m_SoundPlayer) player.Pause();
}

void AudioTools::PlayerAllSound() {
    // Uses the position, volume, pitch and looping stored in each player; those without a clip or
    // a source do nothing.
    for (AudioPlayerInfo& player : State().m_SoundPlayer) player.Play();
}

void AudioTools::StopAllSound() {
    ForBothBanks([](AudioPlayerInfo& player) { player.Stop(); });
}

void AudioTools::PlayMusic(std::string_view name, float /*fVol*/, bool bLoop) {
    AudioPlayerInfo& music = State().m_MusicPlayer;
    // The length is counted in UTF-16 units, not bytes: a name of three Chinese characters counts
    // as 3 although it takes 9 bytes in UTF-8.
    if (base::Utf16Length(name) < kShortestMusicName || !music.audioSource) return;
    if (name == music.name)
        music.Play(0, State().m_musicVol, 1, bLoop);
    else
        LoadAndPlay(music, name, State().m_musicVol, bLoop);
}

void AudioTools::StopMusic() {
    // This also empties the name, so the next PlayMusic loads the clip again even for the same
    // music.
    State().m_MusicPlayer.Release();
}

void AudioTools::SetMusicVolume(float fVol) {
    // Changes the source alone. The stored music volume and the player's vol keep their values,
    // which is what lets ResetMusicVolume go back.
    if (const Handle<AudioSource> source = GetMusicSource()) source->SetVolume(fVol);
}

void AudioTools::ResetMusicVolume() {
    SetMusicVolume(State().m_MusicPlayer.vol);
}

void AudioTools::AudioSetting(bool music, bool sound) {
    State().musicOpen = music;
    State().BSoundOpen = sound;
    // Muting does not stop a sound. With sounds off, PlayOn also refuses new ones, whereas music
    // still starts, but muted.
    ForBothBanks([&](AudioPlayerInfo& player) { player.audioSource->SetMuted(!sound); });
    if (const Handle<AudioSource> source = GetMusicSource()) source->SetMuted(!music);
}

void AudioTools::AudioSettingVol(float music, float sound) {
    State().m_musicVol = music;
    State().m_soundVol = sound;
    // A volume of 0.01 mutes and 0.02 does not.
    AudioSetting(music > kLeastAudibleVolume, sound > kLeastAudibleVolume);
    ForBothBanks([&](AudioPlayerInfo& player) { player.audioSource->SetVolume(sound); });
    SetMusicVolume(music);
}

float AudioTools::SoundVolume() {
    return State().m_soundVol;
}

void AudioTools::Clear() {
    // The music player is not released, only its name is emptied; asking for the same music later
    // therefore loads it afresh instead of restarting it.
    State().m_MusicPlayer.name.clear();
    ForBothBanks([](AudioPlayerInfo& player) { player.Release(); });
}

Handle<AudioSource> AudioTools::GetAudioSourceByID(int id) {
    // Searches the sound bank only. Worker sounds are numbered from 0 as well, so their ids would
    // find the wrong player here.
    const AudioPlayerInfo* player = WithId(State().m_SoundPlayer, id);
    return player ? player->audioSource : nullptr;
}

Handle<AudioSource> AudioTools::GetMusicSource() {
    return State().m_MusicPlayer.audioSource;
}

void AddAudioToAudioTools::Describe(engine::Fields& fields) {
    fields("source", source);
}

}  // namespace adit::game
