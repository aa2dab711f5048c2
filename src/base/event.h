#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "base/callback.h"

namespace adit::base {

/// Keeps a listener on an event for as long as it lives. Either may go first.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : m_Cancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : m_Cancel(std::exchange(other.m_Cancel, nullptr)) {}
    Subscription& operator=(Subscription other) noexcept {
        std::swap(m_Cancel, other.m_Cancel);
        return *this;
    }
    ~Subscription() { Cancel(); }

    void Cancel() {
        if (m_Cancel) std::exchange(m_Cancel, nullptr)();
    }

private:
    std::function<void()> m_Cancel;
};

namespace detail {
void LogListenerFailure(const std::exception& failure);
}

/// A list of listeners, called in the order in which they were added. For one thread.
///
/// A listener may change the list, or destroy the event. One added during a raise waits for the next; one removed
/// during a raise is not called. Raising allocates nothing.
template <class... Args>
class Event {
public:
    using Listener = Callback<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { RemoveAll(); }

    /// An empty listener is ignored. One added twice is called twice.
    void Add(Listener listener) {
        if (listener) Append(std::move(listener));
    }

    Subscription Subscribe(Listener listener) {
        if (!listener) return {};
        return Subscription([this, weak = std::weak_ptr(Append(std::move(listener)))] {
            // The event marks every entry as removed when it goes, so an entry that is not proves that it lives.
            const auto entry = weak.lock();
            if (entry && !entry->removed) Erase(entry);
        });
    }

    /// Removes the first listener that is equal to this one.
    void Remove(const Listener& listener) {
        if (const auto entry = Find(listener)) Erase(entry);
    }

    void RemoveAll() {
        if (const auto entries = std::exchange(m_Entries, nullptr))
            for (const auto& entry : *entries) entry->removed = true;
    }

    bool Contains(const Listener& listener) const { return Find(listener) != nullptr; }
    size_t Count() const { return m_Entries ? m_Entries->size() : 0; }

    /// A listener's failure ends the raise and goes to the caller.
    void Raise(Args... args) const {
        if (const auto entries = m_Entries)
            for (const auto& entry : *entries)
                if (!entry->removed) entry->listener(args...);
    }

    /// A listener's failure is logged, and the others are still called.
    void RaiseGuarded(Args... args) const {
        const auto entries = m_Entries;
        if (!entries) return;
        for (const auto& entry : *entries) {
            try {
                if (!entry->removed) entry->listener(args...);
            } catch (const std::exception& failure) {
                detail::LogListenerFailure(failure);
            }
        }
    }

private:
    struct Entry {
        Listener listener;
        bool removed = false;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;

    // A raise holds on to the list that it walks, so a list that is shared is copied before it is changed.
    Entries& Writable() {
        if (!m_Entries || m_Entries.use_count() > 1)
            m_Entries = m_Entries ? std::make_shared<Entries>(*m_Entries) : std::make_shared<Entries>();
        return *m_Entries;
    }

    std::shared_ptr<Entry> Append(Listener listener) {
        return Writable().emplace_back(std::make_shared<Entry>(Entry{std::move(listener)}));
    }

    void Erase(const std::shared_ptr<Entry>& entry) {
        entry->removed = true;
        std::erase(Writable(), entry);
    }

    std::shared_ptr<Entry> Find(const Listener& listener) const {
        if (m_Entries)
            for (const auto& entry : *m_Entries)
                if (entry->listener == listener) return entry;
        return nullptr;
    }

    std::shared_ptr<Entries> m_Entries;
};

}  // namespace adit::base
