/*
 * Counts frames over an interval of real time and draws the resulting average as a label.
 * OnFrame() updates the value and colour that the subscription made in OnEnable() reads.
 */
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
        engine::ImmediateLabel::Draw(painter, {10, 10, 200, 200}, "FPS:" + base::FormatNumber(_fps, "f2"), bb);
    });
}

void FPSShow::OnStart() {
    _lastInterval = engine::Time::RealSinceStartup();
    _frames = 0;
}

void FPSShow::OnFrame() {
    ++_frames;
    const double now = engine::Time::RealSinceStartup();
    // The strict passing of time keeps the divisor below above zero, even with an interval of zero
    // or less.
    if (now <= _lastInterval + std::max(UpdateInterval, 0.f)) return;
    // 30 frames in 0.5 seconds give 60.
    _fps = static_cast<float>(_frames / (now - _lastInterval));
    bb.color = _fps > 20 ? kGood : kBad;
    _frames = 0;
    _lastInterval = now;
}

}  // namespace adit::platform
