/*
 * Enters the UI classes in the caller's type registry, each under a fixed text name, and then
 * hands the asset importers a function that turns the bytes of an atlas description into a
 * SpriteAtlas. The types go into the registry that is passed in, but the importer goes into the
 * single shared AssetImporters, whichever registry the call was given.
 */
#include "engine/ui/ui_types.h"

#include "engine/asset_library.h"
#include "engine/object_builder.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_list.h"

namespace adit::engine {

void RegisterUITypes(TypeRegistry& types) {
    // Each name is a literal of its own, so renaming a class in C++ leaves its registered name as
    // it was. The prefix is not uniform: UIRect, Sprite and SpriteAtlas stand directly under
    // "Engine.", the rest under "Engine.UI.".
    types.Register<UIRect>("Engine.UIRect");
    types.Register<Sprite>("Engine.Sprite");
    types.Register<SpriteAtlas>("Engine.SpriteAtlas");
    types.Register<Canvas>("Engine.UI.Canvas");
    types.Register<CanvasScaler>("Engine.UI.CanvasScaler");
    types.Register<CanvasGroup>("Engine.UI.CanvasGroup");
    types.Register<Clip>("Engine.UI.Clip");
    types.Register<Graphic>("Engine.UI.Graphic");
    types.Register<Image>("Engine.UI.Image");
    types.Register<TextureImage>("Engine.UI.TextureImage");
    types.Register<Text>("Engine.UI.Text");
    types.Register<Control>("Engine.UI.Control");
    types.Register<Button>("Engine.UI.Button");
    types.Register<Toggle>("Engine.UI.Toggle");
    types.Register<Slider>("Engine.UI.Slider");
    types.Register<InputField>("Engine.UI.InputField");
    types.Register<ScrollList>("Engine.UI.ScrollList");
    types.Register<LayoutItem>("Engine.UI.LayoutItem");
    types.Register<ContentFitter>("Engine.UI.ContentFitter");
    types.Register<LayoutGroup>("Engine.UI.LayoutGroup");
    types.Register<LinearLayout>("Engine.UI.LinearLayout");
    types.Register<HorizontalLayout>("Engine.UI.HorizontalLayout");
    types.Register<VerticalLayout>("Engine.UI.VerticalLayout");
    types.Register<GridLayout>("Engine.UI.GridLayout");
    types.Register<EventSystem>("Engine.UI.EventSystem");
    types.Register<PointerEvents>("Engine.UI.PointerEvents");
    types.Register<PhysicsRaycaster>("Engine.UI.PhysicsRaycaster");

    // The function captures nothing, not even the registry, so it can still run after this call
    // has returned.
    AssetImporters::Instance().Register(".atlas.json", [](const AssetImporters::Source& source) {
        // A new builder for each import, bound to the library that the source came with, so no
        // builder state passes from one atlas to the next.
        ObjectBuilder builder(source.library);
        return SpriteAtlas::Read(base::JsonValue::Parse(source.bytes, source.name), builder);
    });
}

}  // namespace adit::engine
