#pragma once

#include "base/error.h"
#include "base/statics.h"

namespace adit::core {

/// The base of a plain class that exists once, made when Instance() is first read. Constructing it any other way
/// throws.
template <class T>
class Singleton {
public:
    static T& Instance() { return base::Static<T>(); }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() {
        if (base::StaticStore::kSlotOf<T>.creating) return;
        Instance();
        throw base::Error(
            "You have tried to create a new singleton class where you should have instanced it. "
            "Replace your \"new class()\" with \"class.Instance\"");
    }
    ~Singleton() = default;
};

class DataManager : public Singleton<DataManager> {};

}  // namespace adit::core
