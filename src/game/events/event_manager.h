/*
 * Keeps one base::Event for each name, which listeners join and leave and TriggerEvent() raises.
 * The first listener creates the entry, and it stays when the last one leaves.
 */
#pragma once

#include "base/event.h"
#include "base/text.h"
#include "core/singleton.h"

namespace adit::game {

/// Listeners without arguments, by the name of their event.
class EventManager : public core::Singleton<EventManager> {
public:
    void StartListening(const std::string& eventName, base::Action listener) {
        eventDictionary[eventName].Add(std::move(listener));
    }

    void StopListening(std::string_view eventName, const base::Action& listener) {
        // Searching instead of indexing keeps a name that nobody has listened to from gaining an
        // entry.
        if (const auto found = eventDictionary.find(eventName); found != eventDictionary.end())
            found->second.Remove(listener);
    }

    void TriggerEvent(std::string_view eventName) const {
        if (const auto found = eventDictionary.find(eventName); found != eventDictionary.end()) found->second.Raise();
    }

private:
    base::TextMap<base::Event<>> eventDictionary;
};

}  // namespace adit::game
