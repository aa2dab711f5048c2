/*
 * Plays decoded sounds through OpenAL, either on the sound card or into memory. The first call of
 * OpenChannel() or RenderToMemory() settles which, for good. OpenChannel() then finds or makes the
 * buffer of the sound and ties it to a new source. A channel holds its buffer and a buffer its
 * device, so they are released in that order, whoever lets go last.
 */
#include "engine/audio/audio_output.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include <alsa/asoundlib.h>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "base/log.h"
#include "engine/application.h"

namespace adit::engine {
namespace {

// The sound library writes to standard error while it looks for a card; with none, that is eight lines before the
// host's own one that says the game is silent.
void LogAlsaMessage(const char* file, int line, const char* function, int error, const char* format, ...) {
    // A longer message is cut to 1023 characters, and is still terminated.
    std::array<char, 1024> text{};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    base::Log::Debug("ALSA lib {}:{}:({}) {}{}", file, line, function, text.data(),
                     error ? fmt::format(": {}", snd_strerror(error)) : "");
}

}  // namespace

/// Shared by all that was made on it, so that it closes last.
class AudioOutput::Device {
public:
    Device(ALCdevice* device, const ALCint* attributes) : m_Device(device, alcCloseDevice) {
        if (device) m_Context.reset(alcCreateContext(device, attributes));
        // Covers a null device too, which leaves the context empty. When this throws, the
        // destructor does not run, but the members still close what was opened.
        if (!m_Context || !alcMakeContextCurrent(m_Context.get())) throw base::Error("no sound device can be opened");
    }
    // A context must not be current when it is destroyed. This body runs before the members go,
    // and they go in reverse order: the context first, then its device.
    ~Device() { alcMakeContextCurrent(nullptr); }

    ALCdevice* Get() const { return m_Device.get(); }

private:
    std::unique_ptr<ALCdevice, decltype(&alcCloseDevice)> m_Device;
    std::unique_ptr<ALCcontext, decltype(&alcDestroyContext)> m_Context{nullptr, alcDestroyContext};
};

/// The device's copy of a sound.
class AudioOutput::Buffer {
public:
    Buffer(std::shared_ptr<Device> device, std::shared_ptr<const Sound> sound)
        : m_Device(std::move(device)), m_Sound(std::move(sound)) {
        alGenBuffers(1, &m_Name);
        // The size is in bytes, two for each sample. Sound::Decode() lets through only one or two
        // channels, so what is not mono is stereo.
        alBufferData(m_Name, m_Sound->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, m_Sound->samples.data(),
                     static_cast<ALsizei>(m_Sound->samples.size() * sizeof(int16_t)), m_Sound->frequency);
    }
    ~Buffer() { alDeleteBuffers(1, &m_Name); }
    Buffer(const Buffer&) = delete;

    ALint Name() const { return static_cast<ALint>(m_Name); }

