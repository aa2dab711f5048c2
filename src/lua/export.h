#pragma once

#include <algorithm>

#include "base/enum_names.h"
#include "base/statics.h"
#include "lua/convert.h"

// The vocabulary of the export tables:
//
//     scope.Class<Lamp, Component>("Lamp")                   the class, and its nearest exported base
//         .Constructor<>().Constructor<float>()              Lamp(), Lamp(0.5)
//         .Method<&Lamp::Blink>("Blink")                     lamp:Blink(); a name given twice is overloaded
//         .Method("Dim", [](Lamp& lamp, std::optional<float> to) { ... })
//         .Forward<&SwitchAllOff>("SwitchAllOff")            lamp:SwitchAllOff(), for a function that needs no lamp
//         .Field<&Lamp::m_Colour>("colour")                  lamp.colour, to read and write
//         .Property<&Lamp::IsOn, &Lamp::SetOn>("on")         without the setter, to read only
//         .Static<&Lamp::Count>("Count")                     Lamp.Count()
//         .StaticProperty<&Lamp::Instance>("Instance")       Lamp.Instance
//         .Constant("Max", 8);
//
// Each takes a member or a free function in angle brackets, or a lambda without captures after the name. A free
// function or a lambda has the object as its first parameter. `.Note("...")` after a member is what the reference
// says of it.
//
// Parameters and results:
//
//     bool, numbers, enumerations, std::string, std::string_view
//     std::optional<T>          nil; as a last parameter it may be left out
//     T&, const T&, T           an exported class: nil and a destroyed object are errors. As a result, T& stays the
//                               host's object, which lives as long as the one it came from; const T& is copied, and so
//                               is a class of plain bytes, always
//     Handle<T>, T*, std::shared_ptr<T>       the same, but nil is empty, and for a Handle so is a destroyed object
//     std::vector<T>            a Lua array
//     std::vector<T>&           a host list, counted from 0: list[i], Count, Add, Insert, RemoveAt, Clear, ToTable
//     base::Event<...>&         AddListener, RemoveListener, RemoveAllListeners, Invoke
//     base::Callback<...>       a Lua function, or nil
//     const engine::TypeInfo&   a class's table, its name, or a type object
//     ScriptTable, ScriptFunction (nil is empty), ScriptValue (anything), Rest (all the others)
//     std::pair, std::tuple     several results: this is how out values follow the result

namespace adit::lua {
namespace detail {

template <class Returned, class... Params>
struct Shape {};

template <class Self, class Returned, class... Params, bool NoThrow>
Shape<Returned, Params...> ShapeOf(Returned (*)(Params...) noexcept(NoThrow));
template <class Self, class Returned, class Class, class... Params, bool NoThrow>
Shape<Returned, Self&, Params...> ShapeOf(Returned (Class::*)(Params...) noexcept(NoThrow));
template <class Self, class Returned, class Class, class... Params, bool NoThrow>
Shape<Returned, Self&, Params...> ShapeOf(Returned (Class::*)(Params...) const noexcept(NoThrow));

template <auto Function>
struct Calls {
    template <class... Args>
    [[gnu::always_inline]] decltype(auto) operator()(Args&&... args) const {
        if constexpr (std::is_member_function_pointer_v<decltype(Function)>)
            return CallMember(std::forward<Args>(args)...);
        else
            return std::invoke(Function, std::forward<Args>(args)...);
    }

private:
    // Named outright, a member function is a direct call, which the compiler can inline as through std::invoke it
    // does not.
    template <class Self, class... Args>
    [[gnu::always_inline]] static decltype(auto) CallMember(Self&& self, Args&&... args) {
        if constexpr (std::is_pointer_v<std::remove_cvref_t<Self>>)
            return (self->*Function)(std::forward<Args>(args)...);
        else
            return (std::forward<Self>(self).*Function)(std::forward<Args>(args)...);
    }
};

template <auto Function>
struct CallsWithoutSelf {
    template <class Self, class... Args>
    [[gnu::always_inline]] decltype(auto) operator()(Self&, Args&&... args) const {
        return Function(std::forward<Args>(args)...);
    }
};

template <class Function, bool HasSelf, class Returned, class... Params>
int Body(lua_State* stack) {
    return Apply<HasSelf, Returned, Params...>(stack, Function(), std::index_sequence_for<Params...>());
}

template <class Function, bool HasSelf, class Returned, class... Params>
Overload MakeOverload(Shape<Returned, Params...>) {
    return OverloadOf<&Body<Function, HasSelf, Returned, Params...>, Returned, Params...>();
}

template <class Function, class Returned, class... Params>
constexpr auto ReaderOf(Shape<Returned, Params...>) {
    return PropertyReader<Function, Returned, Params...>();
}

template <class Function, class Returned, class... Params>
constexpr auto WriterOf(Shape<Returned, Params...>) {
    return PropertyWriter<Function, Returned, Params...>();
}

template <class T>
int MakeShared(lua_State* stack) {
    PushShared(stack, typeid(T), std::make_shared<T>());
    return 1;
}

template <class Self, class Returned, class... Params>
Shape<Returned, Self&, Params...> WithSelf(Shape<Returned, Params...>);

template <class T>
constexpr bool kIsEvent = false;
template <class... Args>
constexpr bool kIsEvent<base::Event<Args...>> = true;

/// A static property that gives an object of an exported class by reference gives the one object of that class, as a
/// singleton's instance is.
template <class Returned, class... Params>
void NoteOneOfAKind(Shape<Returned, Params...>) {
    using Object = std::remove_reference_t<Returned>;
    if constexpr (requires { Result<Returned>::kGivesPart; } && !kIsVector<Object> && !kIsEvent<Object>)
        Surface::Instance().MarkOneOfAKind(typeid(Object));
}

template <class Class, class Value>
Class OwnerOf(Value Class::*);
template <class Class, class Value>
Value ValueOf(Value Class::*);

}  // namespace detail

/// Adds members to one exported class.
template <class T>
class ClassExport {
    using Kind = Member::Kind;

public:
    explicit ClassExport(ClassInfo& info) : m_Info(info) {}

