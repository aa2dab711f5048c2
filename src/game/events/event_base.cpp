#include "game/events/event_base.h"

#include "base/lookup.h"

namespace adit::game {

void EventBase::AddEvent(HandlerEvent handler) {
    if (handler && !base::Contains(m_HandlerStore, handler)) m_HandlerStore.push_back(std::move(handler));
}

void EventBase::DelEvent(const HandlerEvent& handler) {
    std::erase(m_HandlerStore, handler);
}

void EventBase::Execute(const std::any& param) const {
    // By index, because a handler may change the list.
    for (size_t index = 0; index < m_HandlerStore.size(); ++index) m_HandlerStore[index](param);
}

}  // namespace adit::game
