#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/routine.h"
#include "lua/script_value.h"

namespace adit::lua {
namespace detail {
struct Box;
}

/// What the binding knows of one C++ parameter or result type.
struct ValueType {
    /// With `exact`, a number with a fraction is no integer. That is how overloads are told apart.
    bool (*accepts)(lua_State* stack, int index, bool exact);
    std::string (*name)();
};

/// One C++ function as the scripts call it.
struct Overload {
    /// A Lua function whose first upvalue is its Member.
    int (*call)(lua_State* stack);
    std::span<const ValueType* const> parameters;
    std::string (*result)();
    int minCount;
    int maxCount;

    /// A getter's body, for a caller that has its object's box at hand and catches what it throws. Null where there is
    /// none.
    int (*read)(lua_State* stack, const detail::Box* self) = nullptr;

    /// A setter's body, the same way, with the value at 3, where the VM puts it for a `__newindex`.
    int (*write)(lua_State* stack, const detail::Box* self) = nullptr;
};

struct ClassInfo;

/// One member of an exported class, by name, with each C++ function that serves it.
struct Member {
    enum class Kind { Constructor, Method, Getter, Setter, Static, StaticGetter, StaticSetter, Operator };

    /// The name of the getter and the setter that take the keys which are no members.
    static constexpr std::string_view kIndexer = "[]";

    const ClassInfo* owner;
    std::string name;
    Kind kind;
    std::vector<Overload> overloads;

    /// What the reference says of it beside its signatures, when they do not say enough.
    std::string note;

    /// Whether its first parameter is the object.
    bool HasSelf() const { return kind == Kind::Method || kind == Kind::Getter || kind == Kind::Setter; }

    /// Such as "(string, integer?) -> boolean".
    std::string Signature(const Overload& overload) const;
};

/// One exported class or enumeration.
struct ClassInfo {
    size_t id = 0;

    /// With its scopes. A class that is not `published` has no table in a scope: scripts only meet its instances.
    std::string fullName;
    bool published = true;

    const std::type_info* type = nullptr;
    const std::type_info* baseType = nullptr;
    void* (*toBase)(void*) = nullptr;

    /// Whether the base lies at the same distance into every object, as it does unless it is virtual.
    bool baseAtFixedOffset = false;

    /// Set for an engine class; it gives null for an object of another.
    void* (*fromEngineObject)(engine::Object&) = nullptr;
    const engine::Waitable* (*toWaitable)(void*) = nullptr;

    /// Set for a value class, whose instances are plain bytes inside their Lua value.
    size_t valueSize = 0;

    std::deque<Member> members;
    std::vector<std::pair<std::string, ScriptValue>> constants;

    const ClassInfo* Base() const { return m_Base || !baseType ? m_Base : FindBase(); }

    /// The base's part of an object of this class.
    void* ToBase(void* object) const {
        if (m_BaseOffset != kOffsetUnknown) [[likely]]
            return static_cast<char*>(object) + m_BaseOffset;
        return ToBaseFirst(object);
    }

    void Add(std::string_view name, Member::Kind kind, const Overload& overload);

    /// The member that was added to last.
    Member* lastAdded = nullptr;

private:
    static constexpr std::ptrdiff_t kOffsetUnknown = PTRDIFF_MIN;

    const ClassInfo* FindBase() const;
    void* ToBaseFirst(void* object) const;

    // Found on first use: a base may be exported after the classes that derive from it.
    mutable const ClassInfo* m_Base = nullptr;

    // Learned from the first object converted, since only a real object may be converted.
    mutable std::ptrdiff_t m_BaseOffset = kOffsetUnknown;
};

/// All that is exported to the scripts. It is filled once for an application, and bound into each new VM.
class Surface {
public:
    static Surface& Instance();

    ClassInfo& AddClass(std::string fullName, const std::type_info& type);

    /// A table in a scope that stands for no C++ class.
    ClassInfo& AddAlias(std::string fullName);

    /// Null for a class that is not exported.
    ClassInfo* Find(const std::type_info& type) const;

    /// The most derived exported class that the object belongs to.
    const ClassInfo& ClassOf(engine::Object& object);

    /// Its name for the scripts, or else its name in C++.
    std::string NameOf(const std::type_info& type) const;

    const std::deque<ClassInfo>& Classes() const { return m_Classes; }

    /// The objects of that class are one of a kind, as a static property gives one by reference: a singleton's
    /// instance, such as the host's own object.
    void MarkOneOfAKind(const std::type_info& type) { m_OneOfAKind.insert(&type); }
    bool IsOneOfAKind(const std::type_info& type) const { return m_OneOfAKind.contains(&type); }

private:
    std::deque<ClassInfo> m_Classes;
    std::unordered_map<const std::type_info*, ClassInfo*> m_ByType;
    std::unordered_map<const std::type_info*, const ClassInfo*> m_ByDynamicType;
    std::unordered_set<const std::type_info*> m_OneOfAKind;
};

}  // namespace adit::lua
