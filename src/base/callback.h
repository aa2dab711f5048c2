#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace adit::base {

/// What makes two callbacks the same one: they call the same function on the same object.
struct CallbackKey {
    const void* object = nullptr;
    const void* function = nullptr;

    bool operator==(const CallbackKey&) const = default;
};

template <class Signature>
class Callback;

/// A function that can be compared, and so found again in a list. One made from a lambda equals only its own copies;
/// those made by Bind() from the same method and object are all equal, as are those of one script function.
/// It may be overwritten or dropped while it runs.
template <class Result, class... Args>
class Callback<Result(Args...)> {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    template <class Function>
    requires(!std::is_same_v<std::decay_t<Function>, Callback> && std::is_invocable_r_v<Result, Function&, Args...>)
        Callback(Function&& function)
        : m_Function(std::make_shared<Stored>(std::forward<Function>(function))), m_Key{m_Function.get()} {}

    Callback(std::function<Result(Args...)> function, CallbackKey key)
        : m_Function(std::make_shared<Stored>(std::move(function))), m_Key(key) {}

    /// The object must outlive every call.
    template <auto Method, class Object>
    static Callback Bind(Object* object) {
        static char identity;
        return {[object](Args... args) { return (object->*Method)(std::forward<Args>(args)...); }, {object, &identity}};
    }

    Result operator()(Args... args) const {
        const std::shared_ptr<Stored> running = m_Function;
        if (!running) throw std::bad_function_call();
        return (*running)(std::forward<Args>(args)...);
    }

    explicit operator bool() const { return m_Function && *m_Function; }
    bool operator==(const Callback& other) const { return Key() == other.Key(); }
    CallbackKey Key() const { return m_Function ? m_Key : CallbackKey(); }

private:
    using Stored = std::function<Result(Args...)>;

    std::shared_ptr<Stored> m_Function;
    CallbackKey m_Key;
};

using Action = Callback<void()>;

}  // namespace adit::base

template <>
struct std::hash<adit::base::CallbackKey> {
    size_t operator()(const adit::base::CallbackKey& key) const {
        return std::hash<const void*>()(key.object) * 31 + std::hash<const void*>()(key.function);
    }
};
