#include "api/exports.h"
#include "api/patterns.h"
#include "core/app_const.h"
#include "core/base.h"
#include "core/injector.h"
#include "core/runtime_scheduler.h"

namespace adit::api {
namespace {

using core::AppConst;
using core::Injector;
using core::RuntimeScheduler;

template <class Holder>
void ExportInjection(std::string_view name) {
    lua::Scope::Unpublished<Holder>(name).template Method<&Holder::Get>("Get");
}

void ExportInjector() {
    ExportInjection<core::InjectionSceneObject>("InjectionSceneObject");
    ExportInjection<core::InjectionNumber>("InjectionNumber");
    ExportInjection<core::InjectionString>("InjectionString");
    ExportInjection<core::InjectionCurve>("InjectionCurve");

    lua::Scope()
        .Class<Injector, engine::Component>("Injector")
        .Method<&Injector::GetSceneObject>("GetSceneObject")
        .Method<&Injector::GetComponent>("GetComponent")
        .Method("GetComponent",
                [](Injector& self, const engine::TypeInfo& type) { return self.Owner().GetComponent(type); })
        .Method<&Injector::GetNumber>("GetNumber")
        .Method<&Injector::GetString>("GetString")
        .Method<&Injector::GetCurve>("GetCurve")
        .Field<&Injector::m_InjectionSceneObject>("m_InjectionSceneObject")
        .Field<&Injector::m_InjectionsNumber>("m_InjectionsNumber")
        .Field<&Injector::m_InjectionsString>("m_InjectionsString")
        .Field<&Injector::m_InjectionsCurve>("m_InjectionsCurve");
}

void ExportAppConst() {
    lua::Scope("ScriptHost")
        .Class<AppConst>("AppConst")
        .Constant("DebugMode", AppConst::DebugMode)
        .Constant("ExampleMode", AppConst::ExampleMode)
        .Constant("UpdateMode", AppConst::UpdateMode)
        .Constant("LuaByteMode", AppConst::LuaByteMode)
        .Constant("TimerInterval", AppConst::TimerInterval)
        .Constant("GameFrameRate", AppConst::GameFrameRate)
        .Constant("AppName", AppConst::AppName)
        .Constant("LuaTempDir", AppConst::LuaTempDir)
        .Constant("ExtName", AppConst::ExtName)
        .Constant("AppPrefix", AppConst::AppPrefix)
        .StaticProperty<&AppConst::WebUrl>("WebUrl")
        .StaticProperty<&AppConst::FrameworkRoot>("FrameworkRoot")
        .StaticField<&AppConst::LuaBundleMode>("LuaBundleMode")
        .StaticField<&AppConst::UserId>("UserId")
        .StaticField<&AppConst::SocketPort>("SocketPort")
        .StaticField<&AppConst::SocketAddress>("SocketAddress");
}

void ExportRuntimeScheduler() {
    SchedulerClass<RuntimeScheduler>("RuntimeScheduler")
        .ReadOnlyField<&RuntimeScheduler::BuiltInCacheDirectory>("BuiltInCacheDirectory")
        .ReadOnlyField<&RuntimeScheduler::PersistentCacheDirectory>("PersistentCacheDirectory")
        .ReadOnlyField<&RuntimeScheduler::TemporaryDirectory>("TemporaryDirectory")
        .Field<&RuntimeScheduler::GameServerUrl>("GameServerUrl")
        .Field<&RuntimeScheduler::UpdatePlatformRelativeUrl>("UpdatePlatformRelativeUrl")
        .Property(
            "UpdateServerUrl", [](RuntimeScheduler& self) { return self.UpdateServerUrl(); },
            [](RuntimeScheduler&, std::string_view /*ignored*/) {});
}

}  // namespace

void ExportCore() {
    lua::Scope().Class<core::Base, engine::Component>("Base");
    ExportInjector();
    ExportAppConst();
    ExportRuntimeScheduler();
}

}  // namespace adit::api
