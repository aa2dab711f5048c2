/*
 * Plays generated sounds and checks what comes out, either as samples rendered to memory or,
 * without any output, as play times that follow the engine's clock. Tests that listen call
 * RenderToMemory first; from then on each Render moves playback forward, and so does each Heard.
 * The fixture's source plays a steady hum, so a single sample tells its volume.
 */
#include <cmath>

#include <gmock/gmock.h>
#include <sndfile.h>

#include "base/file.h"
#include "engine/audio/audio_source.h"
#include "engine/resources.h"
#include "support/sounds.h"
#include "support/test_engine.h"

namespace adit::engine {
namespace {

using test::kSoundFrequency;
using testing::ElementsAre;
using testing::HasSubstr;

/// One second of a tone.
std::vector<int16_t> Tone() {
    // The peak is a little under half of full scale. The wave does not repeat after a whole number
    // of samples, so being one sample off would show.
    std::vector<int16_t> samples;
    for (int i = 0; i < kSoundFrequency; ++i) samples.push_back(static_cast<int16_t>(16000 * std::sin(i * 0.3)));
    return samples;
}

std::string Ogg(const std::vector<int16_t>& samples) {
    const test::TempFolder folder;
    SF_INFO info{.samplerate = kSoundFrequency, .channels = 1, .format = SF_FORMAT_OGG | SF_FORMAT_VORBIS};
    SNDFILE* file = sf_open((folder / "a.ogg").c_str(), SFM_WRITE, &info);
    sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closing finishes the file, so it has to come before reading it back.
    sf_close(file);
    return base::ReadFile(folder / "a.ogg");
}

/// The level on which the left speaker has settled a moment later.
float Heard() {
    // Samples alternate left and right, which makes the last but one the left. The 256 frames give
    // the mixer's fade time to end, and they count as played.
    return AudioOutput::Instance().Render(256).end()[-2];
}

struct Audio : testing::Test {
    // Declared ahead of the source, which is spawned into this engine with a clip from these
    // files.
    test::TestEngine engine{{.files = {{"resources/hum.wav", test::SteadyWav(1)},
                                       {"resources/tone.wav", test::Wav(Tone(), 2)},
                                       {"resources/mono.wav", test::Wav(Tone(), 1)}}}};
    Handle<AudioSource> source =
        engine.Spawn(R"({"name": "Radio", "components": [{"type": "AudioSource", "clip": {"asset": "hum.wav"}}]})")
            ->GetComponent<AudioSource>();
};

TEST_F(Audio, AClipIsHeardSampleForSampleFromItsPositionAtItsVolume) {
    // Rendering at the clip's own frequency avoids resampling, so samples can be compared one by
    // one.
    AudioOutput::Instance().RenderToMemory(kSoundFrequency);
    source->SetClip(Resources::Find<AudioClip>("tone"));
    source->SetVolume(0.5f);
    source->SetPlayTime(0.25f);
    source->Play();

    const std::vector<float> heard = AudioOutput::Instance().Render(kSoundFrequency / 2);

    // The mixer fades the first few frames in.
    const std::vector<int16_t> tone = Tone();
    for (size_t i = 256; i < heard.size(); ++i) {
        // The tone is stored as two channels and lasts half a second, so starting at 0.25 seconds
        // skips half of its samples. Half volume turns the usual divisor 32768 into 65536. After
        // the end silence is expected, once the 256 samples of fading out are passed over.
        const size_t at = i + tone.size() / 2;
        if (at >= tone.size() && at < tone.size() + 256) continue;
        ASSERT_NEAR(heard[i], at < tone.size() ? tone[at] / 65536.0 : 0, 1e-4) << i;
    }
}

TEST_F(Audio, OneShotsMutePausesAndUnloadingAreHeard) {
    AudioOutput::Instance().RenderToMemory(kSoundFrequency);
    source->Play();
    source->PlayOneShot(*source->Clip(), 0.5f);
    // The sound goes on after its clip is destroyed. The hum at 0.5 and the one-shot at half of
    // that make 0.75.
    DestroyImmediate(source->Clip());
    engine.Step();
    EXPECT_NEAR(Heard(), 0.75, 1e-3);

    // Each of these silences the source and its one-shot together, and undoing it must bring both
    // back. All the calls of Heard here take 10 * 256 frames, well within the one second both
    // sounds last.
    const std::function<void(bool)> silencers[] = {
        [&](bool on) { source->SetMuted(on); },
        [&](bool on) { on ? source->Pause() : source->Play(); },
        [&](bool on) { source->SetPitch(on ? NAN : 1); },
        [&](bool on) { engine.App().SetPaused(on); },
    };
    for (const auto& silence : silencers) {
        silence(true);
        EXPECT_NEAR(Heard(), 0, 1e-3);
        silence(false);
        EXPECT_NEAR(Heard(), 0.75, 1e-3);
    }

    source->Owner().SetActive(false);
    EXPECT_NEAR(Heard(), 0, 1e-3);
}

TEST_F(Audio, PitchShortensWhatIsHeardAndALoopGoesOnPastTheEnd) {
    AudioOutput::Instance().RenderToMemory(kSoundFrequency);
    const auto renderSeconds = [](double seconds) {
        AudioOutput::Instance().Render(static_cast<int>(seconds * kSoundFrequency));
    };

    // The one-second hum, twice as fast, is over after half a second.
    source->SetPitch(2);
    source->Play();
    // At 0.4 seconds 0.8 of the clip has been used; another 0.1 takes it past the end.
    renderSeconds(0.4);
    EXPECT_NEAR(Heard(), 0.5, 1e-3);
    renderSeconds(0.1);
    EXPECT_NEAR(Heard(), 0, 1e-3);

    source->SetPitch(1);
    source->SetLooping(true);
    source->Play();
    // One and a half rounds. With looping switched off there the round is finished first: 0.6
    // seconds more pass the end and bring silence.
    renderSeconds(1.5);
    EXPECT_NEAR(Heard(), 0.5, 1e-3);
    source->SetLooping(false);
    renderSeconds(0.6);
    EXPECT_NEAR(Heard(), 0, 1e-3);
}

TEST_F(Audio, AClipAtAPointIsHeardFromThatSideAndLeavesNoObject) {
    AudioOutput::Instance().RenderToMemory(kSoundFrequency);
    const Handle<AudioListener> listener = SceneObject::Create()->AddComponent<AudioListener>();
    // The listener is one unit to the right of the sound, so the left channel, energy[0], must
    // carry far more.
    listener->GetTransform().SetPosition({5, 0, 0});
    AudioSource::PlayClipAtPoint(*Resources::Find<AudioClip>("mono"), {4, 0, 0});

    const std::vector<float> heard = AudioOutput::Instance().Render(kSoundFrequency + 256);
    float energy[2] = {};
    for (size_t i = 0; i < heard.size(); ++i) energy[i % 2] += heard[i] * heard[i];
    EXPECT_GT(energy[0], 10 * energy[1]);

    // The fixture's own source counts as one. The temporary object goes by the engine's clock,
    // after 0.9 + 0.2 seconds for a one-second clip, although all of it was rendered above.
    engine.Step(1, 0.9);
    EXPECT_EQ(FindAll<AudioSource>().size(), 2u);
    engine.Step(1, 0.2);
    EXPECT_EQ(FindAll<AudioSource>().size(), 1u);
}

TEST_F(Audio, WithNoSoundCardASourceFollowsTheClock) {
    source->Play();
    engine.Step(1, 0.25);
    source->Pause();
    // Five seconds in pause must not count.
    engine.Step(1, 5);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->PlayTime(), 0.25f);

