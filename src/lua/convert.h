/*
 * Decides, for each C++ type, how a value crosses between Lua and the host, and builds from that
 * the functions that a script can call. OverloadOf() pairs a Guard() around the call's body with
 * the limits of its argument count and the type tests that choose among overloads. A call then
 * runs through Guard() to a body such as CallHost(), where Apply() reads the arguments with
 * Parameter<T>::Get and hands the result to Result<T>::Push. Accepts() only answers, whereas Get()
 * tests again and throws, since a member with a single overload is called without the test.
 * Property readers and writers skip Guard() and start from a box already found.
 */
#pragma once

#include <limits>
#include <optional>
#include <tuple>

#include "base/event.h"
#include "engine/type_registry.h"
#include "lua/box.h"
#include "lua/vm_state.h"

namespace adit::lua {

/// As a last parameter: all the remaining arguments. As a result: that many results.
struct Rest : ScriptValues {};

/// An integer that a call takes only whole, where a fraction dropped would keep a value that the script did not give.
template <class T>
struct Whole {
    T value;
};

namespace detail {

template <class T>
concept EngineObject = std::is_base_of_v<engine::Object, T>;

/// Plain bytes, such as a vector or a colour: always copied, so two of them are never one object.
template <class T>
concept ValueClass = std::is_trivially_copyable_v<T> && std::is_copy_constructible_v<T> && !std::is_empty_v<T>;

template <class T>
concept SharesItself = requires(T& object) {
    object.weak_from_this();
};

/// How a C++ type crosses the boundary. Each form has:
///
///   Accepts(stack, index, exact)   whether the Lua value would do
///   Get(stack, index)              the C++ value; throws Mismatch
///   Push(stack, value)
///   Name()                         the type as a script's author knows it
///
/// This form is for the exported classes.
template <class T>
struct Convert {
    static constexpr bool kIsClass = true;

    static bool Accepts(lua_State* stack, int index, bool) {
        const Box* box = ToBox(stack, index);
        // For a live engine object the engine's own type decides, and that answer is final. A
        // destroyed one falls through to the class of its box and may pass, so that Get() can say
        // that it has been destroyed instead of reporting a wrong type.
        if constexpr (EngineObject<T>)
            if (const engine::Object* object = EngineObjectOf(box)) return engine::IsA<T>(*object);
        return IsInstance(box, typeid(T));
    }

    [[gnu::always_inline]] static T& Get(lua_State* stack, int index) { return Of(ToBox(stack, index)); }

    /// The object of a box, which may be null, or of another class.
    [[gnu::always_inline]] static T& Of(const Box* box) {
        if (void* object = LiveUpcast(box, typeid(T))) [[likely]]
            return *static_cast<T*>(object);
        return OfAnother(box);
    }

    // LiveUpcast() has failed: the box is null, its object is gone, or its class does not lead to
    // T. The dynamic_cast still finds a T in a live engine object when the box's class does not
    // name it as a base. Otherwise Cast() throws, with the words for a destroyed object or as a
    // Mismatch.
    [[gnu::noinline]] static T& OfAnother(const Box* box) {
        if constexpr (EngineObject<T>)
            if (T* object = dynamic_cast<T*>(EngineObjectOf(box))) return *object;
        return *static_cast<T*>(Cast(box, typeid(T)));
    }

    template <class Value>
    static void Push(lua_State* stack, Value&& value) {
        // The order of the branches decides identity. An engine object is pushed as itself and
        // plain bytes as a copy; an object that can name its owner is shared, but only as an
        // lvalue, because a temporary has no owner yet. Anything else is copied or moved into a
        // new shared object, so later changes to the original do not reach the script.
        if constexpr (EngineObject<T>) {
            PushEngineObject(stack, const_cast<T*>(&value));
        } else if constexpr (ValueClass<T>) {
            PushValue(stack, typeid(T), &value);
        } else if constexpr (SharesItself<T> && std::is_lvalue_reference_v<Value>) {
            // const is dropped here, since a box keeps none. shared_from_this() throws
            // std::bad_weak_ptr when no shared_ptr owns the object.
            T& object = const_cast<T&>(value);
            // shared_from_this() may give a pointer to a base; the aliasing constructor keeps that
            // owner and points at the T.
            PushShared(stack, typeid(T), std::shared_ptr<T>(object.shared_from_this(), &object));
        } else {
            PushShared(stack, typeid(T), std::make_shared<T>(std::forward<Value>(value)));
        }
    }

