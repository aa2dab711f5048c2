#pragma once

#include <unordered_map>

#include "core/singleton.h"
#include "lua/script_value.h"

namespace adit::script {

/// The event bus to the scripts' listeners. The host's event ids and the servers' message ids share one table; the
/// scripts have another, by text, for themselves.
///
/// A send walks the list in place, so it sees what its listeners add and remove. A listener's error ends the send and
/// goes to the sender.
class LuaEventManager : public core::Singleton<LuaEventManager> {
public:
    /// A function that already listens to the id is not added again.
    void AddEventListener(int32_t id, const lua::ScriptFunction& listener);
    void RemoveEventListener(int32_t id, const lua::ScriptFunction& listener);
    void SendEvent(int32_t id, const lua::ScriptValue& payload = {});

    /// Each listener gets the whole body as one string.
    void SendEventServerMessage(int32_t messageId, base::BytesView body);

    void AddStrEventListener(const std::string& id, const lua::ScriptFunction& listener);
    void RemoveStrEventListener(const std::string& id, const lua::ScriptFunction& listener);
    void SendStrEvent(const std::string& id, const lua::ScriptValue& payload = {});

    void Clear();

private:
    template <class Id>
    using Table = std::unordered_map<Id, std::shared_ptr<std::vector<lua::ScriptFunction>>>;

    Table<int32_t> m_RegistedEvent;
    Table<std::string> m_RegistedStrEvent;
};

}  // namespace adit::script
