/*
 * Copies records between Lua tables and protobuf messages by reflection, with the message's
 * descriptor deciding which keys are read or written. Going in, WriteAll visits the fields of a
 * type and a FieldWriter converts the value on top of the stack, calling WriteAll again for nested
 * records. Going out, PushRecord makes a table and a FieldReader pushes each value, calling
 * PushRecord again for nested ones. Both directions rely on the stack's order, and each step must
 * leave it balanced. Bad input throws, leaving the stack to the caller.
 */
#include "lua/pb/records.h"

#include <cmath>
#include <limits>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <lua.hpp>

#include "base/error.h"
#include "base/text.h"

namespace adit::lua {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;
using Field = google::protobuf::FieldDescriptor;

/// The parser's own limit. A table that holds itself ends here.
constexpr int kMaxDepth = 100;

/// Up to here a Lua number holds every integer.
constexpr int64_t kMaxExactInteger = int64_t{1} << 53;

// Called once for each nested record, because Lua promises a C function only a fixed number of
// slots. A level keeps at most three values below the next one, such as a container, a map key and
// a map value, so eight leave a margin.
void MakeRoom(lua_State* stack) {
    if (!lua_checkstack(stack, 8)) throw base::Error("the Lua stack is full");
}

/// Puts the value on top of the stack into one field of a record.
class FieldWriter {
public:
    FieldWriter(lua_State* stack, Message& record, const Field& field, int depth)
        : m_Stack(stack), m_Record(record), m_Reflection(*record.GetReflection()), m_Field(field), m_Depth(depth) {}

    // Expects the table on top of the stack and leaves it there. The loop goes over the type's
    // fields and not the table's keys, so unknown keys are never seen. When a table fills two
    // members of one oneof, the one declared later wins, as setting it clears the other.
    static void WriteAll(lua_State* stack, Message& record, int depth) {
        const Descriptor& type = *record.GetDescriptor();
        if (depth > kMaxDepth) throw base::Error("{} is nested more than {} deep", type.full_name(), kMaxDepth);
        MakeRoom(stack);
        for (int index = 0; index < type.field_count(); ++index) {
            const Field& field = *type.field(index);
            lua_getfield(stack, -1, field.name().c_str());
            // Only nil counts as absent: false, 0 and an empty text are written.
            if (!lua_isnil(stack, -1)) FieldWriter(stack, record, field, depth).Write();
            lua_pop(stack, 1);
        }
    }

private:
    void Write() {
        if (!m_Field.is_repeated()) return WriteOne();
        Expect(LUA_TTABLE);
        if (m_Field.is_map()) return WriteMap();

        // The length decides how many elements are read, and keys outside 1 to count are ignored.
        // A hole within it arrives as nil and fails the type check.
        const size_t count = lua_objlen(m_Stack, -1);
        for (size_t index = 1; index <= count; ++index) {
            lua_rawgeti(m_Stack, -1, static_cast<int>(index));
            WriteOne();
            lua_pop(m_Stack, 1);
        }
    }

    void WriteMap() {
        // Each round starts with the key and the value on the stack. The value is written first
        // because it is on top; popping it uncovers the key, which is written and then left for
        // lua_next to continue from.
        for (lua_pushnil(m_Stack); lua_next(m_Stack, -2);) {
            Message& entry = *m_Reflection.AddMessage(&m_Record, &m_Field);
            // A map entry is a message of its own and counts as a level: from a record at depth 0,
            // the entry is at 1 and a record held as its value at 2.
            FieldWriter(m_Stack, entry, *entry.GetDescriptor()->map_value(), m_Depth + 1).WriteOne();
            lua_pop(m_Stack, 1);
            FieldWriter(m_Stack, entry, *entry.GetDescriptor()->map_key(), m_Depth + 1).WriteOne();
        }
    }

    void WriteOne() {
        using R = Reflection;
        switch (m_Field.cpp_type()) {
            case Field::CPPTYPE_INT32: return Store(&R::SetInt32, &R::AddInt32, Integer<int32_t>());
            case Field::CPPTYPE_UINT32: return Store(&R::SetUInt32, &R::AddUInt32, Integer<uint32_t>());
            case Field::CPPTYPE_INT64: return Store(&R::SetInt64, &R::AddInt64, Integer<int64_t>());
            case Field::CPPTYPE_UINT64: return Store(&R::SetUInt64, &R::AddUInt64, Integer<uint64_t>());
            case Field::CPPTYPE_FLOAT: return Store(&R::SetFloat, &R::AddFloat, Float());
            case Field::CPPTYPE_DOUBLE: return Store(&R::SetDouble, &R::AddDouble, Number());
            case Field::CPPTYPE_BOOL: return Store(&R::SetBool, &R::AddBool, Bool());
            case Field::CPPTYPE_STRING: return Store(&R::SetString, &R::AddString, Text());
            case Field::CPPTYPE_ENUM: return Store(&R::SetEnumValue, &R::AddEnumValue, EnumNumber());
            case Field::CPPTYPE_MESSAGE:
                // Checked before the nested record is made. An empty table still makes one, so it
                // is encoded as present and empty.
                Expect(LUA_TTABLE);
                return WriteAll(m_Stack,
                                m_Field.is_repeated() ? *m_Reflection.AddMessage(&m_Record, &m_Field)
                                                      : *m_Reflection.MutableMessage(&m_Record, &m_Field),
                                m_Depth + 1);
        }
    }