    static std::string Name() { return Surface::Instance().NameOf(typeid(T)); }
};

template <class T>
using ConvertOf = Convert<std::remove_cvref_t<T>>;

template <class T>
concept ExportedClass = Convert<T>::kIsClass;

template <>
struct Convert<bool> {
    static bool Accepts(lua_State* stack, int index, bool) { return lua_isboolean(stack, index); }
    static bool Get(lua_State* stack, int index) {
        if (!lua_isboolean(stack, index)) ThrowMismatch();
        return lua_toboolean(stack, index);
    }
    static void Push(lua_State* stack, bool value) { PushBoolean(stack, value); }
    static std::string Name() { return "boolean"; }
};

/// The number at `index`; throws Mismatch for anything else, a text of digits too.
inline double NumberAt(lua_State* stack, int index) {
    double number;
    if (ReadNumber(stack, index, number)) [[likely]]
        return number;
    if (lua_type(stack, index) != LUA_TNUMBER) ThrowMismatch();
    return lua_tonumber(stack, index);
}

/// A fraction is dropped; a number that does not fit is refused.
template <class T>
requires(std::is_integral_v<T>) struct Convert<T> {
    static bool Fits(double number) {
        // The largest value of a 64-bit type is no double, but the one after it is.
        using Limits = std::numeric_limits<T>;
        // For uint8_t, `digits` is 8 and this is 2 * 128 = 256: 255.9 passes and becomes 255, 256
        // does not. The shift stops at `digits - 1` and the doubling is done as a double, because
        // shifting 1 by 64 would be undefined for uint64_t.
        constexpr double kBeyond = 2 * static_cast<double>(uint64_t{1} << (Limits::digits - 1));
        // NaN fails both comparisons. At the lower end there is no slack for a fraction: -0.5 is
        // refused for an unsigned type.
        return number >= static_cast<double>(Limits::min()) && number < kBeyond;
    }
    static bool Accepts(lua_State* stack, int index, bool exact) {
        const double number = lua_tonumber(stack, index);
        // Fits() comes before the cast, which is undefined for a double out of range. With
        // `exact`, 2.5 is refused, so that in CallMember()'s first pass an overload that takes a
        // number wins over one that takes an integer; the second pass would drop the fraction.
        return lua_type(stack, index) == LUA_TNUMBER && Fits(number) &&
               (!exact || static_cast<double>(static_cast<T>(number)) == number);
    }
    static T Get(lua_State* stack, int index) {
        const double number = NumberAt(stack, index);
        if (!Fits(number)) ThrowMismatch();
        return static_cast<T>(number);
    }
    static void Push(lua_State* stack, T value) { PushNumber(stack, static_cast<double>(value)); }
    static std::string Name() { return "integer"; }
};

template <class T>
struct Convert<Whole<T>> {
    // Always exact, so that even the pass that is lenient about fractions refuses 2.5.
    static bool Accepts(lua_State* stack, int index, bool) { return Convert<T>::Accepts(stack, index, true); }
    static Whole<T> Get(lua_State* stack, int index) {
        const double number = NumberAt(stack, index);
        if (!Convert<T>::Fits(number) || static_cast<double>(static_cast<T>(number)) != number) ThrowMismatch();
        return {static_cast<T>(number)};
    }
    static std::string Name() { return Convert<T>::Name(); }
};

template <class T>
requires(std::is_floating_point_v<T>) struct Convert<T> {
    static bool Accepts(lua_State* stack, int index, bool) { return lua_type(stack, index) == LUA_TNUMBER; }
    static T Get(lua_State* stack, int index) { return static_cast<T>(NumberAt(stack, index)); }
    static void Push(lua_State* stack, T value) { PushNumber(stack, value); }
    static std::string Name() { return "number"; }
};

template <class T>
requires(std::is_enum_v<T>) struct Convert<T> : Convert<std::underlying_type_t<T>> {
    using Number = std::underlying_type_t<T>;

    static T Get(lua_State* stack, int index) { return static_cast<T>(Convert<Number>::Get(stack, index)); }
    static void Push(lua_State* stack, T value) { Convert<Number>::Push(stack, static_cast<Number>(value)); }
    static std::string Name() { return Surface::Instance().NameOf(typeid(T)); }
};

template <class T>
requires(std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) struct Convert<T> {
    static bool Accepts(lua_State* stack, int index, bool) { return lua_type(stack, index) == LUA_TSTRING; }
    static T Get(lua_State* stack, int index) {
        if (lua_type(stack, index) != LUA_TSTRING) ThrowMismatch();
        // A string_view points into the Lua string itself and holds only while that string is
        // reachable, which an argument on the stack is for the length of the call.
        return T(TextAt(stack, index));
    }
    static void Push(lua_State* stack, std::string_view text) { lua_pushlstring(stack, text.data(), text.size()); }
    static std::string Name() { return "string"; }
};

// Without this form, the one for pointers would match and push a single character's number.
template <>
struct Convert<const char*> : Convert<std::string_view> {};

template <>
struct Convert<ScriptValue> {
    // True in the exact pass too, so an overload with such a parameter can win over a closer one
    // that is declared after it.
    static bool Accepts(lua_State*, int, bool) { return true; }
    static ScriptValue Get(lua_State* stack, int index) {
        if (double number; ReadNumber(stack, index, number)) [[likely]]
            return number;
        return ScriptValue::Read(stack, index);
    }
    static void Push(lua_State* stack, const ScriptValue& value) { value.Push(stack); }
    static std::string Name() { return "any"; }
};

template <>
struct Convert<Rest> {
    static bool Accepts(lua_State*, int, bool) { return true; }
    static Rest Get(lua_State* stack, int index) {
        Rest values;
        for (const int top = lua_gettop(stack); index <= top; ++index)
            values.push_back(ScriptValue::Read(stack, index));
        return values;
    }
    static std::string Name() { return "..."; }
};

/// nil is the empty handle.
template <class T>
requires(std::is_same_v<T, ScriptTable> || std::is_same_v<T, ScriptFunction>) struct Convert<T> {
    static constexpr int kType = std::is_same_v<T, ScriptTable> ? LUA_TTABLE : LUA_TFUNCTION;

    static bool Accepts(lua_State* stack, int index, bool) {
        // The test lets an absent argument pass, but MinCount() counts the parameter as required,
        // so Guard() wants the nil written out.
        return lua_type(stack, index) == kType || lua_isnoneornil(stack, index);
    }
    static T Get(lua_State* stack, int index) {
        if (!Accepts(stack, index, false)) ThrowMismatch();
        return T(stack, index);
    }
    static void Push(lua_State* stack, const T& reference) { reference.Push(stack); }
    static std::string Name() { return kType == LUA_TTABLE ? "table" : "function"; }
};

/// nil, and as a last parameter nothing at all.
template <class T>
struct Convert<std::optional<T>> {
    static constexpr bool kIsOptional = true;

