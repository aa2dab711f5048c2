/*
 * Publishes two tables of static helpers under "ScriptHost": Util for everyday operations and
 * LuaHelper for reaching the managers and handing data to script callbacks. Most entries bind a
 * function of script::Util directly. Lambdas fill in where an overload takes a scene object
 * instead of a transform, or where an engine call needs its arguments converted. The functions
 * above ExportUtil serve entries that need more than one call or a check.
 */
#include "api/exports.h"
#include "api/lua_to_game_interface.h"
#include "base/log.h"
#include "base/utf16.h"
#include "core/facade.h"
#include "core/url_config_base.h"
#include "engine/random.h"
#include "game/managers/lua_resource_manager.h"
#include "game/managers/network_manager.h"
#include "game/managers/sound_manager.h"
#include "lua/export.h"
#include "script/lua_event_manager.h"
#include "script/util.h"

namespace adit::api {
namespace {

using engine::SceneObject;
using engine::Transform;
using script::Util;

// Has no members; it only gives the export a type on which to hang the static functions of that
// name.
struct LuaHelper {};

// Hands raw bytes to a script function and logs their number. An empty function is skipped, but
// the log line is still written.
void OnCallLuaFunc(base::BytesView data, const lua::ScriptFunction& function) {
    if (function) function.Call(data);
    base::Log::Warning("OnCallLuaFunc length:>>{}", data.size());
}

void OnJsonCallFunc(std::string_view data, const lua::ScriptFunction& function) {
    // Logged before the call, unlike in OnCallLuaFunc. The length is in UTF-16 units and not
    // bytes, so two Chinese characters count as 2, where UTF-8 takes 6 bytes.
    base::Log::Warning("OnJsonCallback data:>>{} lenght:>>{}", data, base::Utf16Length(data));
    if (function) function.Call(data);
}

/// Only the host's own classes: the engine's are in a library of their own.
const engine::TypeInfo* GetType(std::string_view fullName) {
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(fullName);
    // The name must match the type's full name exactly. A name such as "Engine.Transform" gives
    // null even if the registry knows it.
    return type && type->fullName == fullName && !fullName.starts_with("Engine.") ? type : nullptr;
}

// Takes however many arguments the script adds after the two names, and passes them on as one
// pack.
lua::Rest CallMethod(std::string_view module, std::string_view function, const lua::Rest& args) {
    return {Util::CallMethodWith(module, function, args)};
}

}  // namespace

void ExportUtil() {
    const lua::Scope scope("ScriptHost");
    // Random, Child and Peer each appear twice under one name. Random has an integer and a float
    // form; the scene object forms of Child and Peer pass the object's transform to the same
    // search.
    scope.Class<Util>("Util")
        .Static<&Util::Int>("Int")
        .Static<&Util::Float>("Float")
        .Static<&Util::Long>("Long")
        .Static("Random", [](int32_t min, int32_t max) { return engine::Random::Range(min, max); })
        .Static("Random", [](float min, float max) { return engine::Random::Range(min, max); })
        .Static<&Util::Uid>("Uid")
        .Static<&Util::GetTime>("GetTime")
        .Static<&Util::Child>("Child")
        .Static("Child",
                [](SceneObject& object, std::string_view path) { return Util::Child(object.GetTransform(), path); })
        .Static<&Util::Peer>("Peer")
        .Static("Peer",
                [](SceneObject& object, std::string_view path) { return Util::Peer(object.GetTransform(), path); })
        .Static<&Util::md5>("md5")
        .Static<&Util::md5file>("md5file")
        .Static<&Util::ClearChild>("ClearChild")
        .Static<&Util::ClearChildNow>("ClearChildNow")
        .Static<&Util::HideChild>("HideChild")
        .Static<&Util::ClearMemory>("ClearMemory")
        .Static<&Util::DataPath>("DataPath")
        .Static<&Util::AppContentPath>("AppContentPath")
        .Static("Log", [](std::string_view text) { base::Log::Info(text); })
        .Static("LogWarning", [](std::string_view text) { base::Log::Warning(text); })
        .Static("LogError", [](std::string_view text) { base::Log::Error(text); })
        .Static<&Util::SetUILayer>("SetUILayer")
        .Static("SetRotation",
                [](Transform& transform, const engine::Vector3& angles) {
                    // The script gives Euler angles, which are turned into a quaternion and set
                    // relative to the parent.
                    transform.SetLocalRotation(engine::FromEuler(angles));
                })
        .Static("GetNewSceneObject", [] { return SceneObject::Create(); })
        .Static<&Util::GetobjCenter>("GetobjCenter")
        .Static<&Util::AddComponent>("AddComponent")
        .Static<&Util::LoadTemplate>("LoadTemplate")
        .Static<&CallMethod>("CallMethod")
        .Static<&core::CheckEnvironment>("CheckEnvironment");

    // The three manager getters return core::Base, so their declared type is the shared base and
    // not the particular manager. Action hands back its argument: the conversion to base::Action
    // on the way in is its whole work.
    scope.Class<LuaHelper>("LuaHelper")
        .Static<&GetType>("GetType")
        .Static<&script::LuaEventManager::Instance>("GetEventManager")
        .Static<&LuaToGameInterface::Instance>("GetLuaGameInterface")
        .Static("GetResManager", []() -> core::Base& { return core::Base::ResManager(); })
        .Static("GetNetManager", []() -> core::Base& { return core::Base::NetManager(); })
        .Static("GetSoundManager", []() -> core::Base& { return core::Base::SoundManager(); })
        .Static("Action", [](const base::Action& function) { return function; })
        .Static<&OnCallLuaFunc>("OnCallLuaFunc")
        .Static<&OnJsonCallFunc>("OnJsonCallFunc")
        .Static("GetServerUrl", [] { return core::UrlConfigBase::GetInstance().GetHostUrl(); });
}

}  // namespace adit::api
