#pragma once

#include <functional>
#include <vector>

#include "base/log.h"

// The name ObjectPool in `game` itself belongs to the timers' pool.
namespace adit::game::stack_pool {

/// A stack of the elements that were released to it. It makes none.
template <class T>
class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    ObjectPool(Action actionOnGet, Action actionOnRelease)
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

    /// An empty pool is an error.
    T Get() {
        if (m_Stack.empty()) throw base::Error("the pool is empty");
        T element = std::move(m_Stack.back());
        m_Stack.pop_back();
        if (m_ActionOnGet) m_ActionOnGet(element);
        return element;
    }

    /// The element that is on top already is refused.
    void Release(T element) {
        if (!m_Stack.empty() && m_Stack.back() == element)
            return base::Log::Error("Internal error. Trying to destroy object that is already released to pool.");
        if (m_ActionOnRelease) m_ActionOnRelease(element);
        m_Stack.push_back(std::move(element));
    }

    int countInactive() const { return static_cast<int>(m_Stack.size()); }
    int countActive() const { return countAll - countInactive(); }

    /// For the owner to keep.
    int countAll = 0;

private:
    std::vector<T> m_Stack;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
};

}  // namespace adit::game::stack_pool
