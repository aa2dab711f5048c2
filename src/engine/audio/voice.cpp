/*
 * Reckons the position in a sound from a mark, the time since and the speed, and makes the channel
 * follow.
 */
#include "engine/audio/voice.h"

#include <algorithm>
#include <cmath>

#include "engine/number_guards.h"
#include "engine/time.h"

namespace adit::engine {

Voice::Voice(std::shared_ptr<const Sound> sound, double position)
    : m_Sound(std::move(sound)), m_Channel(AudioOutput::Instance().OpenChannel(m_Sound)) {
    Mark(position);
}

void Voice::Update(const Mix& mix, bool held) {
    // Comes before the new speed, since the time since the last mark ran at the old one: 2 seconds
    // at pitch 1 count as 2, even if the pitch is now 3.
    Mark(Position());
    const bool wasMoving = m_Speed > 0;
    m_Speed = held ? 0 : mix.pitch;
    m_Loop = mix.loop;
    if (!m_Channel) return;

    m_Channel->SetMix(mix);
    if (m_Speed == 0)
        m_Channel->Hold();
    else if (!wasMoving)
        Seek(m_MarkedPosition);
}

double Voice::Position() const {
    const double position = m_MarkedPosition + (Time::RealSinceStartup() - m_MarkedAt) * m_Speed;
    // Second 7 of a looping 3-second sound is second 1.
    return m_Loop ? std::fmod(position, m_Sound->Duration()) : position;
}

void Voice::Seek(double position) {
    Mark(position);
    if (m_Channel && m_Speed > 0) m_Channel->PlayFrom(m_MarkedPosition);
}

void Voice::Mark(double position) {
    m_MarkedPosition = Within(position, 0., m_Sound->Duration());
    m_MarkedAt = Time::RealSinceStartup();
}

}  // namespace adit::engine
