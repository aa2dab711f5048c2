/*
 * Lets scripts encode and decode protobuf records without generated C++ classes: descriptor sets
 * are built into a pool, and dynamic messages made from it carry the data between Lua tables and
 * bytes. The module's functions are closures over one shared Slot, whose Schema is made on first
 * use and deleted by the finaliser. A type must be loaded before it can be encoded, decoded or
 * looked up. Failures travel as C++ exceptions up to Boundary, which turns them into Lua errors.
 */
#include "lua/pb/pb.h"

#include <algorithm>
#include <list>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <lua.hpp>

#include "base/error.h"
#include "base/file.h"
#include "lua/pb/records.h"

namespace adit::lua {
namespace {

namespace protobuf = google::protobuf;

// The partial parse accepts a record that lacks required fields, so that RequireComplete can name
// them afterwards.
bool Parse(protobuf::Message& record, base::BytesView bytes) {
    // A Lua string is shorter than 2 GiB, but a file need not be.
    return std::in_range<int>(bytes.size()) &&
           record.ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size()));
}

void RequireComplete(const protobuf::Message& record) {
    if (!record.IsInitialized())
        throw base::Error("{} lacks {}", record.GetTypeName(), record.InitializationErrorString());
}

/// The types that one VM's scripts have loaded.
class Schema {
public:
    void Load(base::BytesView descriptorSet) {
        protobuf::FileDescriptorSet set;
        // Zero bytes parse as an empty set, so a set without files is refused too.
        if (!Parse(set, descriptorSet) || set.file().empty() || !set.IsInitialized())
            throw base::Error("the bytes are not a descriptor set");

        // A file is built after those that it imports, in whatever order the set has them.
        std::list<const protobuf::FileDescriptorProto*> waiting(set.file().pointer_begin(), set.file().pointer_end());
        while (!waiting.empty()) {
            // Takes the first file whose imports are all in the pool: of a, which imports b, and
            // b, the first round builds b and the second a.
            auto next =
                std::find_if(waiting.begin(), waiting.end(), [&](const auto* file) { return HasImports(*file); });
            // No file is ready when an import is absent or circular. Building the first one
            // regardless makes protobuf report the cause. Files built before that stay in the
            // pool.
            if (next == waiting.end()) next = waiting.begin();
            Build(**next);
            waiting.erase(next);
        }
    }

    // The caller owns the record, but its type belongs to the factory, so the record must be
    // destroyed before the schema.
    std::unique_ptr<protobuf::Message> NewRecord(std::string_view name) {
        const protobuf::Descriptor* type = m_Pool.FindMessageTypeByName(FullName(name));
        if (!type) throw base::Error("there is no record type {}", name);
        return std::unique_ptr<protobuf::Message>(m_Factory.GetPrototype(type)->New());
    }

    const protobuf::EnumDescriptor& Enum(std::string_view name) const {
        const protobuf::EnumDescriptor* type = m_Pool.FindEnumTypeByName(FullName(name));
        if (!type) throw base::Error("there is no enumeration {}", name);
        return *type;
    }

private:
    struct FirstProblem : protobuf::DescriptorPool::ErrorCollector {
        void AddError(const std::string& file, const std::string& element, const protobuf::Message*, ErrorLocation,
                      const std::string& message) override {
            // Later problems often follow from the first, so only that one is kept.
            if (text.empty()) text = fmt::format("{}: {}: {}", file, element, message);
        }

        std::string text;
    };

    // Drops one leading dot, because the pool's lookups take names without it: .game.Item and
    // game.Item both become game.Item.
    static std::string FullName(std::string_view name) { return std::string(name.substr(name.starts_with('.'))); }

    bool HasImports(const protobuf::FileDescriptorProto& file) const {
        return std::all_of(file.dependency().begin(), file.dependency().end(),
                           [&](const std::string& name) { return m_Pool.FindFileByName(name) != nullptr; });
    }

    // Protobuf accepts a file identical to one already in the pool, so the same set can be loaded
    // twice.
    void Build(const protobuf::FileDescriptorProto& file) {
        FirstProblem problem;
        if (!m_Pool.BuildFileCollectingErrors(file, &problem)) throw base::Error(problem.text);
    }

    protobuf::DescriptorPool m_Pool;
    // Declared after the pool, and so destroyed before it, because its types refer to the pool's
    // descriptors.
    protobuf::DynamicMessageFactory m_Factory;
};

/// What the module's functions share, as a userdata. The schema is made when it is first needed.
struct Slot {
    Schema* schema;
    // Tells a deleted schema from one not made yet, since the pointer is null in both cases.
    bool collected;
};

Schema& SchemaOf(lua_State* stack) {
    Slot& slot = *static_cast<Slot*>(lua_touserdata(stack, lua_upvalueindex(1)));
    // Another finaliser may still call the module while the VM closes.
    if (slot.collected) throw base::Error("the VM is closing");
    if (!slot.schema) slot.schema = new Schema();
    return *slot.schema;
}

