/*
 * Plays sounds through the script's host calls and checks which player took each sound and how
 * loud the mix is. The output is rendered to memory, and the clips hold a steady level, so the
 * levels of what plays simply add up: in the eighths that Heard gives, an effect s0 to s9 counts 1
 * and the theme 2. Most tests call Place first, which builds the sources that the service looks
 * for, and then move game time with Step, since the age of a player decides who is taken next.
 */
#include "game/audio/audio_tools.h"

#include <gmock/gmock.h>

#include "assets/asset_scheduler.h"
#include "game/audio/ui_event_with_audio.h"
#include "support/packing.h"
#include "support/sounds.h"
#include "support/test_game.h"

namespace adit::game {
namespace {

using engine::Handle;
using engine::SceneObject;
using testing::ElementsAre;

test::Content Sounds() {
    test::Sources sources = {
        {"bundles/sound/theme.wav", test::SteadyWav(4, 0.25f)},
        {"bundles/sound/tune.wav", test::SteadyWav(1)},
        {"bundles/sound/Button.template.json", R"({"name": "Button", "components": [{"type": "UIEventWithAudio",
            "startClip": {"asset": "assets/sound/s0.wav"}, "bgLoopClip": {"asset": "assets/sound/s1.wav"},
            "clickClip": {"asset": "assets/sound/s2.wav"}, "exitClip": {"asset": "assets/sound/s3.wav"},
            "animationClipList": [{"name": "theme"}]}]})"},
    };
    // Ten effects for nine sound players, so that one more than fits can be asked for.
    for (int i = 0; i < 10; ++i) sources[fmt::format("bundles/sound/s{}.wav", i)] = test::SteadyWav(1, 0.125f);
    return test::Packed(test::WithLaunchSources(sources));
}

struct SoundService : testing::Test {
    test::TestGame game{Sounds()};

    SoundService() {
        engine::AudioOutput::Instance().RenderToMemory(test::kSoundFrequency);

        // At game time 0 all players are equally old, and every sound takes the last one.
        game.Step();
    }

    // Builds what AudioTools works with: nine sound players, nine worker players and one for
    // music, as children found by their names. The component is added last, because it logs "sound
    // init error" for missing sources as soon as it is added.
    static Handle<SceneObject> Place() {
        const Handle<SceneObject> root = SceneObject::Create("AudioTools");
        const auto add = [&](const std::string& name) {
            SceneObject::Create(name)->AddComponent<engine::AudioSource>()->GetTransform().SetParent(
                root->GetTransform());
        };
        for (int i = 0; i < 9; ++i)
            for (const std::string bank : {"SoundSource", "WorkerSound"}) add(bank + std::to_string(i));
        add("MusicSource");
        root->AddComponent<AudioTools>();
        return root;
    }

    /// The level of the mix, a moment later, in eighths.
    static float Heard() { return std::round(engine::AudioOutput::Instance().Render(256).back() * 800) / 100; }

    /// The clips that the sound players are playing, by id.
    static std::string Playing() {
        // For example "6:s0 7:s9 ", with a space after the last one too. Players that are stopped
        // or over are left out.
        std::string clips;
        for (int id = 0; id < 9; ++id) {
            const Handle<engine::AudioSource> source = AudioTools::GetAudioSourceByID(id);
            if (source->IsPlaying()) clips += fmt::format("{}:{} ", id, source->Clip()->Name());
        }
        return clips;
    }

    // Steps first, so that each sound is loaded at a later time than the one before and the
    // players differ in age. Returns the player's id as text.
    std::string Play(std::string_view name) {
        game.Step();
        return game.Run(fmt::format("return host:PlaySound('{}', false)", name));
    }
};

