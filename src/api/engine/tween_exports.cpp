/*
 * Registers the tweening types and factories under Engine.Tweening, so that scripts can build,
 * configure and control tweens. ExportTweens makes one scope, registers the enums on it, and
 * passes it to ExportKinds for the tween classes and to ExportMakers for the static factories. The
 * small templates in between turn engine methods into functions of the shape a script needs: Chain
 * and Listen give the tween back, while Move, MoveAxis, Rotate and Path fix the space at compile
 * time. No state is kept here.
 */
#include "api/exports.h"
#include "engine/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "lua/export.h"

namespace adit::api {
namespace {

using namespace engine;
using Moment = Tween::Moment;
using Space = Tweens::Space;

/// Calls the method and answers with the tween, so that scripts can chain calls.
template <class T, auto Method, class... Args>
T& Chain(T& tween, Args... args) {
    (tween.*Method)(std::move(args)...);
    return tween;
}

// The moment is a template argument, so OnStart, OnLoop and the others are separate functions made
// from this one body. The result is the tween that was passed in, not a new one, so a listener can
// be set in the middle of a chain.
template <class T, Moment Which>
T& Listen(T& tween, base::Action callback) {
    tween.On(Which, std::move(callback));
    return tween;
}

/// These are exported for each kind of tween, so that a chain keeps its kind.
template <class T>
lua::ClassExport<T> TweenClass(const lua::Scope& scope, std::string_view name) {
    // Tween is named as the base class, so what ExportKinds registers on Tween does not have to be
    // repeated here. The word "template" before Method is required because the type of the export
    // depends on T. Without it the compiler would read the angle bracket as a less-than sign.
    return scope.Class<T, Tween>(name)
        .Method("SetLoops",
                [](T& tween, int count, std::optional<LoopType> type) -> T& {
                    // A script may leave the loop type out. SetLoops(3) then runs as SetLoops(3,
                    // LoopType::Restart).
                    tween.SetLoops(count, type.value_or(LoopType::Restart));
                    return tween;
                })
        .template Method<&Chain<T, &Tween::SetDelay, float>>("SetDelay")
        .template Method<&Chain<T, &Tween::SetAutoKill, bool>>("SetAutoKill")
        .template Method<&Chain<T, &Tween::SetUnscaled, bool>>("SetUnscaled")
        .template Method<&Chain<T, &Tween::SetTarget, Handle<Object>>>("SetTarget")
        .template Method<&Chain<T, &Tween::Pause>>("Pause")
        .template Method<&Listen<T, Moment::Start>>("OnStart")
        .template Method<&Listen<T, Moment::Update>>("OnUpdate")
        .template Method<&Listen<T, Moment::Loop>>("OnLoop")
        .template Method<&Listen<T, Moment::Complete>>("OnComplete")
        .template Method<&Listen<T, Moment::Kill>>("OnKill");
}

// The space is the last argument of the engine call, but scripts choose it by the name they call.
// "Move" is bound to the World form and "LocalMove" to the Local form.
template <Space In>
Tweens::Made Move(Transform& transform, const Vector3& end, float duration) {
    return Tweens::Move(transform, end, duration, In);
}

// Axis counts 0 for X, 1 for Y and 2 for Z. LocalMoveY is MoveAxis<Space::Local, 1>, so it ends up
// as Tweens::MoveAxis(transform, 1, end, duration, Space::Local).
template <Space In, int Axis>
Tweens::Made MoveAxis(Transform& transform, float end, float duration) {
    return Tweens::MoveAxis(transform, Axis, end, duration, In);
}

template <Space In>
Tweens::Made Rotate(Transform& transform, const Vector3& angles, float duration) {
    return Tweens::Rotate(transform, angles, duration, In);
}

// The points are taken by value and moved on, so the list is not copied a second time. An omitted
// type becomes Linear and an omitted mode becomes KeepRotation, each on its own.
template <Space In>
Tweens::Made Path(Transform& transform, std::vector<Vector3> points, float duration, std::optional<PathType> type,
                  std::optional<PathMode> mode) {
    return Tweens::Path(transform, std::move(points), duration, type.value_or(PathType::Linear),
                        mode.value_or(PathMode::KeepRotation), In);
}

// Tween comes first because both kinds below name it as their base. Its own methods are bound
// directly and answer with whatever the engine method returns. Those that must hand back the exact
// kind, Pause among them, belong in TweenClass.
void ExportKinds(const lua::Scope& scope) {
    scope.Class<Tween>("Tween")
        .Property<&Tween::IsAlive>("isAlive")
        .Property<&Tween::IsPlaying>("isPlaying")
        .Property<&Tween::IsComplete>("isComplete")
        .Property<&Tween::Duration>("duration")
        .Property<&Tween::TotalDuration>("totalDuration")
        .Property<&Tween::Elapsed>("elapsed")
        .Method<&Tween::Play>("Play")
        .Method<&Tween::PlayBackwards>("PlayBackwards")
        .Method<&Tween::Rewind>("Rewind")
        .Method<&Tween::Restart>("Restart")
        .Method<&Tween::Seek>("Seek")
        .Method<&Tween::Complete>("Complete")
        .Method<&Tween::Kill>("Kill");

    // SetEase is registered twice, once for a named Ease and once for a Curve, so the argument's
    // type has to tell the two apart.
    TweenClass<Tweener>(scope, "Tweener")
        .Method<&Chain<Tweener, &Tweener::SetEase, Ease>>("SetEase")
        .Method<&Chain<Tweener, &Tweener::SetEaseCurve, Curve>>("SetEase")
        .Method<&Chain<Tweener, &Tweener::SetRelative>>("SetRelative")
        .Method<&Chain<Tweener, &Tweener::From>>("From");

    // Append, Join and Insert take a shared pointer to the base class, so a Sequence accepts a
    // Tweener or another Sequence alike. In the Insert forms the float comes before the thing
    // inserted.
    TweenClass<Sequence>(scope, "Sequence")
        .Method<&Chain<Sequence, &Sequence::Append, std::shared_ptr<Tween>>>("Append")
        .Method<&Chain<Sequence, &Sequence::Join, std::shared_ptr<Tween>>>("Join")
        .Method<&Chain<Sequence, &Sequence::Insert, float, std::shared_ptr<Tween>>>("Insert")
        .Method<&Chain<Sequence, &Sequence::AppendInterval, float>>("AppendInterval")
        .Method<&Chain<Sequence, &Sequence::AppendCallback, base::Action>>("AppendCallback")
        .Method<&Chain<Sequence, &Sequence::InsertCallback, float, base::Action>>("InsertCallback");
}

// Several names carry more than one function, such as To, Scale and Fade, and these differ in
// their parameter types. The integer forms of To have names of their own, since a plain script
// number could fit float, int32_t and uint32_t alike. Scale also takes a single number, from which
// it builds the Vector3.
void ExportMakers(const lua::Scope& scope) {
    scope.Class<Tweens>("Tweens")
        .Static<&Tweens::To<float>>("To")
        .Static<&Tweens::To<std::string>>("To")
        .Static<&Tweens::To<Vector2>>("To")
        .Static<&Tweens::To<Vector3>>("To")
        .Static<&Tweens::To<Vector4>>("To")
        .Static<&Tweens::To<Quaternion>>("To")
        .Static<&Tweens::To<Color>>("To")
        .Static<&Tweens::To<Rect>>("To")
        .Static<&Tweens::To<int32_t>>("ToInteger")
        .Static<&Tweens::To<uint32_t>>("ToUnsigned")
        .Static<&Tweens::NewSequence>("Sequence")
        .Static<&Tweens::Delay>("Delay")
        .Static<&Move<Space::World>>("Move")
        .Static<&MoveAxis<Space::World, 0>>("MoveX")
        .Static<&MoveAxis<Space::World, 1>>("MoveY")
        .Static<&MoveAxis<Space::World, 2>>("MoveZ")
        .Static<&Move<Space::Local>>("LocalMove")
        .Static<&MoveAxis<Space::Local, 0>>("LocalMoveX")
        .Static<&MoveAxis<Space::Local, 1>>("LocalMoveY")
        .Static<&MoveAxis<Space::Local, 2>>("LocalMoveZ")
        .Static<&Rotate<Space::World>>("Rotate")
        .Static<&Rotate<Space::Local>>("LocalRotate")
        .Static<&Tweens::Spin>("Spin")
        .Static<&Tweens::Scale>("Scale")
        .Static("Scale",
                [](Transform& scaled, float end, float time) { return Tweens::Scale(scaled, Vector3(end), time); })
        .Static<&Tweens::Jump>("Jump")
        .Static<&Tweens::PunchPosition>("PunchPosition")
        .Static<&Tweens::PunchScale>("PunchScale")
        .Static<&Tweens::Shake>("Shake")
        .Static<&Path<Space::World>>("Path")
        .Static<&Path<Space::Local>>("LocalPath")
        .Static<&Tweens::FadeGroup>("Fade")
        .Static<&Tweens::Fade>("Fade")
        .Static<&Tweens::Recolor>("Recolor")
        .Static<&Tweens::Fill>("Fill")
        .Static<&Tweens::TypeText>("TypeText")
        .Static<&Tweens::AnchoredMove>("AnchoredMove")
        .Static<&Tweens::Resize>("Resize")
        .Static("Kill",
                [](const Handle<Object>& target, std::optional<bool> complete) {
                    // An empty handle is never dereferenced and gives 0. If the second argument is
                    // left out, the tweens are killed with complete set to false.
                    return target ? Tweens::Kill(*target, complete.value_or(false)) : 0;
                })
        .Static<&Tweens::KillAll>("KillAll")
        .Static<&Tweens::IsTweening>("IsTweening");
}

}  // namespace

void ExportTweens() {
    const lua::Scope scope("Engine.Tweening");
    scope.Enum<Ease>("Ease");
    scope.Enum<LoopType>("LoopType");
    scope.Enum<PathType>("PathType");
    scope.Enum<PathMode>("PathMode");
    ExportKinds(scope);
    ExportMakers(scope);
}

}  // namespace adit::api
