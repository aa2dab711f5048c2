#include "app/wiring.h"

#include "core/do_not_destory.h"
#include "core/facade.h"
#include "core/injector.h"
#include "core/runtime_scheduler.h"
#include "engine/asset_library.h"
#include "engine/physics/physics.h"
#include "engine/render/render_types.h"

namespace adit::app {
namespace {

void RegisterEngineTypes(engine::TypeRegistry& types) {
    types.Register<engine::Object>("Engine.Object");
    types.Register<engine::SceneObject>("Engine.SceneObject");
    types.Register<engine::Component>("Engine.Component");
    types.Register<engine::Transform>("Engine.Transform");
    types.Register<engine::TextAsset>("Engine.TextAsset");
    engine::RegisterRenderTypes(types);
    engine::RegisterPhysicsTypes(types);
}

void RegisterHostTypes(engine::TypeRegistry& types) {
    types.Register<core::DoNotDestory>("DoNotDestory");
    types.Register<core::Injector>("Injector");
    types.Register<core::Main>("ScriptHost.Main");
}

void RegisterSchedulers() {
    core::RuntimeScheduler::OnSchedulerRegister();
}

}  // namespace

void Wire() {
    RegisterEngineTypes(engine::TypeRegistry::Instance());
    RegisterHostTypes(engine::TypeRegistry::Instance());
    RegisterSchedulers();
}

}  // namespace adit::app
