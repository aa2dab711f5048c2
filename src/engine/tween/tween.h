#pragma once

#include <memory>
#include <optional>

#include "base/callback.h"
#include "base/enum_names.h"
#include "engine/object.h"

namespace adit::engine {

enum class LoopType { Restart, PingPong };

constexpr auto EnumNames(LoopType) {
    return base::Names<LoopType>({{"Restart", LoopType::Restart}, {"PingPong", LoopType::PingPong}});
}

/// Something that happens over time: a Tweener or a Sequence. They come from `Tweens`, play from the frame in which
/// they are made, and need not be kept.
///
/// A tween is killed when it completes, when its target is destroyed, and when one of its functions fails, which is
/// logged. A killed one ignores every call. One that is part of a sequence is played by that alone: it can be killed,
/// but changing its timing or controlling it is an error.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    enum class Moment { Start, Update, Loop, Complete, Kill, Count };

    static constexpr int kForever = -1;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    /// Any negative count is kForever.
    void SetLoops(int count, LoopType type = LoopType::Restart);
    void SetDelay(float seconds);

    /// Switched off, the tween stays after it completes, and can be played again until it is killed.
    void SetAutoKill(bool autoKill) { m_AutoKill = autoKill; }

    /// It then runs on frame times that the time scale has not touched.
    void SetUnscaled(bool unscaled) { m_Unscaled = unscaled; }

    /// The object whose destruction kills it, and by which Tweens::Kill finds it.
    void SetTarget(const Handle<Object>& target);

    /// Takes the place of the moment's callback. `Loop` comes at the end of each loop, but at most once a step.
    void On(Moment moment, base::Action callback);

    void Play();
    void PlayBackwards();
    void Pause();

    /// Goes back to the start and pauses there.
    void Rewind();
    void Restart();

    /// Jumps to a time counted over all loops, and calls no callback.
    void Seek(float seconds);

    /// Jumps to the end, with the callbacks on the way. One that loops forever has none.
    void Complete();
    void Kill();

    bool IsAlive() const { return m_Alive && (!m_Target || *m_Target); }
    bool IsPlaying() const { return IsAlive() && m_Playing; }
    bool IsComplete() const { return m_Time >= TotalDuration(); }
    bool HasTarget(const Object& object) const { return m_Target && m_Target->Get() == &object; }

    /// Of one loop, and of all. The delay is in neither.
    double Duration() const { return m_Duration; }
    double TotalDuration() const;
    double Elapsed() const { return std::max(m_Time, 0.); }

protected:
    /// A time before the start. It differs from 0 for what takes no time, which is over at 0.
    static constexpr double kBeforeStart = -1;

    /// One movement of a tween and of all inside it.
    struct Pass {
        const Tween& root;
        uint64_t revision;
        bool callsBack;

        /// A callback has killed or moved the tween, and what it did stands.
        bool IsOvertaken() const { return root.m_Revision != revision; }
        Pass Silent() const { return {root, revision, false}; }
    };

    explicit Tween(double duration) : m_Duration(duration) {}

    /// A negative time gives 0; one that is not finite is an error.
    static double CheckedTime(float seconds);

    /// Throws when it is part of a sequence.
    void CheckFree() const;

    /// Brings about the state at that time within a loop, or at kBeforeStart.
    virtual void Show(double time, const Pass& pass) = 0;

    /// Drops whatever may keep a script's values alive.
    virtual void Release() = 0;

private:
    friend class Sequence;
    friend class Tweens;

    void Advance(float scaled, float unscaled);

    /// Moves a tween that is in no sequence, as a boundary for the failures of its functions.
    void Drive(double time, bool callsBack);
    void MoveTo(double time, const Pass& pass);
    double LoopAt(double time) const;
    bool IsReversed(double loop) const;
    void Call(Moment moment, const Pass& pass) const;

    double m_Duration;
    double m_Time = kBeforeStart;
    double m_Delay = 0;
    double m_Waited = 0;
    int m_Loops = 1;
    LoopType m_LoopType = LoopType::Restart;
    uint64_t m_Revision = 0;
    bool m_Alive = true;
    bool m_Playing = true;
    bool m_Backwards = false;
    bool m_Started = false;
    bool m_Nested = false;
    bool m_AutoKill = true;
    bool m_Unscaled = false;

    /// How many sequences deep it goes.
    int m_Height = 0;
    std::optional<Handle<Object>> m_Target;
    base::Action m_Callbacks[static_cast<size_t>(Moment::Count)];
};

}  // namespace adit::engine
