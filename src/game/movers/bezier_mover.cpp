/*
 * Flies an object along a curve and tells listeners about its arrival. The whole state is in
 * m_InnerPosition: negative is idle, from 0 to below 1 is in flight, and 1 has arrived. Play sets
 * it to 0, OnFrame calls Fly until it reaches 1, and one frame later Land raises the finish event
 * and makes the mover idle again. Both events are emptied after they are raised, so listeners have
 * to be passed anew with each Play.
 */
#include "game/movers/bezier_mover.h"

#include <cmath>
#include <limits>

#include "engine/fields.h"
#include "engine/render/renderer.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "game/movers/curve_utility.h"

namespace adit::game {
namespace {

// It has to be lowest(): min() is the smallest positive normal float, which OnFrame would take for
// a flight.
constexpr float kIdle = std::numeric_limits<float>::lowest();

}  // namespace

void BezierMover::OnCreate() {
    if (m_Particle) m_Particle->Stop(true);
    // The member starts at 1, which OnFrame would treat as an arrival, so a new mover has to be
    // made idle here.
    m_InnerPosition = kIdle;
}

void BezierMover::Play(const engine::Vector3& startPosition, const engine::Vector3& controlPosition,
                       const engine::Vector3& endPosition, BezierMoverEvent::Listener call,
                       BezierMoverWillFinishEvent::Listener willcall, std::string type, std::string_view layerName,
                       int32_t order) {
    m_StartPosition = startPosition;
    m_ControlPosition = controlPosition;
    m_EndPosition = endPosition;
    m_InnerPosition = 0;
    const float distance = glm::distance(startPosition, endPosition);
    // At speed 5 over 20 units the progress is 0.25 a second, a flight of 4 seconds. The sign of
    // m_Speed does not matter. When start and end coincide the rate is infinite, and the first
    // step with time in it reaches 1.
    m_InnerSpeed = distance > 0 ? std::abs(m_Speed) / distance : std::numeric_limits<float>::infinity();
    Once = true;
    Type = std::move(type);
    GetTransform().SetPosition(startPosition);
    m_OnFinish.Add(std::move(call));
    m_OnWillFinish.Add(std::move(willcall));

    if (order == kKeepSorting) return;
    for (const auto& renderer : Owner().GetComponentsInChildren<engine::Renderer>(true)) {
        // Renderers of other kinds keep their sorting even when an order is given.
        if (!engine::IsA<engine::ParticleRenderer>(*renderer) && !engine::IsA<engine::TrailRenderer>(*renderer))
            continue;
        renderer->SetSortingLayerName(layerName);
        renderer->sortingOrder = order;
    }
}

void BezierMover::OnFrame() {
    if (m_InnerPosition >= 1)
        Land();
    else if (m_InnerPosition >= 0)
        Fly();
}

void BezierMover::Fly() {
    // Play sets exactly 0, so this holds on the first step, before any progress is added.
    if (m_InnerPosition == 0 && m_Particle) m_Particle->Play(true);
    m_InnerPosition = engine::Clamp01(m_InnerPosition + m_InnerSpeed * engine::Time::Delta());

    const engine::Vector3 position = CurveUtility::CalculateCubicBezierPoint(
        m_Curve.Evaluate(m_InnerPosition), m_StartPosition, m_ControlPosition, m_EndPosition);
    GetTransform().SetPosition(position);
    if (glm::distance(position, m_EndPosition) < 1) AnnounceFinish();
}

void BezierMover::Land() {
    const engine::Handle<engine::SceneObject> owner = Owner();
    if (m_Particle) m_Particle->Play(false);
    AnnounceFinish();
    m_OnFinish.RaiseGuarded(owner);
    m_OnFinish.RemoveAll();
    m_InnerPosition = kIdle;
}

// Fly calls this in each frame spent within the last unit, and Land calls it again. Emptying the
// list is what makes a listener hear of it just once.
void BezierMover::AnnounceFinish() {
    m_OnWillFinish.RaiseGuarded(Type);
    m_OnWillFinish.RemoveAll();
}

void BezierMover::Describe(engine::Fields& fields) {
    fields("m_Particle", m_Particle)("m_StartPosition", m_StartPosition)("m_ControlPosition", m_ControlPosition);
    fields("m_EndPosition", m_EndPosition)("m_Speed", m_Speed)("m_Curve", m_Curve)("Type", Type)("Once", Once);
}

}  // namespace adit::game
