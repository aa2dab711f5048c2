#include <algorithm>
#include <map>
#include <memory>

#include "base/text.h"
#include "lua/box.h"
#include "lua/property_read.h"
#include "lua/vm_state.h"

namespace adit::lua::detail {
namespace {

using Kind = Member::Kind;

bool Fits(lua_State* stack, const Overload& overload, bool exact) {
    int position = 0;
    for (const ValueType* parameter : overload.parameters)
        if (!parameter->accepts(stack, ++position, exact)) return false;
    return true;
}

bool TakesCount(const Overload& overload, int count) {
    return count >= overload.minCount && count <= overload.maxCount;
}

std::string ExplainMismatch(lua_State* stack, const Member& member) {
    const int self = member.HasSelf() ? 1 : 0;
    const Overload& first = member.overloads.front();
    if (self && !first.parameters.front()->accepts(stack, 1, false))
        return fmt::format("expected a {} before the colon, got {}", member.owner->fullName, DescribeValue(stack, 1));

    std::string given;
    for (int position = self + 1; position <= lua_gettop(stack); ++position)
        given += (given.empty() ? "" : ", ") + DescribeValue(stack, position);
    std::string expected;
    for (const Overload& overload : member.overloads) {
        const std::string signature = member.Signature(overload);
        expected += (expected.empty() ? "" : " or ") + signature.substr(0, signature.find(" -> "));
    }
    return fmt::format("expected {}, got ({})", expected, given);
}

const Member& RunningMember(lua_State* stack) {
    return *static_cast<const Member*>(lua_touserdata(stack, lua_upvalueindex(1)));
}

int CallMember(lua_State* stack) {
    const Member& member = RunningMember(stack);
    const int count = ArgumentCount(stack);
    if (member.overloads.size() == 1) return member.overloads.front().call(stack);
    for (const bool exact : {true, false})
        for (const Overload& overload : member.overloads)
            if (TakesCount(overload, count) && Fits(stack, overload, exact)) return overload.call(stack);
    PushFailure(stack, count, Mismatch());
    return lua_error(stack);
}

// The VM gives the operators of one operand a second.
int CallUnaryOperator(lua_State* stack) {
    lua_settop(stack, 1);
    return CallMember(stack);
}

// The VM puts the class's table before the arguments.
int CallConstructor(lua_State* stack) {
    lua_remove(stack, 1);
    return CallMember(stack);
}

struct Closure {
    Member member;
    std::shared_ptr<void> target;
};

// A script's finaliser can still reach a function whose closure has been collected.
int CallClosure(lua_State* stack) {
    const Box* box = ToBox(stack, lua_upvalueindex(2));
    return box && box->IsAlive() ? CallMember(stack) : luaL_error(stack, "the callback has been released");
}

int Collect(lua_State* stack) {
    if (Box* box = ToBox(stack, 1)) {
        box->object = nullptr;
        box->anchor = nullptr;
        box->owner.reset();
        box->handle = nullptr;
    }
    return 0;
}

int ToText(lua_State* stack) {
    const Box* box = ToBox(stack, 1);
    if (!box) return 0;
    std::string text = box->info->fullName;
    if (!box->IsAlive())
        text += " (destroyed)";
    else if (const engine::Object* object = EngineObjectOf(box))
        text += " \"" + object->Name() + '"';
    lua_pushlstring(stack, text.data(), text.size());
    return 1;
}

/// Sets the members of that kind, the inherited ones first, in the table on top of the stack.
void SetMembers(lua_State* stack, const ClassInfo& info, Kind kind) {
    if (const ClassInfo* base = info.Base()) SetMembers(stack, *base, kind);
    for (const Member& member : info.members) {
        if (member.kind != kind) continue;
        PushMember(stack, member);
        lua_setfield(stack, -2, member.name.c_str());
    }
    if (kind != Kind::Static) return;
    for (const auto& [name, value] : info.constants) {
        value.Push(stack);
        lua_setfield(stack, -2, name.c_str());
    }
}

int CountMembers(const ClassInfo& info, Kind kind) {
    int count = info.Base() ? CountMembers(*info.Base(), kind) : 0;
    for (const Member& member : info.members) count += member.kind == kind;
    if (kind == Kind::Static) count += static_cast<int>(info.constants.size());
    return count;
}

/// Pushes a metatable whose `__index` and `__newindex` serve those members, and above it the function that gives an
/// object that is `oneOfAKind` a metatable of its own, or nil. They are written in Lua, where the compiler can see
/// through them.
void PushMetatable(lua_State* stack, const ClassInfo& info, Kind plain, Kind getters, Kind setters, bool oneOfAKind) {
    lua_rawgeti(stack, LUA_REGISTRYINDEX, VmState::Of(stack).makeAccessors);
    lua_pushstring(stack, info.fullName.c_str());
    lua_pushboolean(stack, plain == Kind::Static);
    for (const Kind kind : {plain, getters, setters}) {
        // Found by the VM's lookup of a key, a method costs the least where the table has few keys for its room: then
        // most keys stand where their hash puts them, whatever the VM's seed of the hash.
        lua_createtable(stack, 0, kind == plain ? 4 * CountMembers(info, kind) : 0);
        SetMembers(stack, info, kind);
    }
    lua_pushboolean(stack, oneOfAKind);
    lua_call(stack, 6, 2);
}

VmState::ClassTables MakeClassTables(lua_State* stack, const ClassInfo& info) {
    if (!lua_checkstack(stack, LUA_MINSTACK)) throw base::Error("the script stack is full");
    VmState::ClassTables tables;
    PushMetatable(stack, info, Kind::Method, Kind::Getter, Kind::Setter,
                  !info.valueSize && Surface::Instance().IsOneOfAKind(*info.type));
    tables.personalise = luaL_ref(stack, LUA_REGISTRYINDEX);
    lua_pushcfunction(stack, ToText);
    lua_setfield(stack, -2, "__tostring");
    SetMembers(stack, info, Kind::Operator);
    if (!info.valueSize) {
        lua_pushcfunction(stack, Collect);
        lua_setfield(stack, -2, "__gc");
    }
    tables.metatable = luaL_ref(stack, LUA_REGISTRYINDEX);

    lua_newtable(stack);
    lua_createtable(stack, 0, 1);
    lua_pushliteral(stack, "v");
    lua_setfield(stack, -2, "__mode");
    lua_setmetatable(stack, -2);
    tables.instances = luaL_ref(stack, LUA_REGISTRYINDEX);
    return tables;
}

void PushClassTable(lua_State* stack, const ClassInfo& info) {
    lua_newtable(stack);
    PushMetatable(stack, info, Kind::Static, Kind::StaticGetter, Kind::StaticSetter, false);
    lua_pop(stack, 1);
    for (const Member& member : info.members) {
        if (member.kind != Kind::Constructor) continue;
        PushMember(stack, member);
        lua_setfield(stack, -2, "__call");
    }
    lua_setmetatable(stack, -2);

    lua_rawgeti(stack, LUA_REGISTRYINDEX, VmState::Of(stack).classByTable);
    lua_pushvalue(stack, -2);
    lua_pushlightuserdata(stack, const_cast<ClassInfo*>(&info));
    lua_rawset(stack, -3);
    lua_pop(stack, 1);
}

/// Replaces the table on top of the stack by its sub-table of that name, which is made when it is missing.
void EnterScope(lua_State* stack, const std::string& name) {
    lua_pushstring(stack, name.c_str());
    lua_rawget(stack, -2);
    if (!lua_istable(stack, -1)) {
        lua_pop(stack, 1);
        lua_newtable(stack);
        lua_pushstring(stack, name.c_str());
        lua_pushvalue(stack, -2);
        lua_rawset(stack, -4);
    }
    lua_remove(stack, -2);
}

}  // namespace

namespace {

/// The level of the stack at which the script's code runs that reached the running function: past the binding's own
/// Lua, through which a property is read and assigned, and the `__index` that finds an object in the script's frame.
int ScriptLevel(lua_State* stack) {
    lua_Debug frame;
    int level = 1;
    for (; lua_getstack(stack, level, &frame); ++level) {
        if (!lua_getinfo(stack, "Sf", &frame)) break;
        const bool binding =
            std::string_view(frame.source) == "=binding" || IsPropertyAccess(lua_tocfunction(stack, -1));
        lua_pop(stack, 1);
        if (!binding) break;
    }
    return level;
}

}  // namespace

void PushFailure(lua_State* stack, int count, const std::exception& failure) {
    PushFailure(stack, count, failure, RunningMember(stack));
}

void PushFailure(lua_State* stack, int count, const std::exception& failure, const Member& member) {
    lua_settop(stack, count);
    const std::string problem =
        dynamic_cast<const Mismatch*>(&failure) ? ExplainMismatch(stack, member) : failure.what();
    const std::string text =
        fmt::format("{}{}{}: {}", member.owner->fullName, member.name.empty() ? "" : ".", member.name, problem);
    lua_settop(stack, 0);
    luaL_where(stack, ScriptLevel(stack));
    lua_pushlstring(stack, text.data(), text.size());
    lua_concat(stack, 2);
}

void PushMember(lua_State* stack, const Member& member) {
    lua_CFunction function = member.overloads.size() == 1 ? member.overloads.front().call : CallMember;
    if (member.kind == Kind::Constructor) function = CallConstructor;
    if (member.kind == Kind::Operator && (member.name == "__unm" || member.name == "__len"))
        function = CallUnaryOperator;
    lua_pushlightuserdata(stack, const_cast<Member*>(&member));
    lua_pushcclosure(stack, function, 1);
}

void PushClosure(lua_State* stack, std::shared_ptr<void> target, const Overload& overload) {
    ClassInfo* info = Surface::Instance().Find(typeid(Closure));
    if (!info) {
        info = &Surface::Instance().AddClass("callback", typeid(Closure));
        info->published = false;
    }
    const auto closure = std::make_shared<Closure>(Closure{{info, "", Kind::Static, {overload}}, std::move(target)});
    lua_pushlightuserdata(stack, &closure->member);
    PushShared(stack, typeid(Closure), closure);
    lua_pushcclosure(stack, CallClosure, 2);
}

void* RunningClosure(lua_State* stack) {
    return static_cast<Closure*>(ToBox(stack, lua_upvalueindex(2))->object)->target.get();
}

void PushClassTables(lua_State* stack, const ClassInfo& info) {
    std::vector<VmState::ClassTables>& classes = VmState::Of(stack).classes;
    if (info.id >= classes.size()) classes.resize(info.id + 1);
    if (classes[info.id].metatable == LUA_NOREF) {
        const VmState::ClassTables made = MakeClassTables(stack, info);
        classes[info.id] = made;
    }
    lua_rawgeti(stack, LUA_REGISTRYINDEX, classes[info.id].metatable);
    lua_rawgeti(stack, LUA_REGISTRYINDEX, classes[info.id].instances);
}

void BindSurface(lua_State* stack) {
    // In the order of their names, a class comes before those that are nested in it.
    std::map<std::string_view, const ClassInfo*> classes;
    for (const ClassInfo& info : Surface::Instance().Classes())
        if (info.published && !classes.emplace(info.fullName, &info).second)
            throw base::Error("two classes are exported as {}", info.fullName);

    for (const auto& [fullName, info] : classes) {
        const std::vector<std::string> path = base::Split(fullName, '.');
        lua_pushvalue(stack, LUA_GLOBALSINDEX);
        for (size_t i = 0; i + 1 < path.size(); ++i) EnterScope(stack, path[i]);
        lua_pushstring(stack, path.back().c_str());
        PushClassTable(stack, *info);
        lua_rawset(stack, -3);
        lua_pop(stack, 1);
    }
}

}  // namespace adit::lua::detail