TEST_F(SoundService, ANewSoundTakesThePlayerThatWasLoadedLongestAgo) {
    Place();
    std::string ids;
    for (int i = 0; i < 10; ++i) ids += Play("s" + std::to_string(i));
    // The free players go from 8 down to 0, and the tenth sound takes 8 again, which was loaded
    // first. The next takes 7, though 8 holds the same clip, because 8 is still playing it.
    EXPECT_EQ(ids, "8765432108");
    EXPECT_EQ(Play("s9"), "7");
    // The workers are a bank of their own, so the first sound there gets 8, whatever the other
    // bank plays. No name gives 0.
    EXPECT_EQ(game.Run("return host:PlayWorkerSound('s9', false), host:PlaySound(nil, false)"), "8, 0");

    game.Step(1, 2);
    // Everything is over now. Player 7 still holds s9 and is used again, although 6 was loaded
    // longer ago. No player holds s0 any more, since 8 was given to s9, so s0 takes 6.
    EXPECT_EQ(Play("s9"), "7");
    EXPECT_EQ(Play("s0"), "6");
    EXPECT_EQ(Playing(), "6:s0 7:s9 ");
}

TEST_F(SoundService, AStoppedOrPausedSoundGoesOnFromWhereItWas) {
    Place();
    Play("s0");
    game.Step(1, 0.25);
    // Ids outside 0 to 8 are ignored, and stopping worker 8 leaves sound player 8 alone.
    game.Run("host:StopSound(-1) host:StopSound(9) host:StopWorkerSound(8)");
    EXPECT_EQ(Playing(), "8:s0 ");
    game.Run("host:StopSound(8)");
    EXPECT_EQ(Play("s0"), "8");
    EXPECT_EQ(AudioTools::GetAudioSourceByID(8)->PlayTime(), 0.25f);

    game.Step(1, 0.25);
    game.Run("host:PlayWorkerSound('theme', true) host:PauseAllSound()");
    game.Step(1, 3);
    // Only the worker's theme is heard: the pause holds s0 but not the workers. Three seconds of
    // it leave s0 where it was, at 0.5 s.
    EXPECT_EQ(Heard(), 2);
    game.Run("host:ResumeAllSound()");
    EXPECT_EQ(AudioTools::GetAudioSourceByID(8)->PlayTime(), 0.5f);
    EXPECT_EQ(Heard(), 3);
    game.Run("host:StopAllSound()");
    EXPECT_EQ(Heard(), 0);

    game.Run("host:PlaySound('s1', false)");
    game.Step(1, 2);
    engine::AudioOutput::Instance().Render(2 * test::kSoundFrequency);
    EXPECT_EQ(Heard(), 0);
    // Resuming also starts players that were not playing before the pause, 1 for each of the two.
    // The worker's theme stays stopped, or it would add 2.
    game.Run("host:PauseAllSound() host:ResumeAllSound()");
    EXPECT_EQ(Heard(), 2) << "s0, which was stopped, and s1, which was over";
}

TEST_F(SoundService, TheSettingsAreHeard) {
    Place();
    game.Run("host:PlayMusic('theme', true) host:PlayMusic('tune', true) host:PlaySound('s0', true)");
    // The rows build on each other. After the fourth, the theme's level of 2 at 0.5 and s0 at 0.25
    // make 1.25, so setting the volume also brings back the sounds that the row before had turned
    // off; s1 then adds 0.25. An effect volume of 0.01 counts as off: nothing of it is heard, and
    // PlaySound gives 0.
    const std::pair<const char*, float> rows[] = {
        {"host:AudioSetting(true, true)", 3},
        {"host:AudioSetting(false, true)", 1},
        {"host:AudioSetting(true, false) assert(host:PlaySound('s1', true) == 0)", 2},
        {"host:AudioSettingVol(0.5, 0.25)", 1.25f},
        {"host:PlaySound('s1', true)", 1.5f},
        {"host:AudioSettingVol(0.5, 0.01) assert(host:PlaySound('s2', true) == 0)", 1},
        {"host:StopMusic()", 0},
    };
    for (const auto& [lua, level] : rows) {
        game.Run(lua);
        EXPECT_EQ(Heard(), level) << lua;
    }
}

TEST_F(SoundService, MusicAlonePlaysOnThroughARecoveryPass) {
    Place();
    game.Run("host:PlayMusic('theme', true) host:PlaySound('s0', true)");
    const Handle<engine::AudioSource> music = AudioTools::GetMusicSource();
    game.Step(1, 1);
    game.Run("host:PlayMusic('theme', true)");
    // Asking for the same music again starts it from the beginning.
    EXPECT_EQ(music->PlayTime(), 0);

    game.Run("Scheduler.AssetScheduler.Instance:Recovery()");
    game.Step(5);

    EXPECT_FALSE(music->Clip());
    // The theme alone, although its source no longer has a clip to show. If s0 had survived the
    // pass, the level would be 3.
    EXPECT_EQ(Heard(), 2);
    game.Run("host:StopMusic()");
    EXPECT_EQ(Heard(), 0);
}

