/*
 * Keeps the scripts' listeners by id and passes payloads to them in the order they were added. The
 * number and text tables share the templates Add, Remove and Send; a list appears with its first
 * listener and leaves the table with its last.
 */
#include "script/lua_event_manager.h"

#include <algorithm>

namespace adit::script {
namespace {

using Listeners = std::vector<lua::ScriptFunction>;

template <class Table, class Id>
void Add(Table& table, const Id& id, const lua::ScriptFunction& listener) {
    // Checked before table[id], which would otherwise leave an empty entry behind.
    if (!listener) throw base::Error("the listener is missing");
    std::shared_ptr<Listeners>& listeners = table[id];
    if (!listeners) listeners = std::make_shared<Listeners>();
    // As a listener is held once per id, one removal undoes any number of adds.
    if (std::find(listeners->begin(), listeners->end(), listener) == listeners->end()) listeners->push_back(listener);
}

template <class Table, class Id>
void Remove(Table& table, const Id& id, const lua::ScriptFunction& listener) {
    const auto found = table.find(id);
    if (found == table.end()) return;
    std::erase(*found->second, listener);
    if (found->second->empty()) table.erase(found);
}

template <class Table, class Id>
void Send(const Table& table, const Id& id, const lua::ScriptValue& payload) {
    const auto found = table.find(id);
    if (found == table.end()) return;

    // A listener may take the list out of the table.
    const std::shared_ptr<Listeners> listeners = found->second;
    // The size is read again on each turn, so a listener added to this list is called in the same
    // send. Once the list has left the table, new listeners go into a fresh list that this send
    // does not reach.
    for (size_t i = 0; i < listeners->size(); ++i)
        if (const lua::ScriptFunction& listener = (*listeners)[i]) listener.Call(payload);
}

}  // namespace

void LuaEventManager::AddEventListener(int32_t id, const lua::ScriptFunction& listener) {
    Add(m_RegistedEvent, id, listener);
}

void LuaEventManager::RemoveEventListener(int32_t id, const lua::ScriptFunction& listener) {
    Remove(m_RegistedEvent, id, listener);
}

void LuaEventManager::SendEvent(int32_t id, const lua::ScriptValue& payload) {
    Send(m_RegistedEvent, id, payload);
}

void LuaEventManager::SendEventServerMessage(int32_t messageId, base::BytesView body) {
    // The ids share a table, so a message id equal to a host event id reaches that event's
    // listeners.
    Send(m_RegistedEvent, messageId, lua::ScriptValue::Borrow(body));
}

void LuaEventManager::AddStrEventListener(const std::string& id, const lua::ScriptFunction& listener) {
    Add(m_RegistedStrEvent, id, listener);
}

void LuaEventManager::RemoveStrEventListener(const std::string& id, const lua::ScriptFunction& listener) {
    Remove(m_RegistedStrEvent, id, listener);
}

void LuaEventManager::SendStrEvent(const std::string& id, const lua::ScriptValue& payload) {
    Send(m_RegistedStrEvent, id, payload);
}

void LuaEventManager::Clear() {
    // A send under way holds its own list and carries on after this.
    m_RegistedEvent.clear();
    m_RegistedStrEvent.clear();
}

}  // namespace adit::script
