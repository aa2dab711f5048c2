#include "core/build_switches.h"

#include "engine/application.h"

namespace adit::core {
namespace {

bool IsDevelopmentBuild() {
    return engine::Application::Instance().IsDevelopmentBuild();
}

}  // namespace

BuildSwitches& BuildSwitches::Instance() {
    return base::Static<BuildSwitches>();
}

bool BuildSwitches::LuaBundle() const {
    return !IsDevelopmentBuild() || (m_LuaBundle && m_AssetBundle);
}

bool BuildSwitches::Hotfix() const {
    return !IsDevelopmentBuild() || (m_Hotfix && m_AssetBundle);
}

bool BuildSwitches::LockConfigVariant() const {
    return IsDevelopmentBuild() && m_LockConfigVariant;
}

}  // namespace adit::core
