#pragma once

#include "base/event.h"
#include "engine/maths.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweener.h"

namespace adit::engine {

class CanvasGroup;
class Graphic;
class Image;
class Text;
class Transform;
class UIRect;

/// Straight lines between a path's points, or a curve through them.
enum class PathType { Linear, Smooth };

constexpr auto EnumNames(PathType) {
    return base::Names<PathType>({{"Linear", PathType::Linear}, {"Smooth", PathType::Smooth}});
}

/// How an object turns on a path: not at all, its z axis ahead, or about z with its x axis ahead.
enum class PathMode { KeepRotation, Face3D, Face2D };

constexpr auto EnumNames(PathMode) {
    using enum PathMode;
    return base::Names<PathMode>({{"KeepRotation", KeepRotation}, {"Face3D", Face3D}, {"Face2D", Face2D}});
}

/// Makes tweens, and plays them after every OnFrame and before any OnLateFrame.
class Tweens {
public:
    using Made = std::shared_ptr<Tweener>;

    enum class Space { World, Local };

    /// T is float, int32_t, uint32_t, std::string, a vector, Quaternion, Color or Rect. A text is typed over the old
    /// one, a character at a time.
    template <class T>
    static Made To(base::Callback<T()> getter, base::Callback<void(T)> setter, T end, float duration);

    /// To(), for a property of an engine object, which becomes the target. `get` and `set` take the object first.
    template <class T, class Target, class Get, class Set>
    static Made Property(Target& target, Get get, Set set, T end, float duration) {
        const Handle<Target> handle = target;
        const Made tween = To<T>([=] { return std::invoke(get, *handle); },
                                 [=](T value) { std::invoke(set, *handle, std::move(value)); }, end, duration);
        tween->SetTarget(handle);
        return tween;
    }

    static std::shared_ptr<Sequence> NewSequence();

    /// Calls back once that much game time has passed.
    static std::shared_ptr<Sequence> Delay(float seconds, base::Action callback);

    static Made Move(Transform& transform, const Vector3& end, float duration, Space space = Space::World);

    /// Along one axis, 0 to 2. The other two are left to others.
    static Made MoveAxis(Transform& transform, int axis, float end, float duration, Space space = Space::World);

    /// The short way round.
    static Made Rotate(Transform& transform, const Vector3& angles, float duration, Space space = Space::World);

    /// By these angles about its own axes, however many turns they make.
    static Made Spin(Transform& transform, const Vector3& angles, float duration);
    static Made Scale(Transform& transform, const Vector3& end, float duration);

    /// Moves in that many arcs of that height.
    static Made Jump(Transform& transform, const Vector3& end, float height, int jumps, float duration);

    // These swing about where the value is, ever less, and end there.
    static Made PunchPosition(Transform& transform, const Vector3& punch, float duration);
    static Made PunchScale(Transform& transform, const Vector3& punch, float duration);
    static Made Shake(Transform& transform, const Vector3& strength, float duration);

    /// From where it is through the points, at an even speed.
    static Made Path(Transform& transform, std::vector<Vector3> points, float duration, PathType type, PathMode mode,
                     Space space = Space::World);

    static Made FadeGroup(CanvasGroup& group, float alpha, float duration);
    static Made Fade(Graphic& graphic, float alpha, float duration);
    static Made Recolor(Graphic& graphic, const Color& end, float duration);
    static Made Fill(Image& image, float amount, float duration);
    static Made TypeText(Text& text, const std::string& end, float duration);
    static Made AnchoredMove(UIRect& rect, const Vector2& end, float duration);
    static Made Resize(UIRect& rect, const Vector2& size, float duration);

    /// Kills the tweens of that target, after completing them if asked, and answers how many there were. Tweens inside
    /// a sequence are left to it.
    static int Kill(const Object& target, bool complete = false);
    static void KillAll();
    static bool IsTweening(const Object& target);

    Tweens();

private:
    template <class T>
    static std::shared_ptr<T> Start(std::shared_ptr<T> tween);
    static Made Start(Transform& target, Tweener::Plan plan, float duration);

    void Advance();

    std::vector<std::shared_ptr<Tween>> m_Tweens;
    base::Subscription m_Frames;
};

}  // namespace adit::engine
