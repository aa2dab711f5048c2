#pragma once

#include "engine/scene_object.h"

namespace adit::core {

/// From its first tick on, its object stays across scene changes.
class DoNotDestory : public engine::Component {
private:
    void OnStart() override { Owner().KeepAcrossScenes(); }
};

}  // namespace adit::core