    static bool Accepts(lua_State* stack, int index, bool exact) {
        return lua_isnoneornil(stack, index) || Convert<T>::Accepts(stack, index, exact);
    }
    static std::optional<T> Get(lua_State* stack, int index) {
        return lua_isnoneornil(stack, index) ? std::nullopt : std::optional<T>(Convert<T>::Get(stack, index));
    }
    static void Push(lua_State* stack, const std::optional<T>& value) {
        value ? Convert<T>::Push(stack, *value) : lua_pushnil(stack);
    }
    static std::string Name() { return Convert<T>::Name() + '?'; }
};

/// The handle that stands for nil and for a destroyed object.
inline constinit const engine::Handle<engine::Object> kNoObject;

/// nil and a destroyed object are the empty handle, and that is pushed as nil.
template <class T>
struct Convert<engine::Handle<T>> {
    static bool Accepts(lua_State* stack, int index, bool) {
        const Box* box = ToBox(stack, index);
        if (const engine::Object* object = EngineObjectOf(box)) return engine::IsA<T>(*object);
        // A destroyed object can no longer be asked for its type, so one of any engine class
        // passes, as nil does.
        return IsEngineBox(box) || lua_isnoneornil(stack, index);
    }

    /// A handle on any engine object is lent by the box, which the call's arguments hold.
    static decltype(auto) Get(lua_State* stack, int index) {
        if constexpr (std::is_same_v<T, engine::Object>) {
            const Box* box = ToBox(stack, index);
            // Every object with a handle is an engine::Object, so no type test is needed. The cast
            // makes decltype(auto) give a reference; a plain `return box->handle` would give the
            // member's declared type, and so a copy.
            if (box && box->handle) [[likely]]
                return static_cast<const engine::Handle<T>&>(box->handle);
            if (!Accepts(stack, index, false)) ThrowMismatch();
            return static_cast<const engine::Handle<T>&>(kNoObject);
        } else {
            if (!Accepts(stack, index, false)) ThrowMismatch();
            return engine::Handle<T>(static_cast<T*>(EngineObjectOf(ToBox(stack, index))));
        }
    }