int Collect(lua_State* stack) {
    Slot& slot = *static_cast<Slot*>(lua_touserdata(stack, 1));
    // The slot is emptied and marked before the schema is deleted; a second call would delete
    // null, which does nothing.
    delete std::exchange(slot, {nullptr, true}).schema;
    return 0;
}

// Compares exact types, so that Lua's own conversion between numbers and texts does not apply.
void ExpectArgument(lua_State* stack, int index, int type) {
    if (lua_type(stack, index) != type)
        throw base::Error("argument {} must be a {}, not {}", index, lua_typename(stack, type),
                          luaL_typename(stack, index));
}

// The view points into the Lua string, so it holds only while that string is reachable, here as an
// argument on the stack.
std::string_view TextArgument(lua_State* stack, int index) {
    ExpectArgument(stack, index, LUA_TSTRING);
    size_t size = 0;
    const char* text = lua_tolstring(stack, index, &size);
    return {text, size};
}

void PushText(lua_State* stack, std::string_view text) {
    lua_pushlstring(stack, text.data(), text.size());
}

void Load(lua_State* stack) {
    SchemaOf(stack).Load(TextArgument(stack, 1));
    lua_pushboolean(stack, true);
}

void LoadFile(lua_State* stack) {
    SchemaOf(stack).Load(base::ReadFile(TextArgument(stack, 1)));
    lua_pushboolean(stack, true);
}

void Encode(lua_State* stack) {
    const auto record = SchemaOf(stack).NewRecord(TextArgument(stack, 1));
    ExpectArgument(stack, 2, LUA_TTABLE);
    // Drops surplus arguments, because ReadRecord takes its table from the top of the stack.
    lua_settop(stack, 2);
    ReadRecord(stack, *record);
    RequireComplete(*record);
    PushText(stack, record->SerializePartialAsString());
}

void Decode(lua_State* stack) {
    const auto record = SchemaOf(stack).NewRecord(TextArgument(stack, 1));
    if (!Parse(*record, TextArgument(stack, 2))) throw base::Error("malformed bytes for {}", record->GetTypeName());
    RequireComplete(*record);
    PushRecord(stack, *record);
}

void Enum(lua_State* stack) {
    const protobuf::EnumDescriptor& type = SchemaOf(stack).Enum(TextArgument(stack, 1));
    // The exact type decides, so the text "2" is looked up as a name and not as a number.
    if (lua_type(stack, 2) != LUA_TNUMBER) {
        const auto* value = type.FindValueByName(std::string(TextArgument(stack, 2)));
        return value ? lua_pushnumber(stack, value->number()) : lua_pushnil(stack);
    }

    const double number = lua_tonumber(stack, 2);
    // The range is tested before the cast, which is undefined for a double outside int32_t; NaN
    // fails the first comparison. Thus 2 is looked up, while 2.5 and 2^31 give nil.
    const bool isInteger = number >= INT32_MIN && number <= INT32_MAX && number == static_cast<int32_t>(number);
    const auto* value = isInteger ? type.FindValueByNumber(static_cast<int32_t>(number)) : nullptr;
    value ? PushText(stack, value->name()) : lua_pushnil(stack);
}

/// Turns the failure of a function that pushes one result into a Lua error.
template <void (*Function)(lua_State*)>
int Boundary(lua_State* stack) {
    try {
        const protobuf::LogSilencer quiet;
        Function(stack);
        return 1;
    } catch (const std::exception& failure) {
        // The message is built inside the handler, while the exception still holds its text. Level
        // 1 is the caller, so the script's place comes first.
        lua_settop(stack, 0);
        luaL_where(stack, 1);
        lua_pushfstring(stack, "pb.%s: %s", lua_tostring(stack, lua_upvalueindex(2)), failure.what());
        lua_concat(stack, 2);
    }
    // Raised after the handler has ended, so that leaving this function by a Lua error skips no
    // C++ destructor.
    return lua_error(stack);
}

int Open(lua_State* stack) {
    constexpr luaL_Reg kFunctions[] = {{"load", Boundary<Load>},
                                       {"loadfile", Boundary<LoadFile>},
                                       {"encode", Boundary<Encode>},
                                       {"decode", Boundary<Decode>},
                                       {"enum", Boundary<Enum>}};

    // The slot starts without a schema, so nothing is lost if a later step here runs out of
    // memory.
    new (lua_newuserdata(stack, sizeof(Slot))) Slot{};
    lua_newtable(stack);
    lua_pushcfunction(stack, Collect);
    lua_setfield(stack, -2, "__gc");
    lua_setmetatable(stack, -2);

    lua_newtable(stack);
    for (const luaL_Reg& function : kFunctions) {
        // Upvalue 1 is the slot, read by SchemaOf, and upvalue 2 the name, read by Boundary. The
        // closures keep the slot alive.
        lua_pushvalue(stack, -2);
        lua_pushstring(stack, function.name);
        lua_pushcclosure(stack, function.func, 2);
        lua_setfield(stack, -2, function.name);
    }
    return 1;
}

}  // namespace

constinit const NativeModule kPb{"pb", Open};

}  // namespace adit::lua
