/*
 * Publishes the UI widgets and camera helpers to Lua, and adds text setting by key to the engine's
 * text class. ExportWidgets binds the components one after another, mostly in the global scope.
 * The two draggable ones share a template that binds their drag handlers and returns the open
 * export, to which each then adds its own members.
 */
#include "api/exports.h"
#include "engine/render/camera.h"
#include "engine/scene_object.h"
#include "game/render/camera_helpers.h"
#include "game/widgets/drag_widgets.h"
#include "game/widgets/localization_text.h"
#include "game/widgets/material_map.h"
#include "game/widgets/raycast_widgets.h"
#include "game/widgets/screen_fit.h"
#include "lua/export.h"

namespace adit::api {
namespace {

using engine::Component;
using namespace game;

// T must have OnBeginDrag, OnDrag and OnEndDrag, or the template does not compile. It returns the
// export so that the caller can go on chaining.
template <class T>
lua::ClassExport<T> DraggedClass(std::string_view name) {
    // The word "template" before each Method is required, because the chain's type depends on T.
    return lua::Scope()
        .Class<T, Component>(name)
        .template Method<&T::OnBeginDrag>("OnBeginDrag")
        .template Method<&T::OnDrag>("OnDrag")
        .template Method<&T::OnEndDrag>("OnEndDrag");
}

// The form of SetText that takes a table of arguments to be formatted into the text.
void SetTextWith(engine::Text& text, const std::string& key, const lua::ScriptTable& args) {
    // Without a table no arguments are passed on. Otherwise the table is read as an array and its
    // entries are converted to format values first.
    UIExtension::SetText(text, key, args ? FormatArguments(lua::ToFormatValues(args.ToArray())) : std::nullopt);
}

}  // namespace

void ExportWidgets() {
    const lua::Scope scope;
    scope.Class<ScreenSafeArea, Component>("ScreenSafeArea")
        .Static<&ScreenSafeArea::ShowBanner>("ShowBanner")
        .Method<&ScreenSafeArea::RefreshSafeArea>("RefreshSafeArea")
        .Method<&ScreenSafeArea::ApplySafeArea>("ApplySafeArea")
        .Field<&ScreenSafeArea::m_EnableEdgeMin>("m_EnableEdgeMin")
        .Field<&ScreenSafeArea::m_EnableEdgeMax>("m_EnableEdgeMax");

    DraggedClass<UIDrag>("UIDrag")
        .Method<&UIDrag::OnDrop>("OnDrop")
        .Field<&UIDrag::m_Sr>("m_Sr")
        .Field<&UIDrag::m_ParentsObj>("m_ParentsObj")
        .Field<&UIDrag::m_isDrag>("m_isDrag");

    // The fields with the m_ prefix are separate from the handlers of similar name that the
    // template has already bound.
    DraggedClass<RoleManager>("RoleManager")
        .Method<&RoleManager::Play>("Play")
        .Field<&RoleManager::m_OnBeginDrag>("m_OnBeginDrag")
        .Field<&RoleManager::m_OnDrag>("m_OnDrag")
        .Field<&RoleManager::m_OnEndDrag>("m_OnEndDrag")
        .Field<&RoleManager::dragOnSurfaces>("dragOnSurfaces");

    scope.Class<CloseSelfLogic, Component>("CloseSelfLogic")
        .Method<&CloseSelfLogic::ClickObject>("ClickObject")
        .Field<&CloseSelfLogic::closeHandle>("closeHandle")
        .Field<&CloseSelfLogic::spicalObjs>("spicalObjs");

    scope.Class<GuideCanvasRaycastFilter, Component>("GuideCanvasRaycastFilter")
        .Method<&GuideCanvasRaycastFilter::IsRaycastLocationValid>("IsRaycastLocationValid")
        .Field<&GuideCanvasRaycastFilter::target>("target")
        .Field<&GuideCanvasRaycastFilter::camera>("camera");

    scope.Class<CameraDepthBuffer, Component>("CameraDepthBuffer")
        .Method<&CameraDepthBuffer::SetDepthTextureMode>("SetDepthTextureMode");

    // MaterialMap is the one class here that goes into a named scope.
    lua::Scope("NuboTool")
        .Class<MaterialMap, Component>("MaterialMap")
        .Method<&MaterialMap::SetMaterial>("SetMaterial")
        .Field<&MaterialMap::bg>("bg")
        .Field<&MaterialMap::Materials>("Materials")
        .Field<&MaterialMap::NameList>("NameList");

    // Both forms share one name, so scripts may write text:SetText("key") or text:SetText("key",
    // {5}).
    lua::Scope::Extend<engine::Text>()
        .Method("SetText", [](engine::Text& text, const std::string& key) { UIExtension::SetText(text, key); })
        .Method<&SetTextWith>("SetText");
}

}  // namespace adit::api
