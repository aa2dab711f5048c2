#include "lua/script_value.h"

#include <cmath>

#include "lua/box.h"
#include "lua/vm_state.h"

namespace adit::lua {
namespace {

constexpr std::string_view kKindNames[] = {"nil",     "a boolean",  "a number", "a string",
                                           "a table", "a function", "an object"};

template <class... Cases>
struct Visitor : Cases... {
    using Cases::operator()...;
};
template <class... Cases>
Visitor(Cases...) -> Visitor<Cases...>;

template <class Typed>
Typed As(const Reference& reference) {
    Typed typed;
    static_cast<Reference&>(typed) = reference;
    return typed;
}

}  // namespace

struct Reference::Slot {
    Slot(lua_State* stack, int index)
        : state(VmState::Of(stack).shared_from_this()),
          value(lua_topointer(stack, index)),
          type(lua_type(stack, index)) {
        lua_pushvalue(stack, index);
        number = luaL_ref(stack, LUA_REGISTRYINDEX);
    }
    Slot(const Slot&) = delete;
    ~Slot() {
        if (!state->open) return;
        if (place > 0) state->GiveBackPlace(place);
        if (lua_checkstack(state->main, 2)) luaL_unref(state->main, LUA_REGISTRYINDEX, number);
    }

    std::shared_ptr<VmState> state;
    const void* value;
    int type;
    int number;

