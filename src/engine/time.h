#pragma once

#include <cstdint>

#include "base/statics.h"
#include "engine/clock.h"

namespace adit::engine {

/// The clocks of the frame loop, in seconds. All but GetClock() and RealSinceStartup() are for the main thread, and
/// stand still within a frame.
class Time {
public:
    static constexpr float kFixedStep = 0.02f;

    /// Game time: the sum of the scaled frame times.
    static double Now() { return Current().m_Now; }
    static float Delta() { return Current().m_Delta; }

    /// The sum of the frame times as they were.
    static double Unscaled() { return Current().m_Unscaled; }
    static float UnscaledDelta() { return Current().m_UnscaledDelta; }

    /// The number of the running frame, from 1.
    static int64_t FrameCount() { return Current().m_FrameCount; }

    static float Scale() { return Current().m_Scale; }

    /// From 0 to 100; anything else is an error.
    static void SetScale(float scale);

    static const Clock& GetClock();
    static double RealSinceStartup() { return GetClock().Monotonic(); }

private:
    friend class Application;

    static Time& Current() { return base::Static<Time>(); }

    /// Starts a frame, and answers how many fixed steps it has.
    int BeginFrame();

    /// The time since the last frame does not count.
    void Skip();

    double m_LastReading = 0;
    double m_Now = 0;
    double m_Unscaled = 0;
    double m_FixedBacklog = 0;
    float m_Delta = 0;
    float m_UnscaledDelta = 0;
    float m_Scale = 1;
    int64_t m_FrameCount = 0;
};

}  // namespace adit::engine
