/*
 * Fills the engine's type registry, which pairs a C++ type with the text that files use to name
 * it. RegisterTypes() is the one way in: it hands the same registry first to the engine's group
 * and then to the host's. Larger families, such as physics, widgets and panels, are added by
 * functions of their own modules, while single types are listed here. Nothing is kept in this
 * code, as the registry is a singleton that holds the result.
 */
#include "app/app_main.h"
#include "app/wiring.h"
#include "core/do_not_destory.h"
#include "core/facade.h"
#include "core/injector.h"
#include "engine/animation/animation.h"
#include "engine/asset_bundle.h"
#include "engine/asset_library.h"
#include "engine/audio/audio_source.h"
#include "engine/navigation/navigation_agent.h"
#include "engine/physics/physics.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "game/audio/audio_tools.h"
#include "game/audio/ui_event_with_audio.h"
#include "game/developer/draw_debug_line.h"
#include "game/developer/play_back.h"
#include "game/managers/manager_types.h"
#include "game/movers/mover_types.h"
#include "game/pools/scene_object_pool_manager.h"
#include "game/render/camera_helpers.h"
#include "game/render/change_mat_color.h"
#include "game/render/mesh_overlay.h"
#include "game/render/offscreen_sp.h"
#include "game/render/scene_lighting.h"
#include "game/scenes/ca_scene_manager.h"
#include "game/widgets/widget_types.h"
#include "kits/kit_types.h"
#include "launch/launcher.h"
#include "platform/overlays/debug_manager.h"
#include "platform/overlays/fps_show.h"
#include "platform/platform_types.h"
#include "ui/panel_types.h"

// Apart from the rest of the wiring, so that a tool that reads documents takes in no more of the host than their types.
namespace adit::app {
namespace {

// The basic object types are registered one by one with the "Engine." prefix, and the families
// through the engine's own functions. A new audio, render, physics, UI, animation or navigation
// type therefore belongs in its family's function rather than in this list.
void RegisterEngineTypes(engine::TypeRegistry& types) {
    types.Register<engine::Object>("Engine.Object");
    types.Register<engine::SceneObject>("Engine.SceneObject");
    types.Register<engine::Component>("Engine.Component");
    types.Register<engine::Transform>("Engine.Transform");
    types.Register<engine::TextAsset>("Engine.TextAsset");
    engine::RegisterAudioTypes(types);
    types.Register<engine::AssetBundle>("Engine.AssetBundle");
    engine::RegisterRenderTypes(types);
    engine::RegisterPhysicsTypes(types);
    engine::RegisterUITypes(types);
    engine::RegisterAnimationTypes(types);
    engine::RegisterNavigationTypes(types);
}

// Called from RegisterHostTypes() only, to keep the camera, lighting and debug display types
// together. These names carry no prefix, so a new one must not clash with the other unprefixed
// names of the host.
void RegisterDrawingHelpers(engine::TypeRegistry& types) {
    types.Register<game::CameraDepthBuffer>("CameraDepthBuffer");
    types.Register<game::CanvasBillboard>("CanvasBillboard");
    types.Register<game::ChangeMatColor>("ChangeMatColor");
    types.Register<game::ControlCamera>("ControlCamera");
    types.Register<game::EditFreeLookCam>("EditFreeLookCam");
    types.Register<game::FixedRotation>("FixedRotation");
    types.Register<game::MapSetting>("MapSetting");
    types.Register<game::MeshOverlay>("MeshOverlay");
    types.Register<game::MonoLightSetting>("MonoLightSetting");
    types.Register<game::OffscreenSP>("OffscreenSP");
    types.Register<game::RenderDepthMap>("RenderDepthMap");
    types.Register<game::ScaleByDistanceBattleCamera>("ScaleByDistanceBattleCamera");
    types.Register<game::SceneLightMapInfo>("SceneLightMapInfo");
    types.Register<platform::DebugManager>("DebugManager");
    types.Register<platform::FPSShow>("FPSShow");
}

// The text is what a file has to match, so renaming a C++ class must leave its string alone, or
// the files that name it no longer find their type.
void RegisterHostTypes(engine::TypeRegistry& types) {
    types.Register<AppMain>("AppMain");
    types.Register<launch::Launcher>("Launcher");
    types.Register<core::DoNotDestory>("DoNotDestory");
    types.Register<game::AudioTools>("AudioTools");
    types.Register<game::AddAudioToAudioTools>("AddAudioToAudioTools");
    types.Register<game::UIEventWithAudio>("UIEventWithAudio");
    types.Register<game::CASceneManager>("CASceneManager");
    // The text need not follow the C++ namespace: game::SceneObjectPoolManager goes by
    // "CasualUtility.SceneObjectPoolManager", and core::Main below by "ScriptHost.Main".
    types.Register<game::SceneObjectPoolManager>("CasualUtility.SceneObjectPoolManager");
    game::RegisterManagerTypes(types);
    types.Register<core::Injector>("Injector");
    types.Register<core::Main>("ScriptHost.Main");
    types.Register<game::DrawDebugLine>("DrawDebugLine");
    types.Register<game::PlayBack>("PlayBack");
    game::RegisterMoverTypes(types);
    RegisterDrawingHelpers(types);
    game::RegisterWidgetTypes(types);
    ui::RegisterPanelTypes(types);
    kits::RegisterKitTypes(types);
    platform::RegisterPlatformTypes(types);
}

}  // namespace

void RegisterTypes() {
    RegisterEngineTypes(engine::TypeRegistry::Instance());
    RegisterHostTypes(engine::TypeRegistry::Instance());
}

}  // namespace adit::app
