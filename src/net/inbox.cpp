/*
 * Packs the bodies of a queue end to end and finds each by its offset, which stays right when the
 * string grows and moves.
 */
#include "net/inbox.h"

namespace adit::net {

void Inbox::Push(uint16_t id, std::optional<ConnectionId> connection, base::BytesView body) {
    const std::lock_guard lock(m_Lock);
    const size_t offset = m_Filling.bodies.size();
    m_Filling.bodies += body;
    m_Filling.entries.push_back({id, connection, offset, body.size()});
}

NetMsg Inbox::Next() {
    const Entry& entry = m_Draining.entries[m_Next++];
    return {entry.id, entry.connection, {m_Draining.bodies.data() + entry.offset, entry.size}};
}

void Inbox::Swap() {
    m_Draining.entries.clear();
    m_Draining.bodies.clear();
    m_Next = 0;
    // Pushing threads touch only m_Filling, so the clearing above needs no lock.
    const std::lock_guard lock(m_Lock);
    std::swap(m_Filling, m_Draining);
}

}  // namespace adit::net
