#include <algorithm>
#include <map>
#include <memory>

#include "base/text.h"
#include "lua/box.h"
#include "lua/frame_reading.h"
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

/// The getters of a class by their names, which are found by the identity of the key: two equal strings are one
/// value. The names are held by the class's table of getters, which lives as long as the VM, so that each keeps its
/// identity.
///
/// It lies in a userdata: a header, and after it a table of `mask + 1` entries, open and by a hash of the key.
struct PropertyIndex {
    struct Entry {
        // The key's 8 bytes on the stack as the proved layout reads them, and its text's address as the public
        // interface gives it. Either tells the string from every other value.
        uint64_t bits;
        const char* text;
        const Member* member;
        int (*read)(lua_State* stack, const Box* self);
    };

    /// Tells an index from other userdata.
    static constexpr uint64_t kTag = 0xAD17'1DE8'0F9E'7701;

    uint64_t tag = kTag;
    // Padded, so that the entries are aligned.
    alignas(Entry) uint32_t mask;

    static size_t SizeFor(uint32_t slots) { return sizeof(PropertyIndex) + slots * sizeof(Entry); }
    static uint32_t Hash(uint64_t bits) { return static_cast<uint32_t>((bits * 0x9E37'79B9'7F4A'7C15) >> 32); }

    Entry* Entries() { return reinterpret_cast<Entry*>(this + 1); }
    const Entry* Entries() const { return reinterpret_cast<const Entry*>(this + 1); }

    void Insert(const Entry& entry) {
        for (uint32_t at = Hash(entry.bits);; ++at) {
            Entry& slot = Entries()[at & mask];
            if (!slot.member || (slot.bits == entry.bits && slot.text == entry.text)) {
                slot = entry;
                return;
            }
        }
    }

    /// The entry of the getter whose name is the key at `index`, if it has a body of its own for a property read.
    static const Entry* Find(const Entry* entries, uint32_t mask, lua_State* stack, int index) {
        if (gStack.on) [[likely]] {
            const uint64_t* key = stack::Slot(stack, index);
            if (!key) return nullptr;
            for (uint32_t at = Hash(*key);; ++at) {
                const Entry& slot = entries[at & mask];
                if (!slot.member || slot.bits == *key) return slot.member ? &slot : nullptr;
            }
        }
        if (lua_type(stack, index) != LUA_TSTRING) return nullptr;
        const char* text = lua_tolstring(stack, index, nullptr);
        for (uint32_t at = 0; at <= mask; ++at)
            if (entries[at].member && entries[at].text == text) return &entries[at];
        return nullptr;
    }
};

/// The index at that place, or an error for anything else.
const PropertyIndex* PropertyIndexAt(lua_State* stack, int place) {
    const auto* index = static_cast<const PropertyIndex*>(lua_touserdata(stack, place));
    if (!index || lua_objlen(stack, place) < sizeof(PropertyIndex) || index->tag != PropertyIndex::kTag)
        luaL_argerror(stack, place, "an index of properties");
    return index;
}

/// What a property read on an object with a metatable of its own starts from: its box, and its class's index, whose
/// table is here too, so that a read waits for one load less.
struct OwnProperties {
    const Box* box;
    const PropertyIndex::Entry* entries;
    uint32_t mask;
};

// Upvalues: the object's OwnProperties, the object, the Lua function that finds what the index does not, and the index.
int IndexOwnProperties(lua_State* stack) {
    const auto& own = *static_cast<const OwnProperties*>(FirstUpvalue(stack));
    const PropertyIndex::Entry* entry = PropertyIndex::Find(own.entries, own.mask, stack, 2);
    if (!entry) [[unlikely]] {
        lua_settop(stack, 2);
        lua_pushvalue(stack, lua_upvalueindex(3));
        lua_insert(stack, 1);
        lua_call(stack, 2, 1);
        return 1;
    }
    try {
        return entry->read(stack, own.box);
    } catch (const std::exception& failure) {
        // As if the getter had been called with the object alone.
        lua_pushvalue(stack, lua_upvalueindex(2));
        lua_replace(stack, 1);
        PushFailure(stack, 1, failure, *entry->member);
    }
    return lua_error(stack);
}

/// What a property read through a class's table of methods starts from: the class's index, and the tables that tell
/// the class's objects from other values.
struct FrameIndex {
    const PropertyIndex::Entry* entries;
    uint32_t mask;
    const void* metatable;

    /// The table of methods, as its 8 bytes on the stack: one value always has the same.
    uint64_t members;
};

/// Replaces the value on top by the one whose metatable's `__index` is the table at 1: itself, or where its chain of
/// `__index` tables and userdata leads, as the VM went. Pops it and gives false if there is none.
bool FindObject(lua_State* stack) {
    const int value = lua_gettop(stack);
    // The VM's own limit of a chain.
    for (int step = 0; step < 100 && lua_getmetatable(stack, value); ++step) {
        lua_pushliteral(stack, "__index");
        lua_rawget(stack, -2);
        if (lua_rawequal(stack, -1, 1)) {
            lua_settop(stack, value);
            return true;
        }
        if (!lua_istable(stack, -1) && lua_type(stack, -1) != LUA_TUSERDATA) break;
        lua_replace(stack, value);
        lua_settop(stack, value);
    }
    lua_settop(stack, value - 1);
    return false;
}

/// Whether the object of the read can be found and is now at 1, in the place of the table of methods.
bool ObjectToFront(lua_State* stack) {
    const frame::Read read = gFrame.on ? frame::ReadOf(stack) : frame::Read{};
    if (!frame::PushRead(stack, read) || !FindObject(stack)) return false;
    lua_replace(stack, 1);
    return true;
}

int IndexThroughFrame(lua_State* stack);

/// Any read of a class's table of methods that the fast way does not serve. Upvalue 2 is find(object, key), which
/// gives the property and, with no object, nil and the class's name if there is one to give.
int IndexSlowly(lua_State* stack) {
    lua_settop(stack, 2);
    const bool found = ObjectToFront(stack);
    lua_pushvalue(stack, lua_upvalueindex(2));
    if (found)
        lua_pushvalue(stack, 1);
    else
        lua_pushnil(stack);
    lua_pushvalue(stack, 2);
    lua_call(stack, 2, 2);
    if (found || lua_isnil(stack, -1)) {
        lua_pop(stack, 1);
        return 1;
    }
    const std::string key = lua_type(stack, 2) == LUA_TSTRING || lua_type(stack, 2) == LUA_TNUMBER
                                ? std::string(TextAt(stack, 2))
                                : fmt::format("[{}]", luaL_typename(stack, 2));
    return luaL_error(stack,
                      "%s.%s: cannot be read without its object, which a read from C or of the class's methods does "
                      "not give",
                      lua_tostring(stack, -1), key.c_str());
}

// The `__index` of a class's table of methods, while the interpreter runs: it finds the object in the script's
// frame. Upvalues: the FrameIndex, find, and the class's PropertyIndex, which it keeps.
int IndexThroughFrame(lua_State* stack) {
    const auto& index = *static_cast<const FrameIndex*>(FirstUpvalue(stack));
    const PropertyIndex::Entry* entry = PropertyIndex::Find(index.entries, index.mask, stack, 2);
    if (!entry || !gFrame.on) return IndexSlowly(stack);
    const frame::Read read = frame::ReadOf(stack);
    uint32_t length;
    const char* payload = read.slot ? frame::UserdataWith(read.slot, index.metatable, length) : nullptr;
    const auto* box = reinterpret_cast<const Box*>(payload);
    const uint64_t* table = stack::Slot(stack, 1);
    if (!payload || length < sizeof(Box) || box->tag != Box::kTag || !table || *table != index.members)
        return IndexSlowly(stack);
    try {
        return entry->read(stack, box);
    } catch (const std::exception& failure) {
        // As if the getter had been called with the object alone.
        lua_settop(stack, 2);
        ObjectToFront(stack);
        PushFailure(stack, 1, failure, *entry->member);
    }
    return lua_error(stack);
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

int PropertyIndexOf(lua_State* stack) {
    luaL_checktype(stack, 1, LUA_TTABLE);
    std::vector<PropertyIndex::Entry> found;
    for (lua_pushnil(stack); lua_next(stack, 1); lua_pop(stack, 1)) {
        if (lua_type(stack, -2) != LUA_TSTRING || !lua_getupvalue(stack, -1, 1)) continue;
        const auto* member = static_cast<const Member*>(lua_touserdata(stack, -1));
        lua_pop(stack, 1);
        if (!member || member->overloads.size() != 1 || !member->overloads.front().read) continue;
        const int key = lua_gettop(stack) - 1;
        const uint64_t* bits = gStack.on ? stack::Slot(stack, key) : nullptr;
        found.push_back({bits ? *bits : 0, lua_tolstring(stack, key, nullptr), member, member->overloads.front().read});
    }

    uint32_t slots = 2;
    while (slots < 2 * found.size()) slots *= 2;
    auto* index = new (lua_newuserdata(stack, PropertyIndex::SizeFor(slots))) PropertyIndex{.mask = slots - 1};
    std::uninitialized_fill_n(index->Entries(), slots, PropertyIndex::Entry{});
    for (const PropertyIndex::Entry& entry : found) index->Insert(entry);
    return 1;
}

int IndexThroughFrameOf(lua_State* stack) {
    const PropertyIndex* index = PropertyIndexAt(stack, 1);
    luaL_checktype(stack, 2, LUA_TTABLE);
    luaL_checktype(stack, 3, LUA_TTABLE);
    luaL_checktype(stack, 4, LUA_TFUNCTION);
    // Without the stack's layout no read is served the fast way.
    const uint64_t* members = gStack.on ? stack::Slot(stack, 2) : nullptr;
    new (lua_newuserdata(stack, sizeof(FrameIndex)))
        FrameIndex{index->Entries(), index->mask, lua_topointer(stack, 3), members ? *members : 0};
    lua_pushvalue(stack, 4);
    lua_pushvalue(stack, 1);
    lua_pushcclosure(stack, IndexThroughFrame, 3);
    return 1;
}

int OwnPropertiesOf(lua_State* stack) {
    const Box* box = ToBox(stack, 1);
    if (!box) return luaL_argerror(stack, 1, "a host object");
    const PropertyIndex* index = PropertyIndexAt(stack, 2);
    luaL_checktype(stack, 3, LUA_TFUNCTION);

    new (lua_newuserdata(stack, sizeof(OwnProperties))) OwnProperties{box, index->Entries(), index->mask};
    lua_pushvalue(stack, 1);
    lua_pushvalue(stack, 3);
    lua_pushvalue(stack, 2);
    lua_pushcclosure(stack, IndexOwnProperties, 4);
    return 1;
}

namespace {

/// The level of the stack at which the script's code runs that reached the running function: past the binding's own
/// Lua, through which a property is read and assigned, and the `__index` that finds an object in the script's frame.
int ScriptLevel(lua_State* stack) {
    lua_Debug frame;
    int level = 1;
    for (; lua_getstack(stack, level, &frame); ++level) {
        if (!lua_getinfo(stack, "Sf", &frame)) break;
        const bool binding =
            std::string_view(frame.source) == "=binding" || lua_tocfunction(stack, -1) == IndexThroughFrame;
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