    template <class... Args>
    ClassExport& Constructor() {
        return Constructor([](Args... args) {
            if constexpr (detail::EngineObject<T>)
                return engine::Create<T>(std::forward<Args>(args)...);
            else if constexpr (detail::ValueClass<T>)
                return T{args...};
            else
                return std::make_shared<T>(std::forward<Args>(args)...);
        });
    }

    template <class Lambda>
    ClassExport& Constructor(Lambda) {
        return AddLambda<Kind::Constructor, Lambda>("");
    }

    template <auto Function>
    ClassExport& Method(std::string_view name) {
        return Add<Kind::Method, Function>(name);
    }

    template <class Lambda>
    ClassExport& Method(std::string_view name, Lambda) {
        return AddLambda<Kind::Method, Lambda>(name);
    }

    template <auto Function>
    ClassExport& Forward(std::string_view name) {
        using Shape = decltype(detail::WithSelf<T>(detail::ShapeOf<T>(Function)));
        m_Info.Add(name, Kind::Method, detail::MakeOverload<detail::CallsWithoutSelf<Function>, false>(Shape()));
        return *this;
    }

    template <auto Getter, auto Setter = nullptr>
    ClassExport& Property(std::string_view name) {
        if constexpr (!std::is_null_pointer_v<decltype(Setter)>) Add<Kind::Setter, Setter>(name);
        return Add<Kind::Getter, Getter>(name);
    }

    template <class Getter, class... Setter>
    ClassExport& Property(std::string_view name, Getter, Setter...) {
        (AddLambda<Kind::Setter, Setter>(name), ...);
        return AddLambda<Kind::Getter, Getter>(name);
    }

    /// A field that cannot be assigned, such as an event, is only read.
    template <auto Pointer>
    ClassExport& Field(std::string_view name) {
        using Value = decltype(detail::ValueOf(Pointer));
        if constexpr (std::is_copy_assignable_v<Value>) {
            const auto set = [](T& self, const Value& value) { self.*Pointer = value; };
            AddLambda<Kind::Setter, decltype(set)>(name);
        }
        return Property(name, [](T& self) -> Value& { return self.*Pointer; });
    }

    template <auto Pointer>
    ClassExport& ReadOnlyField(std::string_view name) {
        using Value = decltype(detail::ValueOf(Pointer));
        return Property(name, [](const T& self) -> const Value& { return self.*Pointer; });
    }

    /// object[key], for every key that is not a member's name.
    template <class Getter, class... Setter>
    ClassExport& Indexer(Getter getter, Setter... setter) {
        return Property(Member::kIndexer, getter, setter...);
    }