    // OpenAL refuses an offset at or past the end, hence the last frame as the limit: in 44100
    // frames at 44100 Hz, second 1.0 gives 44099. The sound must have at least one frame.
    ALint FrameAt(double seconds) const {
        const auto last = static_cast<double>(m_Sound->FrameCount() - 1);
        return static_cast<ALint>(std::clamp(seconds * m_Sound->frequency, 0.0, last));
    }

private:
    std::shared_ptr<Device> m_Device;
    std::shared_ptr<const Sound> m_Sound;
    ALuint m_Name = 0;
};

AudioOutput::Channel::Channel(std::shared_ptr<Buffer> buffer, unsigned source)
    : m_Buffer(std::move(buffer)), m_Source(source) {
    alSourcei(m_Source, AL_BUFFER, m_Buffer->Name());
    // Positions count from the listener, because Mix::place is already as the listener sees it.
    alSourcei(m_Source, AL_SOURCE_RELATIVE, AL_TRUE);
}

AudioOutput::Channel::~Channel() {
    // The source goes before m_Buffer is released, as OpenAL does not delete a buffer that a
    // source still uses.
    alDeleteSources(1, &m_Source);
}

void AudioOutput::Channel::SetMix(const Mix& mix) {
    alSourcef(m_Source, AL_GAIN, mix.volume);
    alSourcef(m_Source, AL_PITCH, mix.pitch);
    alSourcei(m_Source, AL_LOOPING, mix.loop);
    alSourcei(m_Source, AL_DIRECT_CHANNELS_SOFT, !mix.place);

    // The device's listener looks along -z.
    const Vector3 place = mix.place.value_or(Vector3());
    // A place five units ahead, (0, 0, 5), is handed over as (0, 0, -5).
    alSource3f(m_Source, AL_POSITION, place.x, place.y, -place.z);
}

void AudioOutput::Channel::PlayFrom(double seconds) {
    // Setting the offset of a playing source would only jump there, and the play call would then
    // start it from the beginning. On a rewound source the offset waits for the play call.
    alSourceRewind(m_Source);
    alSourcei(m_Source, AL_SAMPLE_OFFSET, m_Buffer->FrameAt(seconds));
    alSourcePlay(m_Source);
}

void AudioOutput::Channel::Hold() {
    // The position is lost here. The voice keeps its own and goes on with PlayFrom().
    alSourceStop(m_Source);
}

bool AudioOutput::Channel::IsPlaying() const {
    ALint state = AL_STOPPED;
    alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

AudioOutput& AudioOutput::Instance() {
    return base::Static<AudioOutput>();
}

std::unique_ptr<AudioOutput::Channel> AudioOutput::OpenChannel(const std::shared_ptr<const Sound>& sound) {
    // The flag is set even when headless or when opening fails, so the card is tried once at most.
    if (!std::exchange(m_Opened, true) && !Application::Instance().Options().headless) {
        snd_lib_error_set_handler(&LogAlsaMessage);
        try {
            m_Device = std::make_shared<Device>(alcOpenDevice(nullptr), nullptr);
        } catch (const base::Error& failure) {
            base::Log::Warning("{}, so the game is silent", failure.what());
        }
    }
    if (!m_Device) return nullptr;

    std::shared_ptr<Buffer> buffer = BufferOf(sound);
    ALuint source = 0;
    alGenSources(1, &source);
    // The name stays 0 when the device has no source left to give.
    return source ? std::make_unique<Channel>(std::move(buffer), source) : nullptr;
}

std::shared_ptr<AudioOutput::Buffer> AudioOutput::BufferOf(const std::shared_ptr<const Sound>& sound) {
    // The keys are bare addresses, which a later sound may get again. A live buffer keeps its
    // sound alive, so only expired entries can be out of date, and they go before the lookup.
    std::erase_if(m_Buffers, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<Buffer>& known = m_Buffers[sound.get()];
    std::shared_ptr<Buffer> buffer = known.lock();
    if (!buffer) known = buffer = std::make_shared<Buffer>(m_Device, sound);
    return buffer;
}

void AudioOutput::RenderToMemory(int frequency) {
    if (std::exchange(m_Opened, true)) throw base::Error("the sound output is open already");
    const ALCint attributes[] = {
        ALC_FREQUENCY, frequency, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, 0,
    };
    m_Device = std::make_shared<Device>(alcLoopbackOpenDeviceSOFT(nullptr), attributes);
    // Set last, so that Render() goes on refusing when the device could not be opened.
    m_ToMemory = true;
}

std::vector<float> AudioOutput::Render(int frameCount) {
    if (!m_ToMemory) throw base::Error("the sound output does not render to memory");
    std::vector<float> levels(2 * static_cast<size_t>(frameCount));

    // The mixer spreads a change of volume over one whole block, so the blocks are kept short.
    constexpr int kBlock = 64;
    // Render(100) mixes 64 frames and then 36.
    for (int done = 0; done < frameCount; done += kBlock)
        alcRenderSamplesSOFT(m_Device->Get(), &levels[2 * static_cast<size_t>(done)],
                             std::min(kBlock, frameCount - done));
    return levels;
}

}  // namespace adit::engine
