#pragma once

#include <atomic>
#include <cstdint>

namespace adit::engine {

/// Counts the changes to how the scene stands: objects made or destroyed, made active or not, given another parent,
/// place, layer or tag; components added, enabled or disabled; rectangles moved or resized. Whoever keeps something
/// worked out from the scene knows by an unchanged count that it still holds. Fields of components are not counted:
/// whoever depends on them compares them.
///
/// An object's death is counted when its handles let go of it, before the memory goes, so that a count that stands
/// also says that every object seen at that count still lives.
class SceneRevision {
public:
    static uint64_t Now() { return s_Count.load(std::memory_order_acquire); }

    /// Any thread may advance it. Every advance counts, so the count only ever grows and never comes back to a value
    /// that it had.
    static void Advance() { s_Count.fetch_add(1, std::memory_order_acq_rel); }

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