    static void Push(lua_State* stack, const engine::Handle<T>& handle) { PushEngineObject(stack, handle.Get()); }
    static std::string Name() { return Convert<T>::Name(); }
};

/// nil is null.
template <class T>
struct Convert<std::shared_ptr<T>> {
    using Class = std::remove_const_t<T>;

    static bool Accepts(lua_State* stack, int index, bool exact) {
        return lua_isnoneornil(stack, index) || Convert<Class>::Accepts(stack, index, exact);
    }
    static std::shared_ptr<T> Get(lua_State* stack, int index) {
        if (lua_isnoneornil(stack, index)) return nullptr;
        Class& object = Convert<Class>::Get(stack, index);
        if constexpr (ValueClass<Class>) {
            return std::make_shared<Class>(object);
        } else {
            const Box& box = *ToBox(stack, index);
            // With an anchor, the box owns the anchor and not the object, so a shared_ptr made
            // from it would not keep the object alive.
            if (box.anchor) throw base::Error("a {} that is part of another object cannot be shared", Name());
            // The owner may be a larger object of which this one is a part: then the whole is
            // kept. For a process-wide object it is empty, and the pointer owns nothing.
            return {box.owner, &object};
        }
    }
    static void Push(lua_State* stack, const std::shared_ptr<T>& object) {
        PushShared(stack, typeid(Class), std::const_pointer_cast<Class>(object));
    }
    static std::string Name() { return Convert<Class>::Name(); }
};

/// A pointer is a reference that may be nil.
template <class T>
struct Convert<T*> {
    using Class = std::remove_const_t<T>;