    /// `name` is Lua's: "__add", "__eq", "__tostring", "__call" and so on.
    template <class Lambda>
    ClassExport& Operator(std::string_view name, Lambda) {
        return AddLambda<Kind::Operator, Lambda>(name);
    }

    template <auto Function>
    ClassExport& Static(std::string_view name) {
        return Add<Kind::Static, Function>(name);
    }

    template <class Lambda>
    ClassExport& Static(std::string_view name, Lambda) {
        return AddLambda<Kind::Static, Lambda>(name);
    }

    /// A reference that it gives must be to a process-wide object, or an engine object. An object of an exported class
    /// that it gives by reference is taken for the one object of its class, such as a singleton's instance.
    template <auto Getter, auto Setter = nullptr>
    ClassExport& StaticProperty(std::string_view name) {
        detail::NoteOneOfAKind(decltype(detail::ShapeOf<T>(Getter))());
        if constexpr (!std::is_null_pointer_v<decltype(Setter)>) Add<Kind::StaticSetter, Setter>(name);
        return Add<Kind::StaticGetter, Getter>(name);
    }

    template <class Getter, class... Setter>
    ClassExport& StaticProperty(std::string_view name, Getter, Setter...) {
        detail::NoteOneOfAKind(decltype(detail::ShapeOf<T>(+Getter()))());
        return StaticAccessors<Getter, Setter...>(name);
    }

    /// A field of a process-wide value, as a static member of the class.
    template <auto Pointer>
    ClassExport& StaticField(std::string_view name) {
        using Owner = decltype(detail::OwnerOf(Pointer));
        using Value = decltype(detail::ValueOf(Pointer));
        if constexpr (std::is_copy_assignable_v<Value>) {
            const auto set = [](const Value& value) { base::Static<Owner>().*Pointer = value; };
            AddLambda<Kind::StaticSetter, decltype(set)>(name);
        }
        const auto get = []() -> Value& { return base::Static<Owner>().*Pointer; };
        return StaticAccessors<decltype(get)>(name);
    }

    /// What the reference says of the member added last; a line for each line of the text.
    ClassExport& Note(std::string_view text) {
        m_Info.lastAdded->note = text;
        return *this;
    }

    /// A bool, a number or a text.
    ClassExport& Constant(std::string_view name, ScriptValue value) {
        m_Info.constants.emplace_back(name, std::move(value));
        return *this;
    }

private:
    static constexpr bool HasSelf(Kind kind) { return kind == Kind::Method || kind == Kind::Getter; }

    template <class Getter, class... Setter>
    ClassExport& StaticAccessors(std::string_view name) {
        (AddLambda<Kind::StaticSetter, Setter>(name), ...);
        return AddLambda<Kind::StaticGetter, Getter>(name);
    }

    template <Kind Which, auto Function>
    ClassExport& Add(std::string_view name) {
        return AddOverload<Which, detail::Calls<Function>, decltype(detail::ShapeOf<T>(Function))>(name);
    }

    template <Kind Which, class Lambda>
    ClassExport& AddLambda(std::string_view name) {
        return AddOverload<Which, Lambda, decltype(detail::ShapeOf<T>(+Lambda()))>(name);
    }

    template <Kind Which, class Function, class Shape>
    ClassExport& AddOverload(std::string_view name) {
        Overload overload = detail::MakeOverload<Function, HasSelf(Which)>(Shape());
        if constexpr (Which == Kind::Getter) overload.read = detail::ReaderOf<Function>(Shape());
        if constexpr (Which == Kind::Setter) overload.write = detail::WriterOf<Function>(Shape());
        m_Info.Add(name, Which, overload);
        return *this;
    }

    ClassInfo& m_Info;
};

/// A table of names that the scripts see: the global one, or one nested in it.
class Scope {
public:
    /// Such as "Engine.UI"; the global scope has no name. A class may be a scope too.
    explicit Scope(std::string_view path = {}) : m_Prefix(path.empty() ? "" : std::string(path) + '.') {}

