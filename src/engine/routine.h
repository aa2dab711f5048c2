#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/object.h"

namespace adit::engine {

class Component;

/// A wait object: a routine that awaits it goes on in the first frame in which KeepWaiting() is false, or at once if
/// it is false already. It must outlive the wait.
class Waitable {
public:
    virtual ~Waitable() = default;
    virtual bool KeepWaiting() const = 0;
};

/// Waits until the next frame.
struct NextFrame {};

/// Waits at least a frame, and until this much game time has passed.
struct Seconds {
    explicit Seconds(double amount) : amount(amount) {}
    double amount;
};

/// The same in real time.
struct RealSeconds {
    explicit RealSeconds(double amount) : amount(amount) {}
    double amount;
};

namespace detail {
struct RoutineRun;
}

/// A step routine: a coroutine that spreads its work over frames. It does nothing until a component starts it or
/// another routine awaits it. It may `co_await` NextFrame(), Seconds(s), RealSeconds(s), a wait object, or another
/// routine, which runs to its end and throws its failure into this one.
///
/// A routine that is a method of an engine object stops when that is destroyed, and so do those that await it.
/// Stopping a routine destroys its frame, so its locals clean up on every path. Take arguments by value, and await
/// named wait objects: GCC 12 mishandles some temporaries inside a `co_await` expression.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Frame = std::coroutine_handle<promise_type>;

    struct Suspension {
        bool ready;

        bool await_ready() const { return ready; }
        void await_suspend(std::coroutine_handle<>) const {}
        void await_resume() const {}
    };

    struct Nested {
        Frame child;

        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<>) const {}
        void await_resume() const;
    };

    struct promise_type {
        detail::RoutineRun* run = nullptr;
        std::exception_ptr failure;

        /// The engine object whose method this routine is, if it is one.
        Object* self = nullptr;

        promise_type() = default;

        template <class Self, class... Args>
        explicit promise_type(Self& first, Args&...) {
            if constexpr (std::is_convertible_v<std::remove_reference_t<Self>*, const Object*>)
                self = const_cast<Object*>(static_cast<const Object*>(&first));
        }

        Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
        std::suspend_always initial_suspend() const { return {}; }
        std::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const {}
        void unhandled_exception() { failure = std::current_exception(); }

        Suspension await_transform(NextFrame) const;
        Suspension await_transform(Seconds seconds) const;
        Suspension await_transform(RealSeconds seconds) const;
        Suspension await_transform(const Waitable& waitable) const;
        Nested await_transform(const Routine& child) const;
    };

    Routine(Routine&& other) noexcept : m_Frame(std::exchange(other.m_Frame, nullptr)) {}
    Routine& operator=(Routine other) noexcept {
        std::swap(m_Frame, other.m_Frame);
        return *this;
    }
    ~Routine() {
        if (m_Frame) m_Frame.destroy();
    }

private:
    friend struct detail::RoutineRun;

    explicit Routine(Frame frame) : m_Frame(frame) {}

    Frame m_Frame;
};

/// A routine that was started. Awaiting it waits for its end; dropping it does not stop it.
class RoutineHandle : public Waitable {
public:
    RoutineHandle() = default;

    bool IsRunning() const;
    bool KeepWaiting() const override { return IsRunning(); }

    /// A routine that stops itself runs on to its next wait.
    void Stop();

private:
    friend class RoutineRunner;

    std::weak_ptr<detail::RoutineRun> m_Run;
};

/// Resumes the started routines, once a frame and in the order of their start.
class RoutineRunner {
public:
    static RoutineRunner& Instance();

    RoutineHandle Start(Component& owner, Routine routine);
    void ResumeDue();

    /// Stops the routines that are inside a method of a destroyed object, while its memory is still there.
    void StopOrphans();

private:
    std::vector<std::shared_ptr<detail::RoutineRun>> m_Runs;
};

}  // namespace adit::engine