    static bool Accepts(lua_State* stack, int index, bool exact) {
        return lua_isnoneornil(stack, index) || Convert<Class>::Accepts(stack, index, exact);
    }
    static T* Get(lua_State* stack, int index) {
        // The address is taken of what Get() refers to, so a pointer parameter compiles only for a
        // type whose Get() gives a reference, not a copy.
        return lua_isnoneornil(stack, index) ? nullptr : &Convert<Class>::Get(stack, index);
    }
    static void Push(lua_State* stack, T* object) {
        // A plain class is copied by this push. To let a script change the host's own object, a
        // function returns a reference, which Result<T&> hands out as a part.
        object ? Convert<Class>::Push(stack, *object) : lua_pushnil(stack);
    }
    static std::string Name() { return Convert<Class>::Name(); }
};

template <>
struct Convert<engine::TypeInfo> {
    static bool Accepts(lua_State* stack, int index, bool) { return ToEngineType(stack, index) != nullptr; }
    static const engine::TypeInfo& Get(lua_State* stack, int index) {
        const engine::TypeInfo* type = ToEngineType(stack, index);
        if (!type && lua_type(stack, index) == LUA_TSTRING)
            throw base::Error("there is no type \"{}\"", TextAt(stack, index));
        if (!type) ThrowMismatch();
        return *type;
    }
    static void Push(lua_State* stack, const engine::TypeInfo& type) {
        PushPart(stack, typeid(engine::TypeInfo), const_cast<engine::TypeInfo*>(&type), nullptr);
    }
    static std::string Name() { return "type"; }
};

/// By value a vector is a Lua array, and a host list is taken for one too.
template <class T>
struct Convert<std::vector<T>> {
    static bool Accepts(lua_State* stack, int index, bool exact) {
        if (!lua_istable(stack, index)) return IsInstance(ToBox(stack, index), typeid(std::vector<T>));
        return ForEach(stack, index, [&] { return Convert<T>::Accepts(stack, lua_gettop(stack), exact); });
    }
    static std::vector<T> Get(lua_State* stack, int index) {
        if (!lua_istable(stack, index))
            return *static_cast<std::vector<T>*>(Cast(ToBox(stack, index), typeid(std::vector<T>)));
        std::vector<T> values;
        ForEach(stack, index, [&] {
            values.push_back(Convert<T>::Get(stack, lua_gettop(stack)));
            return true;
        });
        return values;
    }
    static void Push(lua_State* stack, const std::vector<T>& values) {
        lua_createtable(stack, static_cast<int>(values.size()), 0);
        for (size_t i = 0; i < values.size(); ++i) {
            Convert<T>::Push(stack, values[i]);
            lua_rawseti(stack, -2, static_cast<int>(i) + 1);
        }
    }
    static std::string Name() { return Convert<T>::Name() + "[]"; }

private:
    /// Up to the first gap, with each item on top of the stack, for as long as `visit` answers true.
    template <class Visit>
    static bool ForEach(lua_State* stack, int index, const Visit& visit) {
        // {1, nil, 3} is read as one item: `i` = 2 finds nil and the loop ends with true, as it
        // does at once for an empty table. If `visit` throws, the item stays on the stack; under
        // Guard(), PushFailure() cuts it off with all else above the arguments.
        for (int i = 1;; ++i) {
            lua_rawgeti(stack, index, i);
            const bool end = lua_isnil(stack, -1);
            const bool good = end || visit();
            lua_pop(stack, 1);
            if (end || !good) return good;
        }
    }
};

/// A vector by reference is a host list: the host's own vector, not a copy.
template <class T>
struct HostList {
    // A Lua table is refused: it holds no host vector to refer to, and what the host changed in a
    // copy would be lost.
    static bool Accepts(lua_State* stack, int index, bool) {
        return IsInstance(ToBox(stack, index), typeid(std::vector<T>));
    }
    static std::vector<T>& Get(lua_State* stack, int index) {
        return *static_cast<std::vector<T>*>(Cast(ToBox(stack, index), typeid(std::vector<T>)));
    }
    static std::string Name() { return "List<" + Convert<T>::Name() + '>'; }
};

template <class T>
struct Convert<std::vector<T>*> : HostList<T> {
    static bool Accepts(lua_State* stack, int index, bool exact) {
        return lua_isnoneornil(stack, index) || HostList<T>::Accepts(stack, index, exact);
    }
    static std::vector<T>* Get(lua_State* stack, int index) {
        return lua_isnoneornil(stack, index) ? nullptr : &HostList<T>::Get(stack, index);
    }
};

template <class... Types>
std::string JoinNames() {
    std::string names;
    ((names += (names.empty() ? "" : ", ") + ConvertOf<Types>::Name()), ...);
    return names;
}

template <class... Args>
struct Convert<base::Event<Args...>> {
    static constexpr bool kIsClass = true;
    using Event = base::Event<Args...>;

