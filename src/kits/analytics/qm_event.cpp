#include "kits/analytics/qm_event.h"

#include "base/error.h"
#include "kits/analytics/bi_sdk.h"

namespace adit::kits {

std::string QMEvent::ToJson() const {
    ValueMap members;
    for (const Field& field : m_Fields)
        if (!field.value.IsMissing())
            members.Set(field.key.empty() ? base::ToLower(field.name) : std::string(field.key), field.value);
    if (!m_Params.IsEmpty()) members.Set("params", m_Params);
    return kits::ToJson(std::move(members));
}

void QMEvent::TrackEvent(const ChannelSwitch& channels) const {
    BISdk::TrackEvent(this, channels);
}

size_t QMEventBuilder::Declare(std::string_view name, std::string_view key, bool (*accepts)(const Value&),
                               Value initial) {
    m_Event->m_Fields.push_back({name, key, accepts, std::move(initial)});
    return m_Event->m_Fields.size() - 1;
}

void QMEventBuilder::AssignByName(std::string_view name, Value value) {
    for (QMEvent::Field& field : m_Event->m_Fields) {
        if (field.name != name) continue;
        if (!field.accepts(value)) throw base::Error("{}: the value does not fit {}", m_Event->GetEventClass(), name);
        field.value = std::move(value);
        return;
    }
    throw base::Error("{} has no field {}", m_Event->GetEventClass(), name);
}

}  // namespace adit::kits
