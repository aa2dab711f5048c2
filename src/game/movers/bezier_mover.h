#pragma once

#include "engine/curve.h"
#include "engine/maths.h"
#include "engine/render/particle_effect.h"

namespace adit::game {

/// Flies its object, typically an effect, along a quadratic Bézier curve. Each listener hears of one flight only.
class BezierMover final : public engine::Component {
public:
    using BezierMoverEvent = base::Event<engine::Handle<engine::SceneObject>>;
    using BezierMoverWillFinishEvent = base::Event<const std::string&>;

    /// As Play's `order`: the renderers keep their sorting.
    static constexpr int32_t kKeepSorting = INT32_MIN;

    /// Makes it idle, so the scripts also call it to stop a flight.
    void OnCreate() override;

    /// Either callback may be empty. `layerName` and `order` go to the particle and trail renderers at and below the
    /// object.
    void Play(const engine::Vector3& startPosition, const engine::Vector3& controlPosition,
              const engine::Vector3& endPosition, BezierMoverEvent::Listener call,
              BezierMoverWillFinishEvent::Listener willcall, std::string type, std::string_view layerName,
              int32_t order);

    void Describe(engine::Fields& fields) override;

    /// Optional. Played when the flight starts and when it ends.
    engine::Handle<engine::ParticleEffect> m_Particle;
    engine::Vector3 m_StartPosition;
    engine::Vector3 m_ControlPosition;
    engine::Vector3 m_EndPosition;

    /// World units a second, measured along the straight line from start to end.
    float m_Speed = 1;

    /// From the flight's progress to the place on the curve.
    engine::Curve m_Curve = engine::Curve::Linear(0, 0, 1, 1);

    /// Raised in the frame after the arrival.
    BezierMoverEvent m_OnFinish;

    /// Raised with `Type` when the object first comes within one unit of the end, or else just before m_OnFinish.
    BezierMoverWillFinishEvent m_OnWillFinish;
    std::string Type;
    bool Once = true;

private:
    void OnFrame() override;
    void Fly();
    void Land();
    void AnnounceFinish();

    /// Progress a second.
    float m_InnerSpeed = 1;

    /// Progress; below 0 while idle.
    float m_InnerPosition = 1;
};

}  // namespace adit::game