    static bool Accepts(lua_State* stack, int index, bool) { return IsInstance(ToBox(stack, index), typeid(Event)); }
    static Event& Get(lua_State* stack, int index) {
        return *static_cast<Event*>(Cast(ToBox(stack, index), typeid(Event)));
    }
    static std::string Name() { return "Event<" + JoinNames<Args...>() + '>'; }
};

template <class T>
struct Parameter : ConvertOf<T> {};

// Only a reference that is not const means the host's own vector. `const std::vector<T>&` is
// stripped to the form by value, which takes a Lua table too.
template <class T>
struct Parameter<std::vector<T>&> : HostList<T> {};

template <class T>
constexpr bool kIsOptional = requires {
    ConvertOf<T>::kIsOptional;
};

template <class T>
constexpr bool kIsRest = std::is_same_v<std::remove_cvref_t<T>, Rest>;

template <class T>
inline constexpr ValueType kValueType{&Parameter<T>::Accepts, &Parameter<T>::Name};

template <class... Params>
inline constexpr std::array<const ValueType*, sizeof...(Params)> kParameters{&kValueType<Params>...};

/// Lists and events are exported when the first of their kind is met. In export.h.
template <class T>
struct Implicit {
    static void Export() {}
};

/// How a function's result gets to the script. `whole` is the object whose member was called, if any.
template <class T>
struct Result {
    template <class Value>
    static int Push(lua_State* stack, Value&& value, const Box*) {
        ConvertOf<T>::Push(stack, std::forward<Value>(value));
        return 1;
    }
    static std::string Name() { return ConvertOf<T>::Name(); }
};

template <>
struct Result<void> {
    static std::string Name() { return ""; }
};

template <class T>
constexpr bool kIsVector = false;
template <class T>
constexpr bool kIsVector<std::vector<T>> = true;

/// A reference through which a plain object can be changed stays a reference.
template <class T>
requires(!std::is_const_v<T> && !EngineObject<T> && !ValueClass<T> && !SharesItself<T> &&
         (ExportedClass<T> || kIsVector<T>)) struct Result<T&> {
    static constexpr bool kGivesPart = true;

    // Through this form `std::vector<T>&` reaches the script as the host's list, while `const
    // std::vector<T>&` goes to the general form and becomes a new Lua table.
    static int Push(lua_State* stack, T& part, const Box* whole) {
        // PushPart() throws for a class that is not exported, so the export must come first.
        Implicit<T>::Export();
        PushPart(stack, typeid(T), &part, whole);
        return 1;
    }
    static std::string Name() { return Parameter<T&>::Name(); }
};

template <class... Types>
struct Result<std::tuple<Types...>> {
    static int Push(lua_State* stack, const std::tuple<Types...>& values, const Box*) {
        std::apply([&](const auto&... value) { (ConvertOf<Types>::Push(stack, value), ...); }, values);
        return sizeof...(Types);
    }
    static std::string Name() { return JoinNames<Types...>(); }
};

template <class First, class Second>
struct Result<std::pair<First, Second>> : Result<std::tuple<First, Second>> {};

template <>
struct Result<Rest> {
    static int Push(lua_State* stack, const Rest& values, const Box*) {
        const int count = static_cast<int>(values.size());
        // A C function is promised only LUA_MINSTACK free slots, and the number of results is up
        // to the host. The extra room is for what pushing a value may need on the way.
        if (!lua_checkstack(stack, count + LUA_MINSTACK)) throw base::Error("too many results");
        for (const ScriptValue& value : values) value.Push(stack);
        return count;
    }
    static std::string Name() { return "..."; }
};

/// Converts the arguments on the stack, calls the function and pushes its result.
template <bool HasSelf, class Returned, class... Params, class Function, size_t... Index>
int Apply([[maybe_unused]] lua_State* stack, const Function& function, std::index_sequence<Index...>) {
    if constexpr (std::is_void_v<Returned>) {
        // `Params` include the object itself when there is one, at index 1. The order in which the
        // arguments are converted is unspecified, so no Get() may rely on another having run.
        function(Parameter<Params>::Get(stack, Index + 1)...);
        return 0;
    } else {
        // Only a reference can be a part of the object that the member was called on; for a result
        // by value, `whole` stays null.
        const Box* whole = HasSelf && std::is_reference_v<Returned> ? ToBox(stack, 1) : nullptr;
        return Result<Returned>::Push(stack, function(Parameter<Params>::Get(stack, Index + 1)...), whole);
    }
}

/// The boundary of every call from a script: what the host throws becomes a Lua error.
template <int (*Body)(lua_State*), int MinCount, int MaxCount>
int Guard(lua_State* stack) {
    // Taken before anything is pushed: PushFailure() cuts the stack back to this count and then
    // describes what the script gave.
    const int count = ArgumentCount(stack);
    try {
        // Inside the try, so that a wrong count is explained with the expected signatures, like a
        // wrong type. A lone overload is called with no other test of its count.
        if (count < MinCount || count > MaxCount) ThrowMismatch();
        return Body(stack);
    } catch (const std::exception& failure) {
        PushFailure(stack, count, failure);
    }
    // lua_error() does not return, so it is called after the handler has ended and the exception
    // has been destroyed.
    return lua_error(stack);
}

template <class... Params>
constexpr int MinCount() {
    // The place of the last parameter that must be given, not the number of such parameters: for
    // (int, optional, int) it goes 1, 1, 3 and ends at 3, while (int, optional) ends at 1.
    int required = 0;
    [[maybe_unused]] int position = 0;
    ((++position, required = kIsOptional<Params> || kIsRest<Params> ? required : position), ...);
    return required;
}

/// A getter, with its object's box in hand: a property read finds the box before it finds the getter.
template <class Function, class Returned, class Self>
int ReadProperty(lua_State* stack, const Box* box) {
    // There is no try here: an exception goes on to the caller of the reader.
    return Result<Returned>::Push(stack, Function()(Parameter<Self>::Of(box)), box);
}

template <class Function, class Returned, class... Params>
constexpr int (*PropertyReader())(lua_State*, const Box*) {
    // Only the form for exported classes has Of(). For an object taken as a handle or a pointer
    // there is no such reader, and null tells so.
    if constexpr (sizeof...(Params) == 1 && (requires(const Box* box) { Parameter<Params>::Of(box); } && ...))
        return &ReadProperty<Function, Returned, Params...>;
    return nullptr;
}

/// A setter, the same way, with the value at 3.
template <class Function, class Self, class Value>
int WriteProperty(lua_State* stack, const Box* box) {
    // `__newindex` is called with the object, the key and the value, hence 3.
    Function()(Parameter<Self>::Of(box), Parameter<Value>::Get(stack, 3));
    return 0;
}

template <class Function, class Self, class Value>
constexpr int (*WriterOf())(lua_State*, const Box*) {
    if constexpr (requires(const Box* box) { Parameter<Self>::Of(box); }) return &WriteProperty<Function, Self, Value>;
    return nullptr;
}

template <class Function, class Returned, class... Params>
constexpr int (*PropertyWriter())(lua_State*, const Box*) {
    if constexpr (sizeof...(Params) == 2 && std::is_void_v<Returned>) return WriterOf<Function, Params...>();
    return nullptr;
}

template <int (*Body)(lua_State*), class Returned, class... Params>
Overload OverloadOf() {
    constexpr int kMin = MinCount<Params...>();
    // (int, std::optional<std::string>) gives 1 and 2; with a Rest there is no upper limit. The
    // same two numbers go to Guard() and into the Overload, where TakesCount() reads them.
    constexpr int kMax =
        (kIsRest<Params> || ...) ? std::numeric_limits<int>::max() : static_cast<int>(sizeof...(Params));
    return {&Guard<Body, kMin, kMax>, kParameters<Params...>, &Result<Returned>::Name, kMin, kMax};
}

/// A script's function where the host expects a callback, and the other way round. nil is the empty callback. Once its
/// VM is closed, one without a result does nothing and one with a result throws.
template <class Returned, class... Args>
struct Convert<base::Callback<Returned(Args...)>> {
    using Callback = base::Callback<Returned(Args...)>;

