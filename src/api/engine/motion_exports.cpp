/*
 * Publishes physics, animation and navigation to Lua. ExportMotion creates the Engine scope and
 * passes it to the physics, clip and animator helpers, then gives navigation a scope of its own.
 * Most entries bind a C++ member directly; lambdas appear where a script may leave out an
 * argument, and they fill in the default before calling the engine. Read-only bindings mark
 * results and asset data, while properties with setters route writes through the engine's own
 * methods.
 */
#include "api/exports.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/navigation/navigation_agent.h"
#include "engine/physics/physics.h"
#include "engine/scene_object.h"
#include "lua/export.h"

namespace adit::api {
namespace {

using namespace engine;

using Layered = std::optional<LayerMask>;

void ExportPhysics(const lua::Scope& scope) {
    // Collider is registered ahead of the box and sphere classes that name it as their base, which
    // then add just their own dimension. The bounds property has no setter, so scripts change it
    // through the center and the shape's own size or radius.
    scope.Class<Collider, Component>("Collider")
        .Field<&Collider::isTrigger>("isTrigger")
        .Field<&Collider::center>("center")
        .Property<&Collider::WorldBounds>("bounds");
    scope.Class<BoxCollider, Collider>("BoxCollider").Field<&BoxCollider::size>("size");
    scope.Class<SphereCollider, Collider>("SphereCollider").Field<&SphereCollider::radius>("radius");

    // A hit is a result that scripts read, so there is no constructor and the four fields are
    // read-only.
    scope.Class<RaycastHit>("RaycastHit")
        .ReadOnlyField<&RaycastHit::collider>("collider")
        .ReadOnlyField<&RaycastHit::point>("point")
        .ReadOnlyField<&RaycastHit::normal>("normal")
        .ReadOnlyField<&RaycastHit::distance>("distance");

    scope.Class<Physics>("Physics")
        .Static("Raycast",
                [](const Ray& ray, std::optional<float> reach, Layered layers) {
                    // A missing reach becomes kAnyDistance and a missing mask becomes Everything,
                    // so a call with just a ray is limited by neither distance nor layer.
                    const std::optional<RaycastHit> hit = Physics::Raycast(ray, reach.value_or(Physics::kAnyDistance),
                                                                           layers.value_or(LayerMask::Everything()));
                    // The flag travels next to the optional hit, so a script can test the first
                    // value before it touches the second. A miss gives false and an empty
                    // optional.
                    return std::pair(hit.has_value(), hit);
                })
        .Static("RaycastAll", [](const Ray& ray, std::optional<float> reach, Layered layers) {
            // The defaults match those of Raycast; keep the two in step, or the same arguments
            // would search different ranges. The result is the list itself, with no separate flag.
            return Physics::RaycastAll(ray, reach.value_or(Physics::kAnyDistance),
                                       layers.value_or(LayerMask::Everything()));
        });
}

void ExportClips(const lua::Scope& scope) {
    // Scripts can create an event with no arguments and then fill in its writable fields, unlike
    // the clip below, whose fields are read-only.
    scope.Class<AnimationEvent>("AnimationEvent")
        .Constructor<>()
        .Field<&AnimationEvent::time>("time")
        .Field<&AnimationEvent::functionName>("functionName")
        .Field<&AnimationEvent::stringParameter>("stringParameter")
        .Field<&AnimationEvent::floatParameter>("floatParameter")
        .Field<&AnimationEvent::intParameter>("intParameter");

    scope.Class<AnimationClip, Object>("AnimationClip")
        .ReadOnlyField<&AnimationClip::length>("length")
        .ReadOnlyField<&AnimationClip::loop>("loop")
        .ReadOnlyField<&AnimationClip::events>("events");

    // The two time properties are different views of the playback position, and writes to them go
    // through setters. Speed and loop are plain fields, so assigning them runs no engine code.
    // This loop is writable, while the loop on AnimationClip is not.
    scope.Class<AnimationState, Object>("AnimationState")
        .Property<&AnimationState::Clip>("clip")
        .Property<&AnimationState::Length>("length")
        .Property<&AnimationState::Elapsed, &AnimationState::SetElapsed>("time")
        .Property<&AnimationState::NormalizedTime, &AnimationState::SetNormalizedTime>("normalizedTime")
        .Field<&AnimationState::speed>("speed")
        .Field<&AnimationState::loop>("loop");

    // Play accepts a missing name and substitutes an empty view, so Animation::Play receives a
    // string_view in both cases and its result is passed back to the script. GetState is published
    // under the longer name GetAnimationState.
    scope.Class<Animation, Component>("Animation")
        .Field<&Animation::clip>("clip")
        .Field<&Animation::clips>("clips")
        .Field<&Animation::playAutomatically>("playAutomatically")
        .Property<&Animation::IsAnyPlaying>("isPlaying")
        .Method("Play",
                [](Animation& self, std::optional<std::string_view> name) { return self.Play(name.value_or("")); })
        .Method<&Animation::Stop>("Stop")
        .Method<&Animation::IsPlaying>("IsPlaying")
        .Method<&Animation::Advance>("Advance")
        .Method<&Animation::GetState>("GetAnimationState");
}

void ExportAnimator(const lua::Scope& scope) {
    // The controller has no members for scripts. It is registered as a type so that a script can
    // hold one and assign it to Animator.controller.
    scope.Class<AnimatorController, Object>("AnimatorController");
    // Assigning controller runs SetController instead of overwriting a field. The state name,
    // normalized time and transition flag have getters alone, so scripts influence them through
    // parameters, Play, CrossFade and Advance.
    scope.Class<Animator, Component>("Animator")
        .Property<&Animator::Controller, &Animator::SetController>("controller")
        .Field<&Animator::speed>("speed")
        .Property<&Animator::StateName>("stateName")
        .Property<&Animator::NormalizedTime>("normalizedTime")
        .Property<&Animator::IsInTransition>("isInTransition")
        .Method<&Animator::SetTrigger>("SetTrigger")
        .Method<&Animator::ResetTrigger>("ResetTrigger")
        .Method<&Animator::SetBool>("SetBool")
        .Method<&Animator::SetInteger>("SetInteger")
        .Method<&Animator::SetFloat>("SetFloat")
        .Method<&Animator::GetBool>("GetBool")
        .Method<&Animator::GetInteger>("GetInteger")
        .Method<&Animator::GetFloat>("GetFloat")
        .Method<&Animator::Play>("Play")
        .Method<&Animator::CrossFade>("CrossFade")
        .Method<&Animator::Advance>("Advance");
}

void ExportNavigation(const lua::Scope& scope) {
    // Assigning destination and calling SetDestination reach the same C++ function, so a change
    // there affects both forms. The property has no way to express "none" here; ClearDestination
    // is published for that, and hasDestination reports the state.
    scope.Class<NavigationAgent, Component>("NavigationAgent")
        .Field<&NavigationAgent::speed>("speed")
        .Field<&NavigationAgent::angularSpeed>("angularSpeed")
        .Field<&NavigationAgent::stoppingDistance>("stoppingDistance")
        .Field<&NavigationAgent::isStopped>("isStopped")
        .Property<&NavigationAgent::Destination, &NavigationAgent::SetDestination>("destination")
        .Property<&NavigationAgent::HasDestination>("hasDestination")
        .Property<&NavigationAgent::RemainingDistance>("remainingDistance")
        .Property<&NavigationAgent::Velocity>("velocity")
        .Method<&NavigationAgent::SetDestination>("SetDestination")
        .Method<&NavigationAgent::ClearDestination>("ClearDestination");
}

}  // namespace

void ExportMotion() {
    const lua::Scope scope("Engine");
    ExportPhysics(scope);
    ExportClips(scope);
    ExportAnimator(scope);
    // The navigation types live one level deeper, as Engine.Navigation.NavigationAgent. The
    // temporary scope lasts until the call returns, which is long enough for a helper that does
    // not keep the reference.
    ExportNavigation(lua::Scope("Engine.Navigation"));
}

}  // namespace adit::api
