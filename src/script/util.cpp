/*
 * Turns script values into host numbers, calls script functions by name, and works on scene
 * objects, files and paths. The number conversions share NumberOf and Parse, and throw a
 * base::Error for text that can't be read. Calls into the scripts look the manager up with
 * LuaManager::Find, so they do nothing when there is none, instead of making one.
 */
#include "script/util.h"

#include <cmath>

#include "base/digest.h"
#include "core/app_const.h"
#include "engine/application.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "script/lua_manager.h"

namespace adit::script {
namespace {

using engine::Handle;
using Kind = lua::ScriptValue::Kind;

template <class Number>
Number Parse(const std::string& text) {
    const std::optional<Number> number = base::ParseNumber<Number>(text);
    if (!number) throw base::Error("\"{}\" is not a number, or is out of range", text);
    return *number;
}

// A bool counts as 1 or 0. ToInteger handles text itself, so the text case here serves Float.
double NumberOf(const lua::ScriptValue& value) {
    switch (value.GetKind()) {
        case Kind::Nil: return 0;
        case Kind::Bool: return value.AsBool();
        case Kind::Text: return Parse<double>(value.AsText());
        default: return value.AsNumber();
    }
}

template <class Integer>
Integer ToInteger(const lua::ScriptValue& value) {
    // Text is parsed straight into the integer type. By way of a double, a 64-bit value above 2^53
    // could change: 9007199254740993 would come out as 9007199254740992.
    if (value.GetKind() == Kind::Text) return Parse<Integer>(value.AsText());
    constexpr double kLowest = static_cast<double>(std::numeric_limits<Integer>::min());
    const double rounded = std::nearbyint(NumberOf(value));
    // The upper bound is -kLowest, which a double holds exactly, while the largest int64_t has no
    // exact double. For int32_t, 2147483647.5 rounds to 2147483648 and is refused. NaN fails both
    // comparisons, so the negated test refuses it too.
    if (!(rounded >= kLowest && rounded < -kLowest)) throw base::Error("{} is out of range", rounded);
    return static_cast<Integer>(rounded);
}

template <class Visit>
void ForChildrenBackwards(const Handle<engine::Transform>& parent, const Visit& visit) {
    if (!parent) return;
    // A copy of the list, so a visit that destroys children doesn't disturb the loop. A child that
    // an earlier visit brought down is skipped by the IsAlive check.
    const std::vector<engine::Transform*> children = parent->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if ((*child)->IsAlive()) visit((*child)->Owner());
}

}  // namespace

lua::ScriptValues Util::CallMethodWith(std::string_view module, std::string_view function,
                                       std::span<const lua::ScriptValue> args) {
    const Handle<LuaManager> host = LuaManager::Find();
    return host ? host->CallFunction(fmt::format("{}.{}", module, function), args) : lua::ScriptValues();
}

int32_t Util::IntOtherwise(const lua::ScriptValue& value) {
    return ToInteger<int32_t>(value);
}

int64_t Util::Long(const lua::ScriptValue& value) {
    return ToInteger<int64_t>(value);
}

float Util::Float(const lua::ScriptValue& value) {
    const double narrowed = static_cast<float>(NumberOf(value));
    // Halves go to the even hundredth: 0.125 gives 12.5, then 12, then 0.12, while 0.375 gives
    // 0.38.
    return static_cast<float>(std::nearbyint(narrowed * 100) / 100);
}

int64_t Util::GetTime() {
    return engine::Time::GetClock().UtcNow().UnixMilliseconds();
}

std::string Util::md5(std::string_view text) {
    return base::Md5Hex(text);
}

std::string Util::md5file(const std::string& path) {
    try {
        return base::ToHex(base::Digest(base::Digest::Kind::Md5).AddFile(path).Finish());
    } catch (const std::exception& failure) {
        throw base::Error("md5file() fail, error:{}", failure.what());
    }
}

Handle<engine::SceneObject> Util::Child(engine::Transform& parent, std::string_view path) {
    const Handle<engine::Transform> child = parent.Find(path);
    return child ? &child->Owner() : nullptr;
}

Handle<engine::SceneObject> Util::Peer(engine::Transform& sibling, std::string_view path) {
    return Child(*sibling.Parent(), path);
}

void Util::ClearChild(const Handle<engine::Transform>& parent) {
    ForChildrenBackwards(parent, [](engine::SceneObject& child) { engine::Destroy(child); });
}

void Util::ClearChildNow(const Handle<engine::Transform>& parent) {
    ForChildrenBackwards(parent, [](engine::SceneObject& child) { engine::DestroyImmediate(child); });
}

void Util::HideChild(const Handle<engine::Transform>& parent) {
    ForChildrenBackwards(parent, [](engine::SceneObject& child) { child.SetActive(false); });
}

void Util::SetUILayer(engine::SceneObject& object) {
    constexpr int kUiLayer = 5;
    object.SetLayer(kUiLayer);
    // The call repeats for each child, so the whole subtree gets the layer, parents before
    // children.
    for (engine::Transform* child : object.GetTransform().Children()) SetUILayer(child->Owner());
}

engine::Vector3 Util::GetobjCenter(engine::SceneObject& object) {
    engine::Vector3 sum;
    if (const auto own = object.GetComponent<engine::Renderer>())
        sum = own->WorldBounds().center;
    else
        for (const auto& renderer : object.GetComponentsInChildren<engine::Renderer>())
            sum += renderer->WorldBounds().center;
    return {sum.x, -sum.y, sum.z};
}

Handle<engine::Component> Util::AddComponent(engine::SceneObject& object, std::string_view assembly,
                                             std::string_view className) {
    const std::string name = fmt::format("{}.{}", assembly, className);
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(name);
    // The type is looked up before the object is touched, so an unknown name leaves the object as
    // it was.
    if (!type) throw base::Error("there is no type \"{}\"", name);
    return object.AddComponent(*type);
}

Handle<engine::SceneObject> Util::LoadTemplate(std::string_view path) {
    return engine::Resources::Find<engine::SceneObject>(path);
}

void Util::ClearMemory() {
    if (const Handle<LuaManager> host = LuaManager::Find()) host->LuaGC();
}

std::string Util::DataPath() {
    const engine::Application& application = engine::Application::Instance();
    if (application.IsEditor()) return application.StreamingAssetsPath().string() + "/";
    // The app name goes in as a lower-case folder: "Demo" would end the path in "/demo/".
    return application.PersistentDataPath().string() + "/" + base::ToLower(core::AppConst::AppName) + "/";
}

std::string Util::AppContentPath() {
    const engine::Application& application = engine::Application::Instance();
    if (application.IsEditor()) return application.StreamingAssetsPath().string() + "/";
    // The URL form for a file inside an Android package, where the assets are entries of the
    // archive and not files on disk.
    return "jar:file://" + application.DataPath().string() + "!/assets/";
}

int Util::CheckRuntimeFile() {
    namespace fs = std::filesystem;
    const engine::Application& application = engine::Application::Instance();
    if (!application.IsEditor()) return 0;
    if (!fs::is_directory(application.StreamingAssetsPath())) return -1;
    const fs::path generated = core::AppConst::FrameworkRoot() + "/Binding/Source/Generate/";
    // An empty folder counts as missing. is_directory goes first because is_empty throws for a
    // path that does not exist.
    return fs::is_directory(generated) && !fs::is_empty(generated) ? 0 : -2;
}

}  // namespace adit::script
