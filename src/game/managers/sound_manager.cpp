/*
 * Caches audio clips by path, plays background music on one audio source, and plays effects at a
 * point in space. The source is fetched in OnStart, which has to run before PlayBacksound. That
 * method leaves the music switch to its caller, who passes the decision in, whereas Play reads the
 * effects switch itself.
 */
#include "game/managers/sound_manager.h"

#include "core/app_const.h"
#include "engine/preferences.h"
#include "engine/resources.h"
#include "script/util.h"

namespace adit {

game::SoundManager& core::Base::SoundManager() {
    return *facade().GetManager<game::SoundManager>(game::SoundManager::kName);
}

}  // namespace adit

namespace adit::game {
namespace {

bool IsSwitchedOn(const char* what) {
    // A missing entry counts as 1, thus on; a stored value other than 1 counts as off.
    return engine::Preferences::Instance().GetInt(std::string(core::AppConst::AppPrefix) + what, 1) == 1;
}

}  // namespace

void SoundManager::Add(const std::string& key, const Clip& clip) {
    if (clip && !Get(key)) m_Sounds[key] = clip;
}

SoundManager::Clip SoundManager::Get(const std::string& key) const {
    const auto found = m_Sounds.find(key);
    return found == m_Sounds.end() ? nullptr : found->second;
}

SoundManager::Clip SoundManager::LoadAudioClip(const std::string& path) {
    // Add ignores an empty clip, so a failed search is not remembered and the next call searches
    // again.
    if (!Get(path)) Add(path, engine::Resources::Find<engine::AudioClip>(path));
    return Get(path);
}

bool SoundManager::CanPlayBackSound() {
    return IsSwitchedOn("BackSound");
}

bool SoundManager::CanPlaySoundEffect() {
    return IsSwitchedOn("SoundEffect");
}

void SoundManager::PlayBacksound(const std::string& name, bool canPlay) {
    engine::AudioSource& audio = *m_Audio;
    if (!canPlay) {
        audio.Stop();
        // Without this, a later request for the same music would match the old clip below and
        // return in silence.
        audio.SetClip(nullptr);
        script::Util::ClearMemory();
        return;
    }

    // A clip's name is its file's, in lower case.
    if (audio.Clip() && base::ToLower(name).find(audio.Clip()->Name()) != std::string::npos) return;
    // The test above looks for the clip's name within the lowered request: "Music/Theme" contains
    // "theme", so that music runs on without a restart.
    audio.SetLooping(true);
    audio.SetClip(LoadAudioClip(name));
    audio.Play();
}

void SoundManager::Play(const engine::AudioClip& clip, const engine::Vector3& position) const {
    if (CanPlaySoundEffect()) engine::AudioSource::PlayClipAtPoint(clip, position);
}

}  // namespace adit::game
