#pragma once

#include "core/scheduler.h"
#include "core/singleton.h"
#include "lua/export.h"

// The shapes that several export tables share.
namespace adit::api {

/// Exports a plain singleton in the global scope, with its base, which has `Instance`. Constructing it raises the
/// base's error.
template <class T>
lua::ClassExport<T> SingletonClass(std::string_view name) {
    using Base = core::Singleton<T>;
    lua::Scope().Class<Base>(fmt::format("Singleton<{}>", name)).template StaticProperty<&Base::Instance>("Instance");
    return lua::Scope().Class<T, Base>(name).template Constructor<>();
}

/// Exports a scheduler in the scope "Scheduler", with its base, which has `Instance` and the four launch operations.
template <class T>
lua::ClassExport<T> SchedulerClass(std::string_view name) {
    using Base = core::Scheduler<T>;
    const lua::Scope scope("Scheduler");
    scope.Class<Base, engine::Component>(fmt::format("Scheduler<{}>", name))
        .template StaticProperty<&Base::Find>("Instance")
        .template Method<&Base::LaunchBegin>("LaunchBegin")
        .template Method<&Base::LaunchEnd>("LaunchEnd")
        .Method("Launching", [](Base& self) { return self.StartRoutine(self.Launching()); })
        .Method("Recovery", [](Base& self) { return self.StartRoutine(self.Recovery()); });
    return scope.Class<T, Base>(name);
}

}  // namespace adit::api