TEST_F(SoundService, WithoutItsSourcesItStoresSettingsAndPlaysNothing) {
    const char* everything = R"(
        host:AudioSettingVol(1, 0.5) host:AudioSetting(false, true) host:PlayMusic('theme', true)
        host:PauseAllSound() host:ResumeAllSound() host:StopAllSound() host:StopSound(0) host:StopMusic()
        return host:PlaySound('s0', true))";
    EXPECT_EQ(game.Run(everything), "0");
    EXPECT_THAT(game.TakeErrors(), ElementsAre("script:5: sound use over   name= s0"));

    const Handle<SceneObject> tools = Place();
    game.Run("host:PlayMusic('theme', true) host:PlaySound('s0', true)");
    // The settings made before there were any sources apply now: music is off, and s0 plays at
    // half of its level of 1.
    EXPECT_EQ(Heard(), 0.5f);

    engine::DestroyImmediate(tools);
    game.Run(everything);
    EXPECT_EQ(Heard(), 0);

    SceneObject::Create()->AddComponent<AudioTools>();
    // One for each of the nine players in both banks. The comparison is exact, so the calls after
    // the destruction logged nothing.
    EXPECT_EQ(game.TakeErrors(), std::vector<std::string>(18, "sound init error"));
}

TEST_F(SoundService, AnElementAndAScenesOwnSourceFollowTheService) {
    Place();
    const auto original = assets::AssetScheduler::Instance().ObsoleteRequestAssetSync<SceneObject>("Button");
    const Handle<UIEventWithAudio> element = original->Instantiate()->GetComponent<UIEventWithAudio>();
    game.Step();
    element->OnPointerEnter({});
    element->OnPointerClick({});
    // The element played its start clip by itself in the step, then the loop on entering and the
    // click, each on the next free player.
    EXPECT_EQ(Playing(), "6:s2 7:s1 8:s0 ");
    for (const int index : {-1, 0, 1})
        element->ReceiveAnimationEvent({.functionName = "AnimationAudioFun", .intParameter = index});
    // The list has one clip, so only index 0 plays: the theme's 2 on top of three effects.
    EXPECT_EQ(Heard(), 5);

    game.Step(1, 1.5);
    EXPECT_EQ(Playing(), "7:s1 ");
    engine::DestroyImmediate(element);
    // When the element goes, its loop stops and its exit clip plays.
    EXPECT_EQ(Playing(), "5:s3 ");

    game.Run("host:AudioSettingVol(1, 0.5)");
    const Handle<SceneObject> river = game.Spawn(R"({"name": "River", "components": [
        {"type": "AudioSource", "volume": 0.5}, {"type": "AddAudioToAudioTools", "source": "."}]})");
    game.Step(2);
    // The source's own volume of 0.5 times the effect volume of 0.5.
    EXPECT_EQ(river->GetComponent<engine::AudioSource>()->Volume(), 0.25f);
}

TEST_F(SoundService, AnElementWithoutALoopStopsNoSoundWhenItGoes) {
    Place();
    const Handle<SceneObject> quiet = game.Spawn(R"({"name": "Quiet", "components": [{"type": "UIEventWithAudio"}]})");
    game.Step();
    // Fills all nine players, down to s9 on player 0. That id is also what PlaySound gives when
    // nothing plays, so an element that took 0 for its loop would silence s9 as it goes.
    for (int i = 1; i <= 9; ++i) Play("s" + std::to_string(i));
    const std::string everyPlayer = "0:s9 1:s8 2:s7 3:s6 4:s5 5:s4 6:s3 7:s2 8:s1 ";
    EXPECT_EQ(Playing(), everyPlayer);

    engine::DestroyImmediate(quiet);
    EXPECT_EQ(Playing(), everyPlayer);
}

}  // namespace
}  // namespace adit::game