    template <class Value>
    using Setter = void (Reflection::*)(Message*, const Field*, Value) const;

    // Value is deduced from the setters as well as the value, so each conversion must return
    // exactly the type its setter takes.
    template <class Value>
    void Store(Setter<Value> set, Setter<Value> add, Value value) {
        (m_Reflection.*(m_Field.is_repeated() ? add : set))(&m_Record, &m_Field, std::move(value));
    }

    template <class Value>
    Value Integer() const {
        // Only 64-bit fields take a decimal text, since a Lua number cannot hold all their values;
        // for narrower ones Number refuses it.
        if (sizeof(Value) == 8 && lua_type(m_Stack, -1) == LUA_TSTRING) {
            const std::optional<Value> parsed = base::ParseNumber<Value>(Text());
            if (!parsed) Fail(fmt::format("the text is no {}", m_Field.type_name()));
            return *parsed;
        }

        using Limits = std::numeric_limits<Value>;
        const double number = Number();
        // NaN differs from its own truncation and infinity falls to the range tests. The upper
        // bound is the power of two just past the maximum, because a double cannot hold the 64-bit
        // maximum exactly. For uint32_t it is 2^32, so 4294967295 passes and 4294967296 fails.
        if (number != std::trunc(number) || number < static_cast<double>(Limits::min()) ||
            number >= std::ldexp(1, Limits::digits))
            Fail(fmt::format("{} is no {}", number, m_Field.type_name()));
        return static_cast<Value>(number);
    }

    int EnumNumber() const {
        const auto& type = *m_Field.enum_type();
        // A number is not looked up among the enumeration's values; only an unknown name fails
        // here.
        if (lua_type(m_Stack, -1) != LUA_TSTRING) return Integer<int32_t>();
        const auto* value = type.FindValueByName(Text());
        if (!value) Fail(fmt::format("{} has no value {}", type.full_name(), Text()));
        return value->number();
    }

    float Float() const {
        const double number = Number();
        // Infinity and NaN pass through, as a float has both. A finite 1e39 is refused, because it
        // is beyond the largest float.
        if (std::isfinite(number) && std::abs(number) > std::numeric_limits<float>::max())
            Fail(fmt::format("{} is too large for a float", number));
        return static_cast<float>(number);
    }

    double Number() const {
        Expect(LUA_TNUMBER);
        return lua_tonumber(m_Stack, -1);
    }

    bool Bool() const {
        Expect(LUA_TBOOLEAN);
        return lua_toboolean(m_Stack, -1);
    }

    std::string Text() const {
        // The check must come first: lua_tolstring turns a number into a text in place, which
        // would confuse lua_next when the value is a map's key.
        Expect(LUA_TSTRING);
        size_t size = 0;
        const char* text = lua_tolstring(m_Stack, -1, &size);
        return {text, size};
    }

    void Expect(int type) const {
        if (lua_type(m_Stack, -1) != type)
            Fail(fmt::format("expected a {}, not a {}", lua_typename(m_Stack, type), luaL_typename(m_Stack, -1)));
    }

    [[noreturn]] void Fail(std::string_view problem) const {
        throw base::Error("{}: {}", m_Field.full_name(), problem);
    }

    lua_State* m_Stack;
    Message& m_Record;
    const Reflection& m_Reflection;
    const Field& m_Field;
    // The depth of the record being filled, 0 for the outermost; nested ones are given one more.
    int m_Depth;
};

/// Pushes the value of one field of a record.
class FieldReader {
public:
    FieldReader(lua_State* stack, const Message& record, const Field& field)
        : m_Stack(stack), m_Record(record), m_Reflection(*record.GetReflection()), m_Field(field) {}

    // A proto3 optional scalar sits in a synthetic oneof, which real_containing_oneof leaves out,
    // so it still reads as its default. Repeated fields are excluded before HasField, which does
    // not accept them; an empty one becomes an empty table.
    bool IsNil() const {
        const bool hasNoDefault = m_Field.message_type() || m_Field.real_containing_oneof();
        return hasNoDefault && !m_Field.is_repeated() && !m_Reflection.HasField(m_Record, &m_Field);
    }

