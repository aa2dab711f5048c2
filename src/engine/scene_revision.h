#pragma once

#include <atomic>
#include <cstdint>

namespace adit::engine {

/// Counts the changes to how the scene stands: objects made or destroyed, made active or not, given another parent,
/// place, layer or tag; components added, enabled or disabled; rectangles moved or resized. Whoever keeps something
/// worked out from the scene knows by an unchanged count that it still holds. Fields of components are not counted:
/// whoever depends on them compares them.
class SceneRevision {
public:
    static uint64_t Now() { return s_Count.load(std::memory_order_relaxed); }

    /// Objects die on worker threads too. An advance that meets another still leaves the count other than it was.
    static void Advance() { s_Count.store(Now() + 1, std::memory_order_relaxed); }

    /// Assigns, and advances if the value is new.
    template <class T>
    static void Assign(T& target, const T& value) {
        if (target == value) return;
        target = value;
        Advance();
    }

private:
    static inline std::atomic<uint64_t> s_Count{0};
};

}  // namespace adit::engine
