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

struct Service {
    Handle<AudioTools> component;
    Bank sounds;
    Bank workerSounds;
    AudioPlayerInfo music;
    bool soundOpen = true;
    bool musicOpen = true;
    float soundVolume = 1;
    float musicVolume = 1;
};

Service& State() {
    return base::Static<Service>();
}

/// The players of both banks that have a source.
template <class Visit>
void ForBothBanks(const Visit& visit) {
    for (Bank* bank : {&State().sounds, &State().workerSounds})
        for (AudioPlayerInfo& player : *bank)
            if (player.audioSource) visit(player);
}

AudioPlayerInfo* WithId(Bank& bank, int id) {
    return id >= 0 && id < std::ssize(bank) ? &bank[id] : nullptr;
}

AudioPlayerInfo* IdleWith(Bank& bank, std::string_view name) {
    for (AudioPlayerInfo& player : bank)
        if (player.audioClip && player.name == name && !player.isPlaying()) return &player;
    return nullptr;
}

/// A tie goes to the later player.
AudioPlayerInfo* LoadedLongestAgo(Bank& bank) {
    AudioPlayerInfo* oldest = nullptr;
    for (AudioPlayerInfo& player : bank)
        if (!oldest || player.usedTime <= oldest->usedTime) oldest = &player;
    return oldest;
}

void LoadAndPlay(AudioPlayerInfo& player, std::string_view name, float volume, bool loop) {
    player.Release();
    player.name = name;
    player.vol = volume;
    player.usedTime = TimeControl::Instance().GetTime();
    player.loop = loop;
    if (const auto assets = assets::AssetScheduler::Find())
        player.audioClip = assets->ObsoleteRequestAssetSync<engine::AudioClip>(name);
    player.Play();
}

int PlayOn(Bank& bank, std::string_view name, float pitch, bool loop) {
    if (name.empty() || !State().soundOpen) return 0;
    if (AudioPlayerInfo* player = IdleWith(bank, name)) {
        player->Play(player->playTime, State().soundVolume, pitch, loop);
        return player->ID;
    }
    if (AudioPlayerInfo* player = LoadedLongestAgo(bank)) {
        LoadAndPlay(*player, name, State().soundVolume, loop);
        return player->ID;
    }
    base::Log::Error("sound use over   name= {}", name);
    return 0;
}

void Bind(Bank& bank, int count, std::string_view path) {
    bank.resize(count);
    for (int id = 0; id < count; ++id) {
        bank[id] = {.ID = id};
        if (const auto object = engine::SceneObject::Find(fmt::format("{}{}", path, id)))
            bank[id].audioSource = object->GetComponent<AudioSource>();
        else
            base::Log::Error("sound init error");
    }
}

}  // namespace

void AudioTools::OnCreate() {
    Service& service = State();
    service.component = *this;
    Bind(service.sounds, SOUND_PLAYER_COUNT, "AudioTools/SoundSource");
    Bind(service.workerSounds, SOUND_WORKER_COUNT, "AudioTools/WorkerSound");
    service.music = {};
    if (const auto object = engine::SceneObject::Find("AudioTools/MusicSource"))
        service.music.audioSource = object->GetComponent<AudioSource>();
    AudioSetting(service.musicOpen, service.soundOpen);
}

Handle<AudioTools> AudioTools::audiotools() {
    return State().component;
}

int AudioTools::PlaySound(std::string_view name, float /*fVol*/, float pitch, bool bLoop) {
    return PlayOn(State().sounds, name, pitch, bLoop);
}

int AudioTools::PlayWorkerSound(std::string_view name, float /*fVol*/, float pitch, bool bLoop) {
    return PlayOn(State().workerSounds, name, pitch, bLoop);
}

void AudioTools::StopSound(int id) {
    if (AudioPlayerInfo* player = WithId(State().sounds, id)) player->Stop();
}

void AudioTools::StopWorkerSound(int id) {
    if (AudioPlayerInfo* player = WithId(State().workerSounds, id)) player->Stop();
}

void AudioTools::Pause(std::string_view name) {
    if (AudioPlayerInfo* player = IdleWith(State().sounds, name)) player->Pause();
}

void AudioTools::PauseAllSound() {
    for (AudioPlayerInfo& player : State().sounds) player.Pause();
}

void AudioTools::PlayerAllSound() {
    for (AudioPlayerInfo& player : State().sounds) player.Play();
}

void AudioTools::StopAllSound() {
    ForBothBanks([](AudioPlayerInfo& player) { player.Stop(); });
}

void AudioTools::PlayMusic(std::string_view name, float /*fVol*/, bool bLoop) {
    AudioPlayerInfo& music = State().music;
    if (base::Utf16Length(name) < kShortestMusicName || !music.audioSource) return;
    if (name == music.name)
        music.Play(0, State().musicVolume, 1, bLoop);
    else
        LoadAndPlay(music, name, State().musicVolume, bLoop);
}

void AudioTools::StopMusic() {
    State().music.Release();
}

void AudioTools::SetMusicVolume(float fVol) {
    if (const Handle<AudioSource> source = GetMusicSource()) source->SetVolume(fVol);
}

void AudioTools::ResetMusicVolume() {
    SetMusicVolume(State().music.vol);
}

void AudioTools::AudioSetting(bool music, bool sound) {
    State().musicOpen = music;
    State().soundOpen = sound;
    ForBothBanks([&](AudioPlayerInfo& player) { player.audioSource->SetMuted(!sound); });
    if (const Handle<AudioSource> source = GetMusicSource()) source->SetMuted(!music);
}

void AudioTools::AudioSettingVol(float music, float sound) {
    State().musicVolume = music;
    State().soundVolume = sound;
    AudioSetting(music > kLeastAudibleVolume, sound > kLeastAudibleVolume);
    ForBothBanks([&](AudioPlayerInfo& player) { player.audioSource->SetVolume(sound); });
    SetMusicVolume(music);
}

float AudioTools::SoundVolume() {
    return State().soundVolume;
}

void AudioTools::Clear() {
    State().music.name.clear();
    ForBothBanks([](AudioPlayerInfo& player) { player.Release(); });
}

Handle<AudioSource> AudioTools::GetAudioSourceByID(int id) {
    const AudioPlayerInfo* player = WithId(State().sounds, id);
    return player ? player->audioSource : nullptr;
}

Handle<AudioSource> AudioTools::GetMusicSource() {
    return State().music.audioSource;
}

void AddAudioToAudioTools::Describe(engine::Fields& fields) {
    fields("source", source);
}

}  // namespace adit::game
