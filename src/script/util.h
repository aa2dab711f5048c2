#pragma once

#include "engine/scene_object.h"
#include "lua/script_value.h"

namespace adit::script {

/// Small helpers, most of them for the scripts.
struct Util {
    /// The way from the host into the scripts: calls `module`.`function` and gives its results. While no VM runs it
    /// does nothing; a function that the VM lacks is an error.
    template <class... Args>
    static lua::ScriptValues CallMethod(std::string_view module, std::string_view function, Args&&... args) {
        const std::array<lua::ScriptValue, sizeof...(Args)> values{lua::ScriptValue(std::forward<Args>(args))...};
        return CallMethodWith(module, function, values);
    }
    static lua::ScriptValues CallMethodWith(std::string_view module, std::string_view function,
                                            std::span<const lua::ScriptValue> args);

    /// A number is rounded, halves to even; a text is parsed; nil is 0. What does not fit is an error.
    static int32_t Int(const lua::ScriptValue& value) {
        // A number that fits, as scripts mostly give, is rounded here, in the line of the call.
        if (value.GetKind() == lua::ScriptValue::Kind::Number) [[likely]] {
            const double rounded = RoundedHalvesToEven(value.AsNumber());
            if (rounded >= -0x1p31 && rounded < 0x1p31) [[likely]]
                return static_cast<int32_t>(rounded);
        }
        return IntOtherwise(value);
    }
    static int64_t Long(const lua::ScriptValue& value);

    /// Rounded to two decimals, halves to even.
    static float Float(const lua::ScriptValue& value);

    /// What follows the last "_".
    static std::string Uid(std::string_view text) { return std::string(base::AfterLast(text, '_')); }

    /// Milliseconds since 1970, in UTC.
    static int64_t GetTime();

    static std::string md5(std::string_view text);
    static std::string md5file(const std::string& path);

    static engine::Handle<engine::SceneObject> Child(engine::Transform& parent, std::string_view path);

    /// Below the parent of `sibling`.
    static engine::Handle<engine::SceneObject> Peer(engine::Transform& sibling, std::string_view path);

    // Last child first. An empty handle is ignored.
    static void ClearChild(const engine::Handle<engine::Transform>& parent);
    static void ClearChildNow(const engine::Handle<engine::Transform>& parent);
    static void HideChild(const engine::Handle<engine::Transform>& parent);

    static void SetUILayer(engine::SceneObject& object);

    /// The centre of its renderer's bounds or, with none, the sum of the centres of those below it; y is negated.
    static engine::Vector3 GetobjCenter(engine::SceneObject& object);

    /// The component's full type name is `assembly`.`className`.
    static engine::Handle<engine::Component> AddComponent(engine::SceneObject& object, std::string_view assembly,
                                                          std::string_view className);

    /// From the built-in resources.
    static engine::Handle<engine::SceneObject> LoadTemplate(std::string_view path);

    static void ClearMemory();

    // Both end in "/".
    static std::string DataPath();
    static std::string AppContentPath();

    /// In the editor: -1 without the streaming-assets folder, -2 without the generated binding sources. Otherwise 0.
    static int CheckRuntimeFile();

    /// A new T in place of every T that the object has.
    template <class T>
    static engine::Handle<T> Add(const engine::Handle<engine::SceneObject>& object) {
        if (!object) return nullptr;
        for (const engine::Handle<T>& old : object->GetComponents<T>()) engine::Destroy(old);
        return object->AddComponent<T>();
    }

    template <class T>
    static engine::Handle<T> Add(const engine::Handle<engine::Transform>& transform) {
        return transform ? Add<T>(engine::Handle(transform->Owner())) : nullptr;
    }

    /// The T on the descendant at the path.
    template <class T>
    static engine::Handle<T> Get(const engine::Handle<engine::SceneObject>& object, std::string_view path) {
        const engine::Handle<engine::SceneObject> child = object ? Child(object->GetTransform(), path) : nullptr;
        return child ? child->GetComponent<T>() : nullptr;
    }

    template <class T>
    static engine::Handle<T> Get(const engine::Handle<engine::Component>& component, std::string_view path) {
        return component ? Get<T>(engine::Handle(component->Owner()), path) : nullptr;
    }

private:
    /// std::nearbyint() in the rounding that the host keeps, to nearest with halves to even, without a call on a
    /// processor whose baseline has no instruction for it: adding 2^52 to a smaller double rounds its fraction away,
    /// and one of at least 2^52 has none. A zero may lose its sign.
    static double RoundedHalvesToEven(double number) {
        constexpr double kWhole = 0x1p52;
        if (!(number > -kWhole && number < kWhole)) return number;
        return number < 0 ? (number - kWhole) + kWhole : (number + kWhole) - kWhole;
    }

    static int32_t IntOtherwise(const lua::ScriptValue& value);
};

}  // namespace adit::script
