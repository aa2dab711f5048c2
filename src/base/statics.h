#pragma once

#include <atomic>
#include <mutex>
#include <vector>

namespace adit::base {

/// The owner of all process-wide state. The running application holds the only one; when it goes, every value made
/// through Static() is destroyed, the last one made first, and the next application starts clean.
class StaticStore {
public:
    StaticStore();
    ~StaticStore();
    StaticStore(const StaticStore&) = delete;
    StaticStore& operator=(const StaticStore&) = delete;

    /// One per type: where its value is found, and how it is made and destroyed.
    struct Slot {
        std::atomic<void*> value;
        bool creating;
        void (*destroy)(void*);
    };

    static void* Fill(Slot& slot, void* (*create)(), void (*destroy)(void*));

    template <class T>
    static inline constinit Slot kSlotOf{};

private:
    std::recursive_mutex m_Lock;
    std::vector<Slot*> m_Filled;
};

/// The running application's one T, or null while nobody has asked for it.
template <class T>
T* FindStatic() {
    return static_cast<T*>(StaticStore::kSlotOf<T>.value.load(std::memory_order_acquire));
}

/// The running application's one T, made on first use. Any thread may ask; what it does with the T is its own affair.
template <class T>
T& Static() {
    if (T* value = FindStatic<T>()) [[likely]]
        return *value;
    return *static_cast<T*>(StaticStore::Fill(
        StaticStore::kSlotOf<T>, []() -> void* { return new T(); },
        [](void* value) { delete static_cast<T*>(value); }));
}

}  // namespace adit::base
