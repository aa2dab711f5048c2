#pragma once

#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/bytes.h"
#include "base/composite_format.h"
#include "base/error.h"
#include "engine/object.h"

struct lua_State;

namespace adit::lua {

struct VmState;
class ScriptFunction;
class ScriptTable;

/// A failure in a script, with the VM's text and the Lua traceback.
class ScriptError : public base::Error {
public:
    ScriptError(const std::string& message, std::string trace) : Error(message), m_Trace(std::move(trace)) {}

    std::string Trace() const override { return m_Trace; }

private:
    std::string m_Trace;
};

/// Bytes that reach a script as one string.
using ScriptByteBuffer = base::Bytes;

/// A hold on a value that lives in a VM. Once that VM is closed it is dead: it tests false, and using it throws.
/// It may be dropped at any time, on the main thread. One that has been moved from is empty.
class Reference {
public:
    Reference() = default;

    /// Holds the value at that place of the stack.
    Reference(lua_State* stack, int index);

    Reference(const Reference&) = default;
    Reference& operator=(const Reference&) = default;
    Reference(Reference&& other) noexcept
        : m_Slot(std::move(other.m_Slot)),
          m_State(std::exchange(other.m_State, nullptr)),
          m_Number(std::exchange(other.m_Number, 0)) {}
    Reference& operator=(Reference&& other) noexcept {
        if (this != &other) {
            m_Slot = std::move(other.m_Slot);
            m_State = std::exchange(other.m_State, nullptr);
            m_Number = std::exchange(other.m_Number, 0);
        }
        return *this;
    }

    explicit operator bool() const;

    /// The same value of the same VM.
    bool operator==(const Reference& other) const { return Identity() == other.Identity(); }

    /// The VM and the value in it. Both null when nothing is held.
    std::pair<const void*, const void*> Identity() const;

    /// Throws when it is empty or dead.
    VmState& State() const;

    /// An empty or dead one pushes nil.
    void Push(lua_State* stack) const;

private:
    friend class FrameFunction;
    friend class ScriptFunction;
    friend class ScriptValue;
    struct Slot;

    std::shared_ptr<const Slot> m_Slot;

    // The slot's VM and its place in the registry, here too: a handle that is called every frame then reads no more
    // than its own memory before it reaches the VM.
    VmState* m_State = nullptr;
    int m_Number = 0;
};

/// Any value on its way to or from the scripts.
class ScriptValue {
public:
    enum class Kind { Nil, Bool, Number, Text, Table, Function, Other };

    ScriptValue() = default;
    ScriptValue(std::nullptr_t) {}
    ScriptValue(std::string text) : m_Value(std::move(text)) {}
    ScriptValue(std::string_view text) : m_Value(std::string(text)) {}
    ScriptValue(const char* text) : m_Value(std::string(text)) {}
    ScriptValue(const Reference& reference);

    ScriptValue(const ScriptValue&) = default;
    ScriptValue& operator=(const ScriptValue&) = default;
    /// One that has been moved from is nil.
    ScriptValue(ScriptValue&& other) noexcept : m_Value(std::exchange(other.m_Value, {})) {}
    ScriptValue& operator=(ScriptValue&& other) noexcept {
        if (this != &other) m_Value = std::exchange(other.m_Value, {});
        return *this;
    }

    template <class T>
    requires(std::is_arithmetic_v<T> || std::is_enum_v<T>) ScriptValue(T value) {
        if constexpr (std::is_same_v<T, bool>)
            m_Value = value;
        else
            m_Value = static_cast<double>(value);
    }

    template <class T>
    ScriptValue(const engine::Handle<T>& object) : m_Value(engine::Handle<engine::Object>(object)) {}
    ScriptValue(engine::Object& object) : m_Value(engine::Handle<engine::Object>(object)) {}

    /// An object of an exported class, shared with the scripts.
    template <class T>
    ScriptValue(std::shared_ptr<T> object) : m_Value(Shared{&typeid(T), std::move(object)}) {}

    /// A copy of a value of an exported class, such as a vector.
    template <class T>
    static ScriptValue Copy(T value) {
        return std::make_shared<T>(std::move(value));
    }

    /// A text that is not copied. It must outlive the value.
    static ScriptValue Borrow(std::string_view text);

    static ScriptValue Read(lua_State* stack, int index);
    void Push(lua_State* stack) const;

