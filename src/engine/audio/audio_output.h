#pragma once

#include <map>
#include <optional>

#include "engine/audio/sound.h"
#include "engine/maths.h"

namespace adit::engine {

/// How a sound is to be heard.
struct Mix {
    float volume = 1;
    float pitch = 1;
    bool loop = false;

    /// Where it comes from, as the listener sees it. With no place it goes straight to the speakers.
    std::optional<Vector3> place;
};

/// The way to the sound card, which is opened when the first sound plays. For the main thread.
class AudioOutput {
    class Device;
    class Buffer;

public:
    /// One of the device's channels, with a sound on it. It starts held, and falls silent when it is dropped.
    class Channel {
    public:
        Channel(std::shared_ptr<Buffer> buffer, unsigned source);
        ~Channel();
        Channel(const Channel&) = delete;
        Channel& operator=(const Channel&) = delete;

        void SetMix(const Mix& mix);
        void PlayFrom(double seconds);
        void Hold();
        bool IsPlaying() const;

    private:
        std::shared_ptr<Buffer> m_Buffer;
        unsigned m_Source;
    };

    static AudioOutput& Instance();

    /// Null when the application is headless, when there is no sound card, and when all channels are taken.
    std::unique_ptr<Channel> OpenChannel(const std::shared_ptr<const Sound>& sound);

    /// Takes the place of the sound card: what plays from now on is mixed by Render(). Only before the first sound.
    void RenderToMemory(int frequency);

    /// The next frames of the mix, two levels each, the left one first.
    std::vector<float> Render(int frameCount);

private:
    std::shared_ptr<Buffer> BufferOf(const std::shared_ptr<const Sound>& sound);

    bool m_Opened = false;
    bool m_ToMemory = false;
    std::shared_ptr<Device> m_Device;
    std::map<const Sound*, std::weak_ptr<Buffer>> m_Buffers;
};

}  // namespace adit::engine
