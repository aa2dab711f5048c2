/*
 * Makes tweens and steps them once a frame. To() wraps a getter and a setter in a plan that reads
 * the start only when the tween first moves; the motion it returns mixes from there to the end.
 * Start() puts new tweens in the one shared list, which keeps them alive. Advance runs in the
 * animation phase, moves the tweens that are in no sequence, and then drops the dead and the
 * nested.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/ext/quaternion_common.hpp>

#include "base/error.h"
#include "engine/application.h"
#include "engine/number_guards.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace adit::engine {
namespace {

/// Where the character starts that the byte belongs to.
size_t CharacterStart(std::string_view text, size_t at) {
    while (at > 0 && at < text.size() && (text[at] & 0xC0) == 0x80) --at;
    // In UTF-8 a byte of the form 10xxxxxx continues a character, so the walk stops at its first
    // byte. The end of the text is returned as it is.
    return at;
}

/// The start of the character at or before that share of the text.
size_t CutAt(std::string_view text, float share) {
    // The share counts bytes, not characters: half of the 4 bytes of "aéb" is byte 2, inside the
    // é, and gives 1. The minimum keeps float rounding on a long text from passing its end.
    return CharacterStart(text,
                          std::min(static_cast<size_t>(Clamp01(share) * static_cast<float>(text.size())), text.size()));
}

std::string TypeOver(std::string_view from, std::string_view to, float t) {
    const auto differing = std::mismatch(from.begin(), from.end(), to.begin(), to.end()).second;
    // Two different characters may share their first bytes, so the cut goes back to where the
    // character starts.
    const size_t shared = CharacterStart(to, static_cast<size_t>(differing - to.begin()));
    from.remove_prefix(shared);
    return std::string(to.substr(0, shared + CutAt(to.substr(shared), t))).append(from.substr(CutAt(from, t)));
}

template <class T>
T Mix(const T& from, const T& to, float t) {
    // The ends are given exactly, where the arithmetic below could miss them by rounding.
    if (t == 0) return from;
    if (t == 1) return to;
    // Mixed as doubles, because a float does not hold every 32-bit integer, and unsigned
    // subtraction would wrap when the end is the lower one.
    if constexpr (std::is_integral_v<T>)
        return Nearest<T>(std::lerp(static_cast<double>(from), static_cast<double>(to), double{t}));
    else if constexpr (std::is_same_v<T, std::string>)
        return TypeOver(from, to, t);
    else if constexpr (std::is_same_v<T, Quaternion>)
        return glm::slerp(from, to, t);
    else if constexpr (std::is_same_v<T, Rect>)
        return {Mix(from.x, to.x, t), Mix(from.y, to.y, t), Mix(from.width, to.width, t),
                Mix(from.height, to.height, t)};
    else
        return from + (to - from) * t;
}

template <class T>
T Offset(const T& from, const T& by) {
    // Relative text is appended to the old, and a relative rotation turns about the axes as they
    // already stand.
    if constexpr (std::is_integral_v<T>)
        return Nearest<T>(static_cast<double>(from) + by);
    else if constexpr (std::is_same_v<T, Quaternion>)
        return from * by;
    else if constexpr (std::is_same_v<T, Rect>)
        return {from.x + by.x, from.y + by.y, from.width + by.width, from.height + by.height};
    else
        return from + by;
}

}  // namespace

Tweens::Tweens() : m_Frames(Application::Instance().On(Phase::Animation).Subscribe([this] { Advance(); })) {}

template <class T>
std::shared_ptr<T> Tweens::Start(std::shared_ptr<T> tween) {
    base::Static<Tweens>().m_Tweens.push_back(tween);
    return tween;
}

Tweens::Made Tweens::Start(Transform& target, Tweener::Plan plan, float duration) {
    Made tween = Start(std::make_shared<Tweener>(std::move(plan), duration));
    tween->SetTarget(target);
    return tween;
}

template <class T>
Tweens::Made Tweens::To(base::Callback<T()> getter, base::Callback<void(T)> setter, T end, float duration) {
    if (!getter || !setter) throw base::Error("a tween needs a getter and a setter");
    const auto plan = [=](bool relative) -> Tweener::Motion {
        // Read once and kept in the motion, so that the setter's own writes do not shift the
        // start.
        const T from = getter();
        const T to = relative ? Offset(from, end) : end;
        return [=](float progress) { setter(Mix(from, to, progress)); };
    };
    return Start(std::make_shared<Tweener>(plan, duration));
}

// The template's body is visible only here, so a type needs a line in this list before other
// sources can link against it.
template Tweens::Made Tweens::To(base::Callback<float()>, base::Callback<void(float)>, float, float);
template Tweens::Made Tweens::To(base::Callback<int32_t()>, base::Callback<void(int32_t)>, int32_t, float);
template Tweens::Made Tweens::To(base::Callback<uint32_t()>, base::Callback<void(uint32_t)>, uint32_t, float);
template Tweens::Made Tweens::To(base::Callback<std::string()>, base::Callback<void(std::string)>, std::string, float);
template Tweens::Made Tweens::To(base::Callback<Vector2()>, base::Callback<void(Vector2)>, Vector2, float);
template Tweens::Made Tweens::To(base::Callback<Vector3()>, base::Callback<void(Vector3)>, Vector3, float);
template Tweens::Made Tweens::To(base::Callback<Vector4()>, base::Callback<void(Vector4)>, Vector4, float);
template Tweens::Made Tweens::To(base::Callback<Quaternion()>, base::Callback<void(Quaternion)>, Quaternion, float);
template Tweens::Made Tweens::To(base::Callback<Color()>, base::Callback<void(Color)>, Color, float);
template Tweens::Made Tweens::To(base::Callback<Rect()>, base::Callback<void(Rect)>, Rect, float);

std::shared_ptr<Sequence> Tweens::NewSequence() {
    return Start(std::make_shared<Sequence>());
}

std::shared_ptr<Sequence> Tweens::Delay(float seconds, base::Action callback) {
    auto sequence = std::make_shared<Sequence>();
    sequence->InsertCallback(seconds, std::move(callback));
    return Start(std::move(sequence));
}

int Tweens::Kill(const Object& target, bool complete) {
    // Collected first, because callbacks run below may add to the list and invalidate its
    // iterators. What they add is neither killed nor counted.
    std::vector<std::shared_ptr<Tween>> found;
    for (const auto& tween : base::Static<Tweens>().m_Tweens)
        if (tween->IsAlive() && !tween->m_Nested && tween->HasTarget(target)) found.push_back(tween);
    for (const auto& tween : found) {
        if (complete) tween->Complete();
        // Still needed after Complete(), which leaves a tween alive that loops forever or has its
        // auto-kill off.
        tween->Kill();
    }
    return static_cast<int>(found.size());
}

void Tweens::KillAll() {
    // Goes through a copy, since a kill callback may start new tweens; those survive.
    for (const auto& tween : std::vector(base::Static<Tweens>().m_Tweens)) tween->Kill();
}

bool Tweens::IsTweening(const Object& target) {
    const auto& tweens = base::Static<Tweens>().m_Tweens;
    return std::any_of(tweens.begin(), tweens.end(), [&](const auto& tween) {
        return tween->IsPlaying() && !tween->m_Nested && tween->HasTarget(target);
    });
}

void Tweens::Advance() {
    const float scaled = Time::Delta();
    const float unscaled = Time::UnscaledDelta();

    // What a callback makes is appended, and waits for the next frame.
    for (size_t i = 0, count = m_Tweens.size(); i < count; ++i)
        if (Tween& tween = *m_Tweens[i]; !tween.m_Nested) tween.Advance(scaled, unscaled);
    // Erased after the loop, whose indices would shift otherwise. The test is m_Alive and not
    // IsAlive(), so that a tween whose target has just gone stays for the next Advance to kill
    // properly.
    std::erase_if(m_Tweens, [](const auto& tween) { return !tween->m_Alive || tween->m_Nested; });
}

}  // namespace adit::engine