    Kind GetKind() const {
        // In the order of the variant's alternatives, up to the first that is held by reference.
        constexpr Kind kPlain[] = {Kind::Nil, Kind::Bool, Kind::Number, Kind::Text, Kind::Text};
        const size_t held = m_Value.index();
        return held < std::size(kPlain) ? kPlain[held] : KindOfReference();
    }
    bool IsNil() const { return GetKind() == Kind::Nil; }

    // Each throws for a value of another kind.
    bool AsBool() const;
    double AsNumber() const {
        const double* number = std::get_if<double>(&m_Value);
        if (!number) [[unlikely]]
            Expect(Kind::Number);
        return *number;
    }
    std::string AsText() const;
    ScriptTable AsTable() const;
    ScriptFunction AsFunction() const;

    /// Its default text form: a text as it is, a whole number without a point, "True" or "False", and nil as "".
    std::string ToText() const;

private:
    struct Shared {
        const std::type_info* type;
        std::shared_ptr<void> object;
    };

    Kind KindOfReference() const;

    /// Throws, unless the value is of that kind.
    void Expect(Kind kind) const;

    std::variant<std::monostate, bool, double, std::string, std::string_view, Reference, engine::Handle<engine::Object>,
                 Shared>
        m_Value;
};

using ScriptValues = std::vector<ScriptValue>;

/// For a composite format: whole numbers become integers, and objects their text form.
std::vector<base::FormatValue> ToFormatValues(std::span<const ScriptValue> values);

/// A script's function. An error in it is a ScriptError for the caller. An empty one, such as one that has been moved
/// from, calls nothing and gives no results; a dead one throws.
class ScriptFunction : public Reference {
public:
    using Reference::Reference;

    /// Drops the results. The handle may be dropped or overwritten during the call.
    template <class... Args>
    void Call(Args&&... args) const {
        if constexpr (sizeof...(Args) == 0) {
            Run({}, nullptr);
        } else {
            const ScriptValue values[] = {ScriptValue(std::forward<Args>(args))...};
            Run(values, nullptr);
        }
    }

    /// Gives all the results.
    ScriptValues Invoke(std::span<const ScriptValue> args = {}) const;

private:
    void Run(std::span<const ScriptValue> args, ScriptValues* results) const;
};

/// A script function that the host calls every frame. From its first call on, the VM's stack also holds it, below every
/// call, where the VM reaches it in fewer steps than in the registry. It holds its function, so that nothing can point
/// it at another without its knowing.
class FrameFunction {
public:
    FrameFunction() = default;
    FrameFunction(ScriptFunction function) : m_Function(std::move(function)) {}

    FrameFunction(const FrameFunction&) = default;
    FrameFunction& operator=(const FrameFunction&) = default;
    FrameFunction(FrameFunction&& other) noexcept
        : m_Function(std::move(other.m_Function)), m_Place(std::exchange(other.m_Place, 0)) {}
    FrameFunction& operator=(FrameFunction&& other) noexcept {
        if (this != &other) {
            m_Function = std::move(other.m_Function);
            m_Place = std::exchange(other.m_Place, 0);
        }
        return *this;
    }

    explicit operator bool() const { return static_cast<bool>(m_Function); }
    const ScriptFunction& Function() const { return m_Function; }

    /// Call() without arguments. It does nothing when the handle is empty or dead.
    void CallIfLive() const;

private:
    void CallFromRegistry() const;

    ScriptFunction m_Function;

    // The place on the stack, once it has one; it is the slot's, and lasts as long as the slot.
    mutable int m_Place = 0;
};

/// A script's table.
class ScriptTable : public Reference {
public:
    using Reference::Reference;

    /// As a script would read it, through its metatable.
    ScriptValue Get(const ScriptValue& key) const;

    /// Empty when the field is not a function.
    ScriptFunction GetFunction(std::string_view name) const;

    // These pass the metatable by.
    ScriptValue RawGet(int index) const;
    void Set(const ScriptValue& key, const ScriptValue& value) const;
    int Length() const;

    /// The values from 1 up to the first gap.
    ScriptValues ToArray() const;

    /// Every key and its value, in the table's own order.
    std::vector<std::pair<ScriptValue, ScriptValue>> Pairs() const;
};

}  // namespace adit::lua
