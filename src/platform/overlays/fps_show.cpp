#include "platform/overlays/fps_show.h"

#include "base/number_format.h"
#include "engine/fields.h"
#include "engine/time.h"

namespace adit::platform {

void FPSShow::Describe(engine::Fields& fields) {
    fields("UpdateInterval", UpdateInterval);
}

void FPSShow::OnEnable() {
    m_Drawing = engine::ImmediateLabel::Drawing().Subscribe([this](engine::Painter& painter) {
        engine::ImmediateLabel::Draw(painter, {10, 10, 200, 200}, "FPS:" + base::FormatNumber(m_Fps, "f2"), m_Style);
    });
}

void FPSShow::OnStart() {
    m_LastInterval = engine::Time::RealSinceStartup();
    m_Frames = 0;
}

void FPSShow::OnFrame() {
    ++m_Frames;
    const double now = engine::Time::RealSinceStartup();
    if (now <= m_LastInterval + std::max(UpdateInterval, 0.f)) return;
    m_Fps = static_cast<float>(m_Frames / (now - m_LastInterval));
    m_Style.color = m_Fps > 20 ? kGood : kBad;
    m_Frames = 0;
    m_LastInterval = now;
}

}  // namespace adit::platform
