#include "base/statics.h"

#include "base/error.h"

namespace adit::base {
namespace {

std::atomic<StaticStore*> g_Store;

}  // namespace

StaticStore::StaticStore() {
    StaticStore* none = nullptr;
    if (!g_Store.compare_exchange_strong(none, this)) throw Error("another application is running in this process");
}

StaticStore::~StaticStore() {
    // A destructor may ask for a value that is already gone. That makes a new one, which this loop then meets too.
    for (;;) {
        std::unique_lock lock(m_Lock);
        if (m_Filled.empty()) break;
        Slot* slot = m_Filled.back();
        m_Filled.pop_back();
        lock.unlock();
        slot->destroy(slot->value.load());
        slot->value = nullptr;
    }
    g_Store = nullptr;
}

void* StaticStore::Fill(Slot& slot, void* (*create)(), void (*destroy)(void*)) {
    StaticStore* store = g_Store;
    if (!store) throw Error("no application is running");

    const std::lock_guard lock(store->m_Lock);
    if (void* value = slot.value.load()) return value;
    if (slot.creating) throw Error("a process-wide value needs itself in order to be made");

    slot.creating = true;
    try {
        slot.value = create();
    } catch (...) {
        slot.creating = false;
        throw;
    }
    slot.creating = false;
    slot.destroy = destroy;
    store->m_Filled.push_back(&slot);
    return slot.value;
}

}  // namespace adit::base
