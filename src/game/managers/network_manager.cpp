/*
 * Collects socket events under a lock and forwards them to the facade once a frame, in the order
 * in which they were queued.
 */
#include "game/managers/network_manager.h"

#include "base/log.h"

namespace adit {

game::NetworkManager& core::Base::NetManager() {
    return *facade().GetManager<game::NetworkManager>(game::NetworkManager::kName);
}

}  // namespace adit

namespace adit::game {

void NetworkManager::AddEvent(int id, base::Bytes buffer) {
    const std::lock_guard lock(m_Lock);
    m_Events.push_back({id, std::move(buffer)});
}

void NetworkManager::OnFrame() {
    std::vector<Event> events;
    {
        const std::lock_guard lock(m_Lock);
        // Taking the whole list at once keeps the lock short, and lets a handler call AddEvent
        // without a deadlock; its event waits for the next frame.
        events.swap(m_Events);
    }
    for (Event& event : events) Invoke([&] { facade().SendMessageCommand("DispatchMessage", std::move(event)); });
}

void NetworkManager::OnDestroy() {
    base::Log::Info("~NetworkManager was destroy");
}

}  // namespace adit::game
