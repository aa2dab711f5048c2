#pragma once

#include <memory>
#include <string_view>

#include <lua.hpp>

#include "lua/stack_reading.h"
#include "lua/surface.h"

namespace adit::engine {
struct TypeInfo;
}

namespace adit::lua::detail {

/// The Lua value of a host object.
struct Box {
    /// Tells a box from the userdata of other modules.
    static constexpr uint64_t kTag = 0xAD17'B0C5'5EA1'ED01;

    uint64_t tag;
    const ClassInfo* info;

    /// Null once the box has been collected.
    void* object;

    /// For an engine object, and for a part of one.
    const engine::Object::Anchor* anchor;

    /// Keeps the object, or its anchor, in memory. Empty for a value and for a process-wide object.
    std::shared_ptr<void> owner;

    /// For an engine object, a handle on it, which a call borrows when it takes one: a handle of its own would cost
    /// two atomic counts.
    engine::Handle<engine::Object> handle;

    bool IsAlive() const { return object && (!anchor || anchor->object); }
};

/// Thrown by a conversion. Whoever knows the whole call finds the words.
struct Mismatch : base::Error {
    Mismatch() : Error("the script gave a value of the wrong type") {}
};

[[noreturn]] void ThrowMismatch();

/// ToBox() for a value that the proved layout does not read.
Box* ToBoxThroughInterface(lua_State* stack, int index);

/// Null when the value is not a box.
[[gnu::always_inline]] inline Box* ToBox(lua_State* stack, int index) {
    const char* payload;
    uint32_t length;
    if (ReadUserdata(stack, index, payload, length)) [[likely]] {
        auto* box = reinterpret_cast<Box*>(const_cast<char*>(payload));
        return length >= sizeof(Box) && box->tag == Box::kTag ? box : nullptr;
    }
    return ToBoxThroughInterface(stack, index);
}

inline std::string_view TextAt(lua_State* stack, int index) {
    size_t size = 0;
    const char* text = lua_tolstring(stack, index, &size);
    return {text, size};
}

/// Whether the box is of the class, or of one derived from it. Its object may be gone.
bool IsInstance(const Box* box, const std::type_info& type);

/// The box's object as that class. Throws for another class and for an object that is gone.
void* Cast(const Box* box, const std::type_info& type);

/// LiveUpcast() for a box of a class derived from `type`, or of another class.
void* LiveBase(const Box* box, const std::type_info& type);

/// Cast() for the common case, in the line of the call: null for another class and for an object that is gone.
[[gnu::always_inline]] inline void* LiveUpcast(const Box* box, const std::type_info& type) {
    if (!box || !box->IsAlive()) return nullptr;
    const ClassInfo* info = box->info;
    if (info->type == &type) [[likely]]
        return box->object;
    // A member of the nearest base is the next most common.
    if (const ClassInfo* base = info->Base(); base && base->type == &type) return info->ToBase(box->object);
    return LiveBase(box, type);
}

/// Null for a box of anything else, and for an object that is gone.
engine::Object* EngineObjectOf(const Box* box);

/// Whether the box holds, or once held, an engine object.
bool IsEngineBox(const Box* box);

/// A class's table, its name, or a type object. Null for anything else.
const engine::TypeInfo* ToEngineType(lua_State* stack, int index);

// One object is one Lua value, however often it is pushed. Null pushes nil.
void PushEngineObject(lua_State* stack, engine::Object* object);
void PushShared(lua_State* stack, const std::type_info& type, const std::shared_ptr<void>& object);

/// A part of `whole`, which lives and dies with it; without a whole, a process-wide object.
void PushPart(lua_State* stack, const std::type_info& type, void* object, const Box* whole);

void PushValue(lua_State* stack, const std::type_info& type, const void* value);

/// The value's class or Lua type, for messages.
std::string DescribeValue(lua_State* stack, int index);

/// Leaves only the error text of the running member, which was called with `count` arguments.
void PushFailure(lua_State* stack, int count, const std::exception& failure);
void PushFailure(lua_State* stack, int count, const std::exception& failure, const Member& member);

/// Leaves a Lua function on the stack.
void PushMember(lua_State* stack, const Member& member);

/// Pushes a function that owns `target`, and runs `overload` with it.
void PushClosure(lua_State* stack, std::shared_ptr<void> target, const Overload& overload);
void* RunningClosure(lua_State* stack);

/// Makes every published class's table in its scope.
void BindSurface(lua_State* stack);

/// Pushes the class's metatable, and its table of live instances above that.
void PushClassTables(lua_State* stack, const ClassInfo& info);

}  // namespace adit::lua::detail
