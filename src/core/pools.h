#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace adit::core {

/// A stack of objects that wait to be used again, with optional callbacks for the three moments of their life.
template <class T>
class BaseTypePool {
public:
    using Hook = std::function<void(T&)>;

    explicit BaseTypePool(Hook onInitialize = {}, Hook onDistribute = {}, Hook onRecycle = {})
        : m_OnInitialize(std::move(onInitialize)),
          m_OnDistribute(std::move(onDistribute)),
          m_OnRecycle(std::move(onRecycle)) {}

    size_t Count() const { return m_Pool.size(); }

    std::shared_ptr<T> Distribute() {
        std::shared_ptr<T> member;
        if (m_Pool.empty()) {
            member = std::make_shared<T>();
            if (m_OnInitialize) m_OnInitialize(*member);
        } else {
            member = std::move(m_Pool.back());
            m_Pool.pop_back();
        }
        if (m_OnDistribute) m_OnDistribute(*member);
        return member;
    }

    void Recycle(std::shared_ptr<T> member) {
        if (!member) return;
        if (m_OnRecycle) m_OnRecycle(*member);
        m_Pool.push_back(std::move(member));
    }

private:
    std::vector<std::shared_ptr<T>> m_Pool;
    Hook m_OnInitialize;
    Hook m_OnDistribute;
    Hook m_OnRecycle;
};

/// A member is told when its pool creates it, each time that it is handed out, and each time that it is given back.
template <class T>
concept IPoolMember = requires(T& member) {
    member.OnInitialize();
    member.OnDistribute();
    member.OnRecycle();
};

/// The pool of objects that look after themselves.
template <IPoolMember T>
class EasyPool : public BaseTypePool<T> {
public:
    EasyPool() : BaseTypePool<T>(&T::OnInitialize, &T::OnDistribute, &T::OnRecycle) {}
};

}  // namespace adit::core
