#include "engine/time.h"

#include <algorithm>

#include "base/error.h"
#include "engine/application.h"

namespace adit::engine {
namespace {

// After a long frame the fixed steps do not all catch up, or that would make the next frame long too.
constexpr double kMaxFixedBacklog = 1.0;

}  // namespace

void Time::SetScale(float scale) {
    if (!(scale >= 0 && scale <= 100)) throw base::Error("the time scale must be from 0 to 100, not {}", scale);
    Current().m_Scale = scale;
}

const Clock& Time::GetClock() {
    return *Application::Instance().Options().clock;
}

int Time::BeginFrame() {
    const double reading = RealSinceStartup();
    const double elapsed = reading - std::exchange(m_LastReading, reading);
    ++m_FrameCount;
    m_UnscaledDelta = static_cast<float>(elapsed);
    m_Delta = static_cast<float>(elapsed * m_Scale);
    m_Unscaled += elapsed;
    m_Now += elapsed * m_Scale;

    m_FixedBacklog = std::min(m_FixedBacklog + elapsed * m_Scale, kMaxFixedBacklog);
    const int steps = static_cast<int>(m_FixedBacklog / kFixedStep);
    m_FixedBacklog -= steps * static_cast<double>(kFixedStep);
    return steps;
}

void Time::Skip() {
    m_LastReading = RealSinceStartup();
}

}  // namespace adit::engine
