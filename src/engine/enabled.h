#pragma once

#include <set>

#include "base/statics.h"

namespace adit::engine {

/// The components of one kind that are enabled on active objects, oldest first. Each adds itself in OnEnable and
/// removes itself in OnDisable, so whoever walks them must run no hook and no script meanwhile.
template <class T>
class Enabled {
public:
    static const auto& All() { return Members(); }

    static void Add(T& component) { Members().insert(&component); }
    static void Remove(T& component) { Members().erase(&component); }

private:
    struct OlderFirst {
        bool operator()(const T* left, const T* right) const { return left->InstanceId() < right->InstanceId(); }
    };

    static std::set<T*, OlderFirst>& Members() { return base::Static<std::set<T*, OlderFirst>>(); }
};

}  // namespace adit::engine
