#include "lua/property_read.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lua/box.h"
#include "lua/frame_reading.h"

namespace adit::lua::detail {
namespace {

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
        int (*body)(lua_State* stack, const Box* self);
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
        return entry->body(stack, own.box);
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

/// Replaces the value on top by the one whose metatable's `__index` is the table of methods at 1: itself, or where its
/// chain of `__index` leads for the key at 2, as the VM goes, a table on the way missing the key. Pops it and gives
/// false if the chain ends elsewhere.
bool FindObject(lua_State* stack) {
    const int value = lua_gettop(stack);
    // The VM's own limit of a chain.
    for (int step = 0; step < 100; ++step) {
        if (lua_istable(stack, value)) {
            lua_pushvalue(stack, 2);
            lua_rawget(stack, value);
            const bool missed = lua_isnil(stack, -1);
            lua_pop(stack, 1);
            if (!missed) break;
        }
        if (!lua_getmetatable(stack, value)) break;
        lua_pushliteral(stack, "__index");
        lua_rawget(stack, -2);
        if (lua_rawequal(stack, -1, 1)) {
            lua_settop(stack, value);
            return true;
        }
        if (lua_isnil(stack, -1) || lua_isfunction(stack, -1)) break;
        lua_replace(stack, value);
        lua_settop(stack, value);
    }
    lua_settop(stack, value - 1);
    return false;
}

/// For a read that a C function made, by lua_gettable() or lua_getfield(): what it read lies in its frame, or is its
/// environment, the globals, the registry or one of its upvalues. Pushes the one object to which any of those leads by
/// the read's chain. None, or two, give false, with nothing pushed.
bool PushObjectOfCaller(lua_State* stack) {
    lua_Debug caller;
    if (!lua_getstack(stack, 1, &caller) || !lua_getinfo(stack, "Sf", &caller)) return false;
    const int function = lua_gettop(stack);
    if (std::string_view(caller.what) != "C" || !lua_checkstack(stack, LUA_MINSTACK)) {
        lua_settop(stack, function - 1);
        return false;
    }
    int found = 0;
    bool two = false;
    // With the value on top.
    const auto consider = [&] {
        if (!FindObject(stack)) return;
        if (!found) {
            found = lua_gettop(stack);
            return;
        }
        two = two || !lua_rawequal(stack, -1, found);
        lua_pop(stack, 1);
    };
    for (int local = 1; !two && lua_getlocal(stack, &caller, local); ++local) consider();
    for (int upvalue = 1; !two && lua_getupvalue(stack, function, upvalue); ++upvalue) consider();
    for (const int pseudo : {0, LUA_GLOBALSINDEX, LUA_REGISTRYINDEX}) {
        if (two) break;
        if (pseudo)
            lua_pushvalue(stack, pseudo);
        else
            lua_getfenv(stack, function);
        consider();
    }
    if (!found || two) {
        lua_settop(stack, function - 1);
        return false;
    }
    lua_replace(stack, function);
    lua_settop(stack, function);
    return true;
}

/// Whether the object of the read can be found and is now at 1, in the place of the table of methods.
bool ObjectToFront(lua_State* stack) {
    const frame::Read read = gFrame.on ? frame::ReadOf(stack) : frame::Read{};
    const bool found =
        read.kind == frame::Read::None ? PushObjectOfCaller(stack) : frame::PushRead(stack, read) && FindObject(stack);
    if (!found) return false;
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
    return luaL_error(
        stack,
        "%s.%s: cannot be read without its object, which a read of the class's methods, or an unclear one "
        "from C, does not give",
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
        return entry->body(stack, box);
    } catch (const std::exception& failure) {
        // As if the getter had been called with the object alone.
        lua_settop(stack, 2);
        ObjectToFront(stack);
        PushFailure(stack, 1, failure, *entry->member);
    }
    return lua_error(stack);
}

/// What a property write through a class's metatable starts from: the class's index of setters, and its metatable,
/// which tells the class's objects from other values.
struct SetterIndex {
    const PropertyIndex::Entry* entries;
    uint32_t mask;
    const void* metatable;
};

// The `__newindex` of a class's objects while the interpreter runs: it calls the setter itself, and leaves any other
// case to the Lua function, with the level of the script for its errors. Upvalues: the SetterIndex, that function, and
// the index of setters, which it keeps.
int NewIndexBySetters(lua_State* stack) {
    const auto& index = *static_cast<const SetterIndex*>(FirstUpvalue(stack));
    const PropertyIndex::Entry* entry = PropertyIndex::Find(index.entries, index.mask, stack, 2);
    const uint64_t* self = stack::Slot(stack, 1);
    uint32_t length;
    const char* payload = entry && self && gFrame.on ? frame::UserdataWith(self, index.metatable, length) : nullptr;
    const auto* box = reinterpret_cast<const Box*>(payload);
    if (!payload || length < sizeof(Box) || box->tag != Box::kTag || ArgumentCount(stack) != 3) {
        lua_settop(stack, 3);
        lua_pushvalue(stack, lua_upvalueindex(2));
        lua_insert(stack, 1);
        lua_pushinteger(stack, 3);
        lua_call(stack, 4, 0);
        return 0;
    }
    try {
        return entry->body(stack, box);
    } catch (const std::exception& failure) {
        // As if the setter had been called with the object and the value.
        lua_remove(stack, 2);
        PushFailure(stack, 2, failure, *entry->member);
    }
    return lua_error(stack);
}

}  // namespace

int NewIndexBySettersOf(lua_State* stack) {
    const PropertyIndex* index = PropertyIndexAt(stack, 1);
    luaL_checktype(stack, 2, LUA_TTABLE);
    luaL_checktype(stack, 3, LUA_TFUNCTION);
    new (lua_newuserdata(stack, sizeof(SetterIndex)))
        SetterIndex{index->Entries(), index->mask, lua_topointer(stack, 2)};
    lua_pushvalue(stack, 3);
    lua_pushvalue(stack, 1);
    lua_pushcclosure(stack, NewIndexBySetters, 3);
    return 1;
}

int PropertyIndexOf(lua_State* stack) {
    luaL_checktype(stack, 1, LUA_TTABLE);
    const bool writes = lua_toboolean(stack, 2);
    lua_settop(stack, 1);
    std::vector<PropertyIndex::Entry> found;
    for (lua_pushnil(stack); lua_next(stack, 1); lua_pop(stack, 1)) {
        if (lua_type(stack, -2) != LUA_TSTRING || !lua_getupvalue(stack, -1, 1)) continue;
        const auto* member = static_cast<const Member*>(lua_touserdata(stack, -1));
        lua_pop(stack, 1);
        if (!member || member->overloads.size() != 1) continue;
        const Overload& overload = member->overloads.front();
        const auto body = writes ? overload.write : overload.read;
        if (!body) continue;
        const int key = lua_gettop(stack) - 1;
        const uint64_t* bits = gStack.on ? stack::Slot(stack, key) : nullptr;
        found.push_back({bits ? *bits : 0, lua_tolstring(stack, key, nullptr), member, body});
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

void TellHooked(lua_State* stack, bool hooked) {
    lua_pushvalue(stack, lua_upvalueindex(2));
    lua_pushboolean(stack, hooked);
    lua_call(stack, 1, 0);
}

// Upvalues: the library's debug.sethook, and setHooked.
int SetHook(lua_State* stack) {
    // The library's own checks first, with its messages, so that it cannot fail.
    const int hookAt = lua_type(stack, 1) == LUA_TTHREAD ? 2 : 1;
    bool hooked = false;
    if (!lua_isnoneornil(stack, hookAt)) {
        const std::string_view mask = luaL_checkstring(stack, hookAt + 1);
        luaL_checktype(stack, hookAt, LUA_TFUNCTION);
        luaL_optinteger(stack, hookAt + 2, 0);
        hooked = mask.find('c') != std::string_view::npos;
    }
    // No hook is set while the binding switches, and the library sets the new one after that.
    lua_sethook(stack, nullptr, 0, 0);
    TellHooked(stack, hooked);
    const int count = lua_gettop(stack);
    lua_pushvalue(stack, lua_upvalueindex(1));
    lua_insert(stack, 1);
    lua_call(stack, count, 0);
    return 0;
}

}  // namespace

int SeeingHooksOf(lua_State* stack) {
    luaL_checktype(stack, 1, LUA_TFUNCTION);
    luaL_checktype(stack, 2, LUA_TFUNCTION);
    lua_settop(stack, 2);
    lua_pushcclosure(stack, SetHook, 2);
    return 1;
}

bool IsPropertyAccess(lua_CFunction function) {
    return function == IndexThroughFrame || function == NewIndexBySetters;
}

}  // namespace adit::lua::detail
