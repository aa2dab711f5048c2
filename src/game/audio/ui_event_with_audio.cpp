/*
 * Gives a UI element its sounds: on start, on pointer enter and click, on destruction, and at
 * animation events. Most go through AudioTools by clip name; animation sounds are instead played
 * straight on the source of one fixed player. The id of the background loop is kept from OnStart
 * so that OnDestroy can stop it.
 */
#include "game/audio/ui_event_with_audio.h"

#include "base/log.h"
#include "engine/fields.h"
#include "game/audio/audio_tools.h"

namespace adit::game {
namespace {

constexpr int kAnimationPlayer = 6;

/// The player's id, or -1 without a clip.
int Play(const UIEventWithAudio::Clip& clip, bool loop = false) {
    // The id -1 lies outside the bank, so stopping it later has no effect.
    return clip ? AudioTools::PlaySound(clip->Name(), 1, 1, loop) : -1;
}

}  // namespace

void UIEventWithAudio::animationClipData::Describe(engine::Fields& fields) {
    fields("name", name)("animationClip", animationClip);
}

void UIEventWithAudio::Describe(engine::Fields& fields) {
    fields("enterClip", enterClip)("clickClip", clickClip)("exitClip", exitClip)("startClip", startClip);
    fields("bgLoopClip", bgLoopClip)("animationClipList", animationClipList);
}

void UIEventWithAudio::OnStart() {
    Play(startClip);
    m_loopAudioId = Play(bgLoopClip, true);
}

void UIEventWithAudio::OnPointerEnter(const engine::PointerData&) {
    Play(enterClip);
}

void UIEventWithAudio::OnPointerClick(const engine::PointerData&) {
    Play(clickClip);
}

void UIEventWithAudio::OnDestroy() {
    Play(exitClip);
    AudioTools::StopSound(m_loopAudioId);
    m_Terminal.Close();
}

bool UIEventWithAudio::ReceiveAnimationEvent(const engine::AnimationEvent& event) {
    // False leaves an event with another function name unclaimed.
    if (event.functionName != "AnimationAudioFun") return false;
    AnimationAudioFun(event.intParameter);
    return true;
}

void UIEventWithAudio::AnimationAudioFun(int index) {
    const engine::Handle<engine::AudioSource> source = AudioTools::GetAudioSourceByID(kAnimationPlayer);
    if (!source || index < 0 || index >= std::ssize(animationClipList)) return;

    // This is a copy, so a clip loaded below is not kept in the list and is requested again at the
    // next event.
    auto [name, clip] = animationClipList[index];
    if (!clip) {
        base::Log::Info("animationClipList.name:{}", name);
        clip = m_Terminal.RequestAssetSync<engine::AudioClip>(name);
        if (!clip) return;
        base::Log::Info("ac != null!!");
    }
    // Goes past AudioTools, so the player's own clip, name and load time stay as they were.
    source->PlayOneShot(*clip);
}

}  // namespace adit::game
