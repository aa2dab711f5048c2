#pragma once

#include <memory>
#include <mutex>
#include <typeinfo>
#include <unordered_map>

#include "base/event.h"
#include "game/pools/quick_list.h"

namespace adit::game {

/// A pooled type that is reset when it is given back, and disposed before the pool destroys it.
template <class T>
concept IPooledObjSupporter = requires(T& object) {
    object.Reset();
    object.Dispose();
};

/// Interchangeable objects of one type: made on demand up to a maximum, rented, and given back by their key. Once the
/// pool has grown large while few of them are in use, it destroys the idle ones. Any thread may use it.
class ObjectPool {
public:
    /// An object on loan. It tests false when the pool had none to give.
    struct Rental {
        int key = -1;
        std::shared_ptr<void> object;

        explicit operator bool() const { return object != nullptr; }

        /// T is the type that the pool was initialised with.
        template <class T>
        std::shared_ptr<T> As() const {
            return std::static_pointer_cast<T>(object);
        }
    };

    enum class Notice {
        /// At the end of every shrink.
        PoolShrinked,
        /// When making an object fails.
        MemoryUseOut,
    };

    /// For all pools: while set, every rent makes an object and every return destroys it.
    static void SetNotUsePool(bool notUsePool);

    /// Objects are made as T(arguments...), when they are first needed. The limits are at least 1 and 2.
    template <class T, class... Arguments>
    bool Initialize(int minNum, int maxNum, Arguments... arguments) {
        Kind kind{base::TypeName(typeid(T)), [=] { return std::make_shared<T>(arguments...); }};
        if constexpr (IPooledObjSupporter<T>) kind.reset = [](void* object) { static_cast<T*>(object)->Reset(); };
        if constexpr (requires(T & object) { object.Dispose(); })
            kind.dispose = [](void* object) { static_cast<T*>(object)->Dispose(); };
        if constexpr (requires(T & object) { object.ToString(); })
            kind.toString = [](void* object) -> std::string { return static_cast<T*>(object)->ToString(); };
        Configure(std::move(kind), minNum, maxNum);
        return true;
    }

    void Subscribe(Notice notice, base::Action listener);
    void Unsubscribe(Notice notice, const base::Action& listener);

    int MinObjCount() const;
    int MaxObjCount() const;
    int CurObjCount() const;
    int IdleObjCount() const;

    /// The idle object that was made first, or else a new one.
    Rental RentObject();

    /// An unknown key is ignored.
    void GiveBackObject(int key);

    /// Destroys every object. The pool can be used again.
    void Dispose();

    std::string PrintPoolStatus() const;
    bool isInPool(int key) const;

    /// Whether the object is idle; false for an unknown key.
    bool CheckObjectStatus(int key) const;

    /// The same, but an unknown key is also logged.
    bool isIdle(int key) const;

    /// Logs every object, oldest first.
    void SeeEveryNode() const;

private:
    struct Kind {
        std::string name;
        std::function<std::shared_ptr<void>()> create;
        void (*reset)(void*) = nullptr;
        void (*dispose)(void*) = nullptr;
        std::string (*toString)(void*) = nullptr;
    };

    struct Member {
        std::shared_ptr<void> object;
        bool idle;
    };

    void Configure(Kind kind, int minNum, int maxNum);
    base::Event<>& Listeners(Notice notice) { return notice == Notice::PoolShrinked ? m_PoolShrinked : m_MemoryUseOut; }
    const int* FirstIdleKey() const;
    Rental CreateOneObject();

    /// Makes the minimum count of objects ahead of their first use.
    void InstanceObjects();

    void DistroyOneObject(int key);
    bool CanShrink() const;
    void Shrink();

    mutable std::recursive_mutex m_Lock;
    Kind m_Kind;
    int m_MinObjCount = 0;
    int m_MaxObjCount = 0;
    int m_ShrinkPoint = 0;
    int m_LastKey = 0;
    std::unordered_map<int, Member> m_Members;
    QuickList<int> m_KeyList;  // in the order of creation
    base::Event<> m_PoolShrinked;
    base::Event<> m_MemoryUseOut;
};

}  // namespace adit::game
