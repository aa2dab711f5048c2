#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace adit::device {

// The classes of the engine's player package.
constexpr std::string_view kPlayerClass = "com.adit.player.Player";
constexpr std::string_view kAccountSdkClass = "com.adit.player.SDKManager";
constexpr std::string_view kGameUtilClass = "com.adit.player.GameUtil";

class AndroidObject;

/// What crosses the bridge. Byte and character arrays cross as strings.
using AndroidValue =
    std::variant<std::monostate, bool, int32_t, int64_t, std::string, std::vector<std::string>, AndroidObject>;

/// A handle on an Android object or class, whose members are reached by name. An unknown class or member, a null
/// handle and a value of the wrong type are errors. The last handle to go releases the object.
class AndroidObject {
public:
    AndroidObject() = default;

    /// An object without members, to be given some with Define(). With the name of an interface it is a proxy: what
    /// a plugin calls back on, from any thread.
    explicit AndroidObject(std::string_view className);

    /// The class itself, whose members are its static ones.
    static AndroidObject Class(std::string_view name);

    template <class... Args>
    static AndroidObject New(std::string_view className, const Args&... args) {
        return Class(className).Call<AndroidObject>(kConstructor, args...);
    }

    static AndroidObject CurrentActivity();

    explicit operator bool() const { return m_Members != nullptr; }
    const std::string& ClassName() const;

    /// A text that may be null is asked for as an optional.
    template <class Result = void, class... Args>
    Result Call(std::string_view method, const Args&... args) const;
    AndroidValue Invoke(std::string_view method, std::span<const AndroidValue> arguments) const;

    template <class Result>
    Result Get(std::string_view field) const;

    /// Adds or replaces the method of that name and number of arguments. Not while another thread uses the object.
    template <class Function>
    AndroidObject& Define(std::string_view method, Function function) {
        return DefineTyped(method, std::function(std::move(function)));
    }
    AndroidObject& DefineField(std::string_view field, AndroidValue value);

    static constexpr std::string_view kConstructor = "<init>";

private:
    struct Members;
    using Method = std::function<AndroidValue(const AndroidValue* arguments)>;

    template <class Result, class... Args>
    AndroidObject& DefineTyped(std::string_view method, std::function<Result(Args...)> function);
    AndroidObject& DefineMethod(std::string_view method, size_t argumentCount, Method body);
    const AndroidValue& Field(std::string_view field) const;
    Members& Checked() const;

    std::shared_ptr<Members> m_Members;
};

/// A text as an object, which answers "toCharArray".
AndroidObject AndroidString(std::string text);

namespace detail {

[[noreturn]] void ThrowWrongType(std::string_view member);

template <class T>
T FromAndroid(const AndroidValue& value, std::string_view member) {
    const bool isNull = std::holds_alternative<std::monostate>(value);
    if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return isNull ? T() : T(FromAndroid<std::string>(value, member));
    } else if constexpr (!std::is_void_v<T>) {
        if (std::is_same_v<T, AndroidObject> && isNull) return T();
        if (!std::holds_alternative<T>(value)) ThrowWrongType(member);
        return std::get<T>(value);
    }
}

template <class T>
AndroidValue ToAndroid(const T& value) {
    if constexpr (std::is_same_v<T, std::optional<std::string>>)
        return value ? AndroidValue(*value) : AndroidValue();
    else if constexpr (std::is_convertible_v<T, std::string_view>)
        return std::string(value);
    else
        return value;
}

template <class Result, class... Args, size_t... Index>
AndroidValue Apply(const std::function<Result(Args...)>& function, [[maybe_unused]] const AndroidValue* arguments,
                   [[maybe_unused]] std::string_view member, std::index_sequence<Index...>) {
    if constexpr (std::is_void_v<Result>) {
        function(FromAndroid<std::decay_t<Args>>(arguments[Index], member)...);
        return {};
    } else {
        return ToAndroid(function(FromAndroid<std::decay_t<Args>>(arguments[Index], member)...));
    }
}

}  // namespace detail

template <class Result, class... Args>
Result AndroidObject::Call(std::string_view method, const Args&... args) const {
    const std::array<AndroidValue, sizeof...(Args)> arguments{detail::ToAndroid(args)...};
    return detail::FromAndroid<Result>(Invoke(method, arguments), method);
}

template <class Result>
Result AndroidObject::Get(std::string_view field) const {
    return detail::FromAndroid<Result>(Field(field), field);
}

template <class Result, class... Args>
AndroidObject& AndroidObject::DefineTyped(std::string_view method, std::function<Result(Args...)> function) {
    return DefineMethod(method, sizeof...(Args),
                        [name = std::string(method), function = std::move(function)](const AndroidValue* arguments) {
                            return detail::Apply(function, arguments, name, std::index_sequence_for<Args...>());
                        });
}

}  // namespace adit::device
