/*
 * Turns host objects into Lua userdata that hold a Box, and takes them back out by class. An
 * object with an identity goes through PushUnique(), which looks it up by address in its class's
 * weak table of instances and makes a box only when no live one is there, while PushValue() copies
 * the bytes into a new box at each push. On the way back, LiveBase() and Cast() climb from the
 * box's own class to the wanted one and convert the pointer at each step.
 */
#include "lua/box.h"

#include <cstring>

#include "engine/type_registry.h"
#include "lua/vm_state.h"

namespace adit::lua::detail {
namespace {

const ClassInfo& Exported(const std::type_info& type) {
    const ClassInfo* info = Surface::Instance().Find(type);
    if (!info) throw base::Error("{} is not exported to the scripts", base::TypeName(type));
    return *info;
}

void PushUnique(lua_State* stack, const ClassInfo& info, const void* key, void* object,
                const engine::Object::Anchor* anchor, const std::shared_ptr<void>& owner,
                const engine::Handle<engine::Object>& handle = {}) {
    // The table of instances belongs to one class, so an object and its first member, which may
    // share an address, still get a box each.
    PushClassTables(stack, info);
    lua_pushlightuserdata(stack, const_cast<void*>(key));
    lua_rawget(stack, -2);

    // A part of a destroyed object may have left its address to a new one.
    const Box* known = static_cast<Box*>(lua_touserdata(stack, -1));
    if (!known || !known->IsAlive()) {
        lua_pop(stack, 1);
        // Nothing runs the Box's destructor in this memory: Collect(), the `__gc` of the class's
        // metatable, releases the owner and the handle instead.
        new (lua_newuserdata(stack, sizeof(Box))) Box{Box::kTag, &info, object, anchor, owner, handle};
        // A process-wide object of a class whose objects are one of a kind gets a metatable of its own; any other
        // object has its class's.
        const int personalise = owner || anchor ? LUA_REFNIL : VmState::Of(stack).classes[info.id].personalise;
        if (personalise == LUA_REFNIL) {
            lua_pushvalue(stack, -3);
        } else {
            lua_rawgeti(stack, LUA_REGISTRYINDEX, personalise);
            lua_pushvalue(stack, -2);
            lua_call(stack, 1, 1);
        }
        lua_setmetatable(stack, -2);
        lua_pushlightuserdata(stack, const_cast<void*>(key));
        lua_pushvalue(stack, -2);
        lua_rawset(stack, -4);
    }
    lua_replace(stack, -3);
    lua_pop(stack, 1);
}

}  // namespace

Box* ToBoxThroughInterface(lua_State* stack, int index) {
    auto* box = static_cast<Box*>(lua_touserdata(stack, index));
    // lua_touserdata() also answers for light userdata, whose length is 0, so the length must be
    // tested before the tag is read.
    return box && lua_objlen(stack, index) >= sizeof(Box) && box->tag == Box::kTag ? box : nullptr;
}

void* LiveBase(const Box* box, const std::type_info& type) {
    void* object = box->object;
    for (const ClassInfo* info = box->info; info->type != &type; info = info->Base()) {
        if (!info->baseType) return nullptr;
        object = info->ToBase(object);
    }
    return object;
}

void ThrowMismatch() {
    throw Mismatch();
}

bool IsInstance(const Box* box, const std::type_info& type) {
    for (const ClassInfo* info = box ? box->info : nullptr; info; info = info->Base())
        if (info->type == &type) return true;
    return false;
}

void* Cast(const Box* box, const std::type_info& type) {
    // A null box ends here as a mismatch. For the rest, the test proves that the loop below meets
    // `type` before it runs out of bases.
    if (!IsInstance(box, type)) ThrowMismatch();
    if (!box->IsAlive()) throw base::Error("the {} has been destroyed", box->info->fullName);
    void* object = box->object;
    for (const ClassInfo* info = box->info; info->type != &type; info = info->Base()) object = info->ToBase(object);
    return object;
}

bool IsEngineBox(const Box* box) {
    return box && box->info->fromEngineObject;
}

engine::Object* EngineObjectOf(const Box* box) {
    return IsEngineBox(box) && box->IsAlive() ? box->anchor->object : nullptr;
}

const engine::TypeInfo* ToEngineType(lua_State* stack, int index) {
    const engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    if (lua_type(stack, index) == LUA_TSTRING) return types.Find(TextAt(stack, index));
    if (const Box* box = ToBox(stack, index))
        return box->info->type == &typeid(engine::TypeInfo) ? static_cast<const engine::TypeInfo*>(box->object)
                                                            : nullptr;
    if (!lua_istable(stack, index)) return nullptr;

    // The copy is made before anything else is pushed, so that a negative index still means the
    // same value. A table that is no class's finds nil, which lua_touserdata() reads as null.
    lua_pushvalue(stack, index);
    lua_rawgeti(stack, LUA_REGISTRYINDEX, VmState::Of(stack).classByTable);
    lua_insert(stack, -2);
    lua_rawget(stack, -2);
    const auto* info = static_cast<const ClassInfo*>(lua_touserdata(stack, -1));
    lua_pop(stack, 2);
    return info ? types.Find(*info->type) : nullptr;
}

void PushEngineObject(lua_State* stack, engine::Object* object) {
    if (!object || !object->IsAlive()) return lua_pushnil(stack);
    const ClassInfo& info = Surface::Instance().ClassOf(*object);
    const std::shared_ptr<engine::Object::Anchor>& anchor = object->GetAnchor();
    // The key is the anchor, which the box owns: its address stays taken as long as the box does,
    // while that of a destroyed object may be used again.
    PushUnique(stack, info, anchor.get(), info.fromEngineObject(*object), anchor.get(), anchor, *object);
}

void PushShared(lua_State* stack, const std::type_info& type, const std::shared_ptr<void>& object) {
    if (!object) return lua_pushnil(stack);
    const ClassInfo& info = Exported(type);
    if (info.valueSize) return PushValue(stack, type, object.get());
    PushUnique(stack, info, object.get(), object.get(), nullptr, object);
}

void PushPart(lua_State* stack, const std::type_info& type, void* object, const Box* whole) {
    if (!object) return lua_pushnil(stack);
    // A part copies the owner of its whole. For a shared whole this keeps the whole in memory; for
    // an engine object it keeps just the anchor, which then tells that the object is gone.
    PushUnique(stack, Exported(type), object, object, whole ? whole->anchor : nullptr, whole ? whole->owner : nullptr);
}

void PushValue(lua_State* stack, const std::type_info& type, const void* value) {
    const ClassInfo& info = Exported(type);
    PushClassTables(stack, info);
    auto* box = new (lua_newuserdata(stack, sizeof(Box) + info.valueSize)) Box{.tag = Box::kTag, .info = &info};
    // The bytes lie right behind the box in the same userdata, so this box needs neither an owner
    // nor a `__gc`.
    box->object = std::memcpy(static_cast<void*>(box + 1), value, info.valueSize);
    lua_insert(stack, -3);
    lua_pop(stack, 1);
    lua_setmetatable(stack, -2);
}

std::string DescribeValue(lua_State* stack, int index) {
    if (const Box* box = ToBox(stack, index)) return box->info->fullName;
    if (lua_type(stack, index) == LUA_TNUMBER) return fmt::format("the number {}", lua_tonumber(stack, index));
    return luaL_typename(stack, index);
}

}  // namespace adit::lua::detail