    source->SetPitch(2);
    source->SetLooping(true);
    source->Play();
    // From 0.25, 0.625 seconds at double speed lead to 1.5, which wraps round to 0.5.
    engine.Step(1, 0.625);
    EXPECT_EQ(source->PlayTime(), 0.5f);

    source->SetLooping(false);
    // Twice 0.25 of the clip is left. The first step reaches 0.75, the second the end, where the
    // source stops and its time returns to 0.
    engine.Step(1, 0.125);
    EXPECT_TRUE(source->IsPlaying());
    engine.Step(1, 0.125);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->PlayTime(), 0);
}

TEST(AudioClip, OggIsDecodedAndADamagedFileIsNamed) {
    const std::string ogg = Ogg(Tone());
    const std::map<std::string, std::string> damaged = {
        {"cut.ogg", ogg.substr(0, ogg.size() - 100)},
        {"header.wav", test::SteadyWav(1).substr(0, 30)},
        {"empty.wav", test::Wav({}, 1)},
        {"surround.wav", test::Wav({1, 2, 3}, 3)},
        {"text.ogg", "hello"},
    };
    test::Content content{.files = {{"resources/tone.ogg", ogg}}};
    for (const auto& [name, bytes] : damaged) content.files["resources/" + name] = bytes;
    test::TestEngine engine(content);

    const Handle<AudioClip> clip = Resources::Find<AudioClip>("tone");
    EXPECT_EQ(clip->Length(), 1);
    // Vorbis does not keep samples exactly, hence the wide tolerance.
    EXPECT_NEAR(clip->GetSound()->samples[4000], Tone()[4000], 1000);
    for (const auto& [name, bytes] : damaged) {
        // Each file fails on its own with one error that names it.
        EXPECT_FALSE(Resources::Find<AudioClip>(name));
        EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr(name)));
    }
}

}  // namespace
}  // namespace adit::engine
