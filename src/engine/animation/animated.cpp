/*
 * Ties a component to the animation phase while it is enabled, advancing it by each frame's delta.
 */
#include "engine/animation/animated.h"

#include "engine/application.h"
#include "engine/time.h"

namespace adit::engine {

void Animated::OnEnable() {
    m_Frames =
        Application::Instance().On(Phase::Animation).Subscribe([this] { Invoke([&] { Advance(Time::Delta()); }); });
}

}  // namespace adit::engine
