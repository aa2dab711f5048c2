/*
 * Wraps one decoded sound as an asset, whose figures are worked out from the shared, read-only
 * samples.
 */
#pragma once

#include "engine/audio/sound.h"
#include "engine/object.h"

namespace adit::engine {

/// The content of a ".wav" or ".ogg" file.
class AudioClip final : public Object {
public:
    explicit AudioClip(std::shared_ptr<const Sound> sound) : m_Sound(std::move(sound)) {}

    const std::shared_ptr<const Sound>& GetSound() const { return m_Sound; }

    /// In seconds.
    float Length() const { return static_cast<float>(m_Sound->Duration()); }
    int Channels() const { return m_Sound->channels; }
    int Frequency() const { return m_Sound->frequency; }
    // Frames, not samples: 88200 stereo samples at 44100 Hz are 44100 frames, and Length() is one
    // second.
    int FrameCount() const { return static_cast<int>(m_Sound->FrameCount()); }

private:
    std::shared_ptr<const Sound> m_Sound;
};

}  // namespace adit::engine
