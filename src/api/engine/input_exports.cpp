#include "api/exports.h"
#include "engine/render/input.h"
#include "lua/export.h"

namespace adit::api {

using namespace engine;

void ExportInput() {
    const lua::Scope scope("Engine");
    scope.Enum<Key>("Key");
    scope.Enum<MouseButton>("MouseButton");
    scope.Enum<TouchPhase>("TouchPhase");

    scope.Class<Touch>("Touch")
        .ReadOnlyField<&Touch::fingerId>("fingerId")
        .ReadOnlyField<&Touch::phase>("phase")
        .ReadOnlyField<&Touch::position>("position")
        .ReadOnlyField<&Touch::delta>("delta");

    scope.Class<Input>("Input")
        .StaticProperty("mousePosition", [] { return Input::Instance().MousePosition(); })
        .StaticProperty("mouseDelta", [] { return Input::Instance().MouseDelta(); })
        .StaticProperty("wheelDelta", [] { return Input::Instance().WheelDelta(); })
        .StaticProperty("touchCount", [] { return Input::Instance().Touches().size(); })
        .StaticProperty("touches", [] { return Input::Instance().Touches(); })
        .StaticProperty("typedText",
                        [] {
                            std::string text;
                            for (const Keystroke& stroke : Input::Instance().Keystrokes()) text += stroke.text;
                            return text;
                        })
        .Static("IsButtonHeld", [](MouseButton button) { return Input::Instance().IsHeld(button); })
        .Static("ButtonWentDown", [](MouseButton button) { return Input::Instance().WentDown(button); })
        .Static("ButtonWentUp", [](MouseButton button) { return Input::Instance().WentUp(button); })
        .Static("IsKeyHeld", [](Key key) { return Input::Instance().IsHeld(key); })
        .Static("KeyWentDown", [](Key key) { return Input::Instance().WentDown(key); })
        .Static("KeyWentUp", [](Key key) { return Input::Instance().WentUp(key); });
}

}  // namespace adit::api
