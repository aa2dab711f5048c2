#pragma once

#include "engine/audio/audio_output.h"

namespace adit::engine {

/// One playing of a sound. It keeps time by the engine's real-time clock, so it behaves the same with a sound card and
/// without; the card, if there is one, follows it.
class Voice {
public:
    /// It stands still until the first Update().
    Voice(std::shared_ptr<const Sound> sound, double position);

    /// While held, and at pitch 0, it stands still.
    void Update(const Mix& mix, bool held);

    /// In seconds of the sound.
    double Position() const;
    void Seek(double position);

    bool IsOver() const { return Position() >= m_Sound->Duration(); }

    /// Over, and the card, which runs a little behind, has played the last of it.
    bool HasDiedAway() const { return IsOver() && !(m_Channel && m_Channel->IsPlaying()); }

private:
    void Mark(double position);

    std::shared_ptr<const Sound> m_Sound;
    std::unique_ptr<AudioOutput::Channel> m_Channel;
    double m_MarkedPosition = 0;
    double m_MarkedAt = 0;
    double m_Speed = 0;
    bool m_Loop = false;
};

}  // namespace adit::engine