    template <class T, class Base = void>
    ClassExport<T> Class(std::string_view name) const {
        ClassInfo& info = Surface::Instance().AddClass(m_Prefix + std::string(name), typeid(T));
        if constexpr (!std::is_void_v<Base>) {
            info.baseType = &typeid(Base);
            info.toBase = [](void* object) -> void* { return static_cast<Base*>(static_cast<T*>(object)); };
            // A virtual base is the one kind from which no static_cast leads back.
            info.baseAtFixedOffset = requires(Base * base) {
                static_cast<T*>(base);
            };
        }
        if constexpr (detail::EngineObject<T>)
            info.fromEngineObject = [](engine::Object& object) -> void* { return dynamic_cast<T*>(&object); };
        if constexpr (std::is_base_of_v<engine::Waitable, T>)
            info.toWaitable = [](void* object) -> const engine::Waitable* { return static_cast<T*>(object); };
        if constexpr (detail::ValueClass<T>) info.valueSize = sizeof(T);
        return ClassExport<T>(info);
    }

    /// A class whose instances the scripts meet, but which has no name in a scope.
    template <class T, class Base = void>
    static ClassExport<T> Unpublished(std::string_view name) {
        ClassExport<T> members = Scope().Class<T, Base>(name);
        Surface::Instance().Find(typeid(T))->published = false;
        return members;
    }

    /// More members for a class that another table has exported already.
    template <class T>
    static ClassExport<T> Extend() {
        ClassInfo* info = Surface::Instance().Find(typeid(T));
        if (!info) throw base::Error("{} is extended before it is exported", base::TypeName(typeid(T)));
        return ClassExport<T>(*info);
    }

    template <base::NamedEnum E>
    void Enum(std::string_view name) const {
        ClassInfo& info = Surface::Instance().AddClass(m_Prefix + std::string(name), typeid(E));
        for (const auto& entry : EnumNames(E{})) info.constants.emplace_back(entry.name, entry.value);
    }

    /// Gives a kind of host list or of event a name, so that scripts can make their own.
    template <class T>
    void Alias(std::string_view name) const {
        detail::Implicit<T>::Export();
        // Several names may stand for one kind, so each gets a class of its own that only constructs.
        Surface::Instance()
            .AddAlias(m_Prefix + std::string(name))
            .Add("", Member::Kind::Constructor, detail::OverloadOf<&detail::MakeShared<T>, T&>());
    }

private:
    std::string m_Prefix;
};

namespace detail {

template <class T>
struct Implicit<std::vector<T>> {
    using List = std::vector<T>;

    static typename List::iterator At(List& list, int index, size_t limit) {
        if (index < 0 || static_cast<size_t>(index) >= limit)
            throw base::Error("the index {} is outside a list of {}", index, list.size());
        return list.begin() + index;
    }

    static void Export() {
        if (Surface::Instance().Find(typeid(List))) return;
        Scope::Unpublished<List>(HostList<T>::Name())
            .Indexer([](List& list, int index) -> T { return *At(list, index, list.size()); },
                     [](List& list, int index, const T& item) { *At(list, index, list.size()) = item; })
            .Property("Count", [](List& list) { return list.size(); })
            .Method("Add", [](List& list, const T& item) { list.push_back(item); })
            .Method("Insert",
                    [](List& list, int index, const T& item) { list.insert(At(list, index, list.size() + 1), item); })
            .Method("RemoveAt", [](List& list, int index) { list.erase(At(list, index, list.size())); })
            .Method("Clear", [](List& list) { list.clear(); })
            .Method("ToTable", [](List& list) -> const List& { return list; });
    }
};

template <class... Args>
struct Implicit<base::Event<Args...>> {
    using Event = base::Event<Args...>;
    using Listener = typename Event::Listener;

    static int AddListener(lua_State* stack) {
        Event& event = Convert<Event>::Get(stack, 1);
        Listener listener = Convert<Listener>::Get(stack, 2);

        // A process-wide event would otherwise gather the dead listeners of every VM.
        if (ToBox(stack, 1)->owner)
            event.Add(std::move(listener));
        else
            VmState::Of(stack).subscriptions.push_back(event.Subscribe(std::move(listener)));
        return 0;
    }

    static void Export() {
        if (Surface::Instance().Find(typeid(Event))) return;
        Scope::Unpublished<Event>(Convert<Event>::Name())
            .Method("RemoveListener", [](Event& event, const Listener& listener) { event.Remove(listener); })
            .Method("RemoveAllListeners", [](Event& event) { event.RemoveAll(); })
            .Method("Invoke", [](Event& event, Args... args) { event.Raise(args...); });
        Surface::Instance()
            .Find(typeid(Event))
            ->Add("AddListener", Member::Kind::Method, OverloadOf<&AddListener, void, Event&, Listener>());
    }
};

}  // namespace detail
}  // namespace adit::lua
