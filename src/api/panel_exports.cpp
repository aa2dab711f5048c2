/*
 * Publishes the panel and element behaviours, the UI manager and a sprite setter for images to
 * Lua. ExportPanels opens the "ScriptHost" scope and hands it to ExportBehaviours, so the
 * behaviours and UIManager end up side by side there. UIManager is bound through static functions
 * only, so scripts call it without an instance. SetSprite is added to the engine's image class and
 * gets its sprites from UIScheduler.
 */
#include "api/exports.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "lua/export.h"
#include "ui/ui_manager.h"
#include "ui/ui_property_data.h"
#include "ui/ui_scheduler.h"

namespace adit::api {
namespace {

using lua::ScriptFunction;
using namespace ui;

// Asks UIScheduler for the named sprite and puts it on the image. On either refusal it logs,
// returns false and leaves the image showing what it showed before.
bool SetSprite(engine::Image& image, const std::optional<std::string>& spriteName) {
    // Nil and "" are refused alike. Past this point the optional holds a value, which the
    // dereferences below rely on.
    if (!spriteName || spriteName->empty()) {
        base::Log::Error("spriteName is null !!!");
        return false;
    }
    const engine::Handle<engine::Sprite> sprite = UIScheduler::Instance().RequestSprite(*spriteName);
    // An empty handle means that no sprite came back for the name. The log carries the name, so a
    // misspelt one can be found.
    if (!sprite) {
        base::Log::Error("{} is null !!!", *spriteName);
        return false;
    }
    image.SetSprite(sprite);
    return true;
}

// Exports the base behaviour first and then the two that derive from it, so scripts can call the
// timer and update methods on panels and elements too.
void ExportBehaviours(const lua::Scope& scope) {
    // TimedInvoke is exported twice under one name: with a function and seconds, or with a name as
    // a third argument. The spelling "ReigsterUpdate" is what scripts call, so it must stay in
    // step with them.
    scope.Class<LuaBehaviour, core::Base>("LuaBehaviour")
        .Method("TimedInvoke", [](LuaBehaviour& self, const ScriptFunction& function,
                                  float seconds) { self.TimedInvoke(function, seconds); })
        .Method("TimedInvoke", [](LuaBehaviour& self, const ScriptFunction& function, float seconds,
                                  const std::string& name) { self.TimedInvoke(function, seconds, name); })
        .Method<&LuaBehaviour::CancelTimedInvoke>("CancelTimedInvoke")
        .Method<&LuaBehaviour::ClearTimedInvokes>("ClearTimedInvokes")
        .Method<&LuaBehaviour::ReigsterUpdate>("ReigsterUpdate")
        .Method<&LuaBehaviour::RemoveUpdate>("RemoveUpdate")
        .Method<&LuaBehaviour::OnInit>("OnInit");

    scope.Class<PanelBehaviour, LuaBehaviour>("PanelBehaviour")
        .Method<&PanelBehaviour::IsPanelActiveSelf>("IsPanelActiveSelf")
        .Method<&PanelBehaviour::OnHidePanel>("OnHidePanel")
        .Method<&PanelBehaviour::OnShowPanel>("OnShowPanel");

    scope.Class<ElementBehaviour, LuaBehaviour>("ElementBehaviour")
        .Method<&ElementBehaviour::Attach>("Attach")
        .Method<&ElementBehaviour::IsElementActiveSelf>("IsElementActiveSelf")
        .Method<&ElementBehaviour::OnHideElement>("OnHideElement")
        .Method<&ElementBehaviour::OnShowElement>("OnShowElement")
        .Method<&ElementBehaviour::SetParent>("SetParent")
        .Method<&ElementBehaviour::OnReleaseElement>("OnReleaseElement");
}

}  // namespace

void ExportPanels() {
    const lua::Scope scope("ScriptHost");
    ExportBehaviours(scope);

    scope.Class<UIManager>("UIManager")
        .Static<&UIManager::OpenPanel>("OpenPanel")
        .Static<&UIManager::ClosePanel>("ClosePanel")
        .Static<&UIManager::TryGetPanelBehaviour>("TryGetPanelBehaviour")
        .Static<&UIManager::GetPanelState>("GetPanelState")
        .Static<&UIManager::CreateElement>("CreateElement")
        .Static<&UIManager::CreateTemplateWithParent>("CreateTemplateWithParent")
        .Static<&UIManager::AppendMainCameraRenderTexture>("AppendMainCameraRenderTexture")
        .Static<&UIManager::RemoveMainCameraRenderTexture>("RemoveMainCameraRenderTexture")
        .Static<&UIManager::Clear>("Clear");

    // This class goes into a scope of its own, not into "ScriptHost".
    lua::Scope("Vuvoro.UI")
        .Class<UIPropertyData, engine::Component>("UIPropertyData")
        .Field<&UIPropertyData::rootE>("rootE")
        .Field<&UIPropertyData::floor>("floor")
        .Field<&UIPropertyData::useStack>("useStack")
        .Method<&UIPropertyData::Get>("Get");

    // Extend adds to the image class instead of declaring a new one, so the method is called on
    // the image itself.
    lua::Scope::Extend<engine::Image>()
        .Method<&SetSprite>("SetSprite")
        .Note(
            "A sprite of an atlas, by a name Prefix_Name: image:SetSprite(\"Icon_Gold\") shows the sprite\n"
            "Icon_Gold of the atlas VQ_Icon_atlaspkg, a file VQ_Icon_atlaspkg.atlas.json in a bundle. Any other\n"
            "name, such as a picture's path, is refused: false, and the log says why.");
}

}  // namespace adit::api