    static bool Accepts(lua_State* stack, int index, bool exact) {
        return Convert<ScriptFunction>::Accepts(stack, index, exact);
    }

    static Callback Get(lua_State* stack, int index) {
        const ScriptFunction function = Convert<ScriptFunction>::Get(stack, index);
        if (!function) return {};
        const auto identity = function.Identity();
        return Callback([function](Args... args) { return Call(function, args...); },
                        {identity.first, identity.second});
    }

    static void Push(lua_State* stack, const Callback& callback) {
        if (!callback) return lua_pushnil(stack);
        // The Lua function owns a copy of the callback. Each push makes another function, so a
        // script's function that went through the host does not come back equal to the first.
        PushClosure(stack, std::make_shared<Callback>(callback), OverloadOf<&CallHost, Returned, Args...>());
    }

    static std::string Name() {
        const std::string result = Result<Returned>::Name();
        return "function(" + JoinNames<Args...>() + ')' + (result.empty() ? "" : ": " + result);
    }

private:
    static int CallHost(lua_State* stack) {
        // CallClosure() has already checked that the closure is alive, so the target is there.
        const Callback& target = *static_cast<Callback*>(RunningClosure(stack));
        return Apply<false, Returned, Args...>(stack, target, std::index_sequence_for<Args...>());
    }

    static Returned Call(const ScriptFunction& function, const std::remove_reference_t<Args>&... args) {
        if constexpr (std::is_void_v<Returned>)
            if (!function) return;
        // The arguments come as const references, so a plain object reaches the script as a copy.
        const Entry entry(function.State(), sizeof...(Args));
        function.Push(entry.Stack());
        (ConvertOf<Args>::Push(entry.Stack(), args), ...);
        entry.Call(sizeof...(Args), std::is_void_v<Returned> ? 0 : 1);
        if constexpr (!std::is_void_v<Returned>) {
            const int top = lua_gettop(entry.Stack());
            // Tested before Get(), whose Mismatch would be explained by the arguments of the host
            // member that is running, and not by what this function returned.
            if (!Convert<Returned>::Accepts(entry.Stack(), top, false))
                throw base::Error("the script's function must return {}, not {}", Convert<Returned>::Name(),
                                  DescribeValue(entry.Stack(), top));
            return Convert<Returned>::Get(entry.Stack(), top);
        }
    }
};

}  // namespace detail

}  // namespace adit::lua
