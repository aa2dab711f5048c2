#pragma once

#include <vector>

#include "engine/routine.h"

namespace adit::core {

/// A wait that whoever does the work ends by hand.
struct WaitDirect : engine::Waitable {
    bool Failed = false;
    bool Finished = false;

    bool KeepWaiting() const override { return !Finished; }
};

template <class T>
struct WaitObjectDirect : WaitDirect {
    T Object{};
};

template <class T>
struct WaitObjectSetDirect : WaitDirect {
    std::vector<T> Objects;
};

}  // namespace adit::core