    void Push() const {
        if (!m_Field.is_repeated()) return PushOne(0);

        const int count = m_Reflection.FieldSize(m_Record, &m_Field);
        lua_createtable(m_Stack, m_Field.is_map() ? 0 : count, 0);
        for (int index = 0; index < count; ++index) {
            if (m_Field.is_map()) {
                const Message& entry = m_Reflection.GetRepeatedMessage(m_Record, &m_Field, index);
                // Key and value are pushed in the order that lua_rawset expects, above the table
                // at -3. Neither field is repeated, so both calls go straight to PushOne.
                FieldReader(m_Stack, entry, *entry.GetDescriptor()->map_key()).Push();
                FieldReader(m_Stack, entry, *entry.GetDescriptor()->map_value()).Push();
                lua_rawset(m_Stack, -3);
            } else {
                PushOne(index);
                // Protobuf counts from 0 and Lua from 1.
                lua_rawseti(m_Stack, -2, index + 1);
            }
        }
    }

private:
    void PushOne(int index) const {
        using R = Reflection;
        // Picks the getter by the kind of field; the index matters only for a repeated one.
        const auto get = [&](auto single, auto repeated) {
            return m_Field.is_repeated() ? (m_Reflection.*repeated)(m_Record, &m_Field, index)
                                         : (m_Reflection.*single)(m_Record, &m_Field);
        };
        switch (m_Field.cpp_type()) {
            case Field::CPPTYPE_INT32: return lua_pushnumber(m_Stack, get(&R::GetInt32, &R::GetRepeatedInt32));
            case Field::CPPTYPE_UINT32: return lua_pushnumber(m_Stack, get(&R::GetUInt32, &R::GetRepeatedUInt32));
            case Field::CPPTYPE_INT64: return PushWide(get(&R::GetInt64, &R::GetRepeatedInt64));
            case Field::CPPTYPE_UINT64: return PushWide(get(&R::GetUInt64, &R::GetRepeatedUInt64));
            // Widening keeps the float's exact value, so a stored 0.1 reads as about
            // 0.10000000149.
            case Field::CPPTYPE_FLOAT: return lua_pushnumber(m_Stack, get(&R::GetFloat, &R::GetRepeatedFloat));
            case Field::CPPTYPE_DOUBLE: return lua_pushnumber(m_Stack, get(&R::GetDouble, &R::GetRepeatedDouble));
            case Field::CPPTYPE_BOOL: return lua_pushboolean(m_Stack, get(&R::GetBool, &R::GetRepeatedBool));
            case Field::CPPTYPE_STRING: return PushText(get(&R::GetString, &R::GetRepeatedString));
            case Field::CPPTYPE_ENUM: return lua_pushnumber(m_Stack, get(&R::GetEnumValue, &R::GetRepeatedEnumValue));
            case Field::CPPTYPE_MESSAGE:
                return PushRecord(m_Stack, m_Field.is_repeated()
                                               ? m_Reflection.GetRepeatedMessage(m_Record, &m_Field, index)
                                               : m_Reflection.GetMessage(m_Record, &m_Field));
        }
    }

    template <class Value>
    void PushWide(Value value) const {
        // The cmp functions compare by value across signedness; a plain comparison would turn the
        // negative bound into a huge unsigned number. 2^53 itself is pushed as a number, and 2^53
        // + 1 as the text 9007199254740993.
        if (std::cmp_greater(value, kMaxExactInteger) || std::cmp_less(value, -kMaxExactInteger))
            PushText(std::to_string(value));
        else
            lua_pushnumber(m_Stack, static_cast<double>(value));
    }

    void PushText(const std::string& text) const { lua_pushlstring(m_Stack, text.data(), text.size()); }

    lua_State* m_Stack;
    const Message& m_Record;
    const Reflection& m_Reflection;
    const Field& m_Field;
};

}  // namespace

void ReadRecord(lua_State* stack, Message& record) {
    FieldWriter::WriteAll(stack, record, 0);
}

// Leaves one new table on top of the stack. Fields that are nil are skipped, so their keys do not
// appear in it.
void PushRecord(lua_State* stack, const Message& record) {
    const Descriptor& type = *record.GetDescriptor();
    MakeRoom(stack);
    lua_createtable(stack, 0, type.field_count());
    for (int index = 0; index < type.field_count(); ++index) {
        const FieldReader reader(stack, record, *type.field(index));
        if (reader.IsNil()) continue;
        reader.Push();
        lua_setfield(stack, -2, type.field(index)->name().c_str());
    }
}

}  // namespace adit::lua