    // Its place on the stack, for a function called every frame: 0 before the first call, -1 when it got none.
    mutable int place = 0;
};

Reference::Reference(lua_State* stack, int index) {
    if (lua_isnoneornil(stack, index)) return;
    m_Slot = std::make_shared<Slot>(stack, index);
    m_State = m_Slot->state.get();
    m_Number = m_Slot->number;
}

Reference::operator bool() const {
    return m_State && m_State->open;
}

std::pair<const void*, const void*> Reference::Identity() const {
    if (!m_Slot) return {};
    return {m_Slot->state.get(), m_Slot->value};
}

VmState& Reference::State() const {
    if (!*this) [[unlikely]]
        throw base::Error(m_Slot ? "the script value belongs to a VM that has been closed" : "the script value is nil");
    return *m_State;
}

void Reference::Push(lua_State* stack) const {
    if (*this)
        lua_rawgeti(stack, LUA_REGISTRYINDEX, m_Number);
    else
        lua_pushnil(stack);
}

ScriptValue::ScriptValue(const Reference& reference) {
    if (reference.m_Slot) m_Value = reference;
}

ScriptValue ScriptValue::Borrow(std::string_view text) {
    ScriptValue value;
    value.m_Value = text;
    return value;
}

ScriptValue ScriptValue::Read(lua_State* stack, int index) {
    if (double number; detail::ReadNumber(stack, index, number)) return number;
    switch (lua_type(stack, index)) {
        case LUA_TBOOLEAN: return lua_toboolean(stack, index) != 0;
        case LUA_TNUMBER: return lua_tonumber(stack, index);
        case LUA_TSTRING: return detail::TextAt(stack, index);
        default: return Reference(stack, index);
    }
}

void ScriptValue::Push(lua_State* stack) const {
    std::visit(Visitor{
                   [&](std::monostate) { lua_pushnil(stack); },
                   [&](bool value) { lua_pushboolean(stack, value); },
                   [&](double value) { lua_pushnumber(stack, value); },
                   [&](const std::string& text) { lua_pushlstring(stack, text.data(), text.size()); },
                   [&](std::string_view text) { lua_pushlstring(stack, text.data(), text.size()); },
                   [&](const Reference& reference) { reference.Push(stack); },
                   [&](const engine::Handle<engine::Object>& object) { detail::PushEngineObject(stack, object.Get()); },
                   [&](const Shared& shared) { detail::PushShared(stack, *shared.type, shared.object); },
               },
               m_Value);
}

ScriptValue::Kind ScriptValue::KindOfReference() const {
    return std::visit(Visitor{
                          [](const Reference& reference) {
                              if (!reference.m_Slot) return Kind::Nil;
                              const int type = reference.m_Slot->type;
                              if (type == LUA_TTABLE) return Kind::Table;
                              return type == LUA_TFUNCTION ? Kind::Function : Kind::Other;
                          },
                          [](const engine::Handle<engine::Object>& object) { return object ? Kind::Other : Kind::Nil; },
                          [](const Shared& shared) { return shared.object ? Kind::Other : Kind::Nil; },
                          [](const auto&) { return Kind::Nil; },
                      },
                      m_Value);
}

void ScriptValue::Expect(Kind kind) const {
    if (GetKind() != kind)
        throw base::Error("expected {} from the script, got {}", kKindNames[static_cast<int>(kind)],
                          kKindNames[static_cast<int>(GetKind())]);
}

bool ScriptValue::AsBool() const {
    Expect(Kind::Bool);
    return std::get<bool>(m_Value);
}

std::string ScriptValue::AsText() const {
    Expect(Kind::Text);
    const auto* owned = std::get_if<std::string>(&m_Value);
    return owned ? *owned : std::string(std::get<std::string_view>(m_Value));
}

ScriptTable ScriptValue::AsTable() const {
    Expect(Kind::Table);
    return As<ScriptTable>(std::get<Reference>(m_Value));
}

ScriptFunction ScriptValue::AsFunction() const {
    Expect(Kind::Function);
    return As<ScriptFunction>(std::get<Reference>(m_Value));
}

std::string ScriptValue::ToText() const {
    switch (GetKind()) {
        case Kind::Nil: return "";
        case Kind::Bool: return base::ToText(AsBool());
        case Kind::Number: return base::ToText(AsNumber());
        case Kind::Text: return AsText();
        default: break;
    }
    if (const auto* object = std::get_if<engine::Handle<engine::Object>>(&m_Value)) return (*object)->Name();
    if (const auto* shared = std::get_if<Shared>(&m_Value)) return base::TypeName(*shared->type);

    const Entry entry(std::get<Reference>(m_Value).State());
    lua_pushcfunction(entry.Stack(), [](lua_State* stack) {
        if (!luaL_callmeta(stack, 1, "__tostring")) lua_pushstring(stack, luaL_typename(stack, 1));
        return 1;
    });
    Push(entry.Stack());
    entry.Call(1, 1);
    return Read(entry.Stack(), -1).AsText();
}

std::vector<base::FormatValue> ToFormatValues(std::span<const ScriptValue> values) {
    std::vector<base::FormatValue> converted;
    for (const ScriptValue& value : values) {
        if (value.GetKind() != ScriptValue::Kind::Number)
            converted.emplace_back(value.ToText());
        else if (const double number = value.AsNumber(); number == std::trunc(number) && std::abs(number) < 0x1p63)
            converted.emplace_back(static_cast<int64_t>(number));
        else
            converted.emplace_back(number);
    }
    return converted;
}

ScriptValues ScriptFunction::Invoke(std::span<const ScriptValue> args) const {
    ScriptValues results;
    Run(args, &results);
    return results;
}

void FrameFunction::CallIfLive() const {
    VmState* state = m_Function.m_State;
    if (!state || !state->open) return;
    if (m_Place <= 0 || state->depth != 0) [[unlikely]]
        return CallFromRegistry();
    Entry::CallPlace(*state, m_Place);
}

void FrameFunction::CallFromRegistry() const {
    VmState& state = *m_Function.m_State;
    if (m_Place == 0 && state.depth == 0) {
        const Reference::Slot& slot = *m_Function.m_Slot;
        if (slot.place == 0) {
            const int place = state.TakePlace(m_Function.m_Number);
            slot.place = place > 0 ? place : -1;
        }
        m_Place = slot.place;
        if (m_Place > 0) return CallIfLive();
    }
    const Entry entry(state);
    lua_rawgeti(entry.Stack(), LUA_REGISTRYINDEX, m_Function.m_Number);
    entry.Call(0, 0);
}

void ScriptFunction::Run(std::span<const ScriptValue> args, ScriptValues* results) const {
    if (!m_Slot) return;
    const int count = static_cast<int>(args.size());
    const Entry entry(State(), count);
    Push(entry.Stack());
    for (const ScriptValue& arg : args) arg.Push(entry.Stack());
    entry.Call(count, results ? LUA_MULTRET : 0);
    if (results) *results = entry.Results();
}

ScriptValue ScriptTable::Get(const ScriptValue& key) const {
    const Entry entry(State());
    lua_rawgeti(entry.Stack(), LUA_REGISTRYINDEX, State().index);
    Push(entry.Stack());
    key.Push(entry.Stack());
    entry.Call(2, 1);
    return ScriptValue::Read(entry.Stack(), -1);
}

ScriptFunction ScriptTable::GetFunction(std::string_view name) const {
    const ScriptValue value = Get(ScriptValue::Borrow(name));
    return value.GetKind() == ScriptValue::Kind::Function ? value.AsFunction() : ScriptFunction();
}

ScriptValue ScriptTable::RawGet(int index) const {
    const Entry entry(State());
    Push(entry.Stack());
    lua_rawgeti(entry.Stack(), -1, index);
    return ScriptValue::Read(entry.Stack(), -1);
}

void ScriptTable::Set(const ScriptValue& key, const ScriptValue& value) const {
    if (key.IsNil() || (key.GetKind() == ScriptValue::Kind::Number && std::isnan(key.AsNumber())))
        throw base::Error("a table's key cannot be nil or not a number");
    const Entry entry(State());
    Push(entry.Stack());
    key.Push(entry.Stack());
    value.Push(entry.Stack());
    lua_rawset(entry.Stack(), -3);
}

int ScriptTable::Length() const {
    const Entry entry(State());
    Push(entry.Stack());
    return static_cast<int>(lua_objlen(entry.Stack(), -1));
}

ScriptValues ScriptTable::ToArray() const {
    // A table of a few scattered keys can claim a huge length, so the first gap ends the array.
    ScriptValues values;
    for (int index = 1, length = Length(); index <= length; ++index) {
        ScriptValue value = RawGet(index);
        if (value.IsNil()) break;
        values.push_back(std::move(value));
    }
    return values;
}

std::vector<std::pair<ScriptValue, ScriptValue>> ScriptTable::Pairs() const {
    const Entry entry(State());
    lua_State* stack = entry.Stack();
    std::vector<std::pair<ScriptValue, ScriptValue>> pairs;
    Push(stack);
    for (lua_pushnil(stack); lua_next(stack, -2) != 0; lua_pop(stack, 1))
        pairs.emplace_back(ScriptValue::Read(stack, -2), ScriptValue::Read(stack, -1));
    return pairs;
}

}  // namespace adit::lua
