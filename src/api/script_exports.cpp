/*
 * Publishes the event bus, the platform constants and the cross-share types to Lua. The bus is a
 * singleton reached through Instance, while tables and notifiers are objects that scripts
 * construct themselves. Events go out by integer id or by string id, through separate methods for
 * adding, removing and sending.
 */
#include "api/exports.h"
#include "api/patterns.h"
#include "script/cross_share_wait_notifier.h"
#include "script/lua_event_manager.h"
#include "script/lua_file_utils.h"

namespace adit::api {

void ExportScriptHost() {
    using script::EasyCrossShareTable;
    using script::LuaDefine;
    using script::LuaEventManager;
    using Notifier = script::CrossShareWaitNotifier;

    // The two send methods are lambdas so that the payload can be left out; the other bus methods
    // are bound directly.
    SingletonClass<LuaEventManager>("LuaEventManager")
        .Method<&LuaEventManager::AddEventListener>("AddEventListener")
        .Method<&LuaEventManager::RemoveEventListener>("RemoveEventListener")
        .Method("SendEvent",
                [](LuaEventManager& bus, int32_t id, const std::optional<lua::ScriptValue>& payload) {
                    // Without a payload the bus is given a null script value, so SendEvent(7) and
                    // SendEvent(7, nil) come to the same call.
                    bus.SendEvent(id, payload.value_or(nullptr));
                })
        .Method<&LuaEventManager::SendEventServerMessage>("SendEventServerMessage")
        .Method<&LuaEventManager::AddStrEventListener>("AddStrEventListener")
        .Method<&LuaEventManager::RemoveStrEventListener>("RemoveStrEventListener")
        .Method("SendStrEvent",
                [](LuaEventManager& bus, const std::string& id, const std::optional<lua::ScriptValue>& payload) {
                    bus.SendStrEvent(id, payload.value_or(nullptr));
                })
        .Method<&LuaEventManager::Clear>("Clear");

    // Only static fields are exported and no constructor, so scripts read these from the class
    // itself.
    lua::Scope()
        .Class<LuaDefine>("LuaDefine")
        .StaticField<&LuaDefine::PLATFORM_ANDROID>("PLATFORM_ANDROID")
        .StaticField<&LuaDefine::PLATFORM_IOS>("PLATFORM_IOS")
        .StaticField<&LuaDefine::PLATFORM_EDITOR>("PLATFORM_EDITOR")
        .StaticField<&LuaDefine::PLATFORM_STANDALONE>("PLATFORM_STANDALONE");

    const lua::Scope utilities("Utilities");
    utilities.Class<EasyCrossShareTable>("EasyCrossShareTable")
        .Constructor<>()
        .Method<&EasyCrossShareTable::Get>("Get")
        .Method<&EasyCrossShareTable::Set>("Set")
        .Method<&EasyCrossShareTable::Clear>("Clear");

    // Activating, keepWaiting and Table have a getter and no setter here, so scripts can only read
    // them. "keepWaiting" starts with a small letter, unlike the C++ member, and scripts must use
    // that form.
    utilities.Class<Notifier>("CrossShareWaitNotifier")
        .Constructor<>()
        .Static<&Notifier::Distribute>("Distribute")
        .Property<&Notifier::Activating>("Activating")
        .Property<&Notifier::KeepWaiting>("keepWaiting")
        .Property<&Notifier::Table>("Table")
        .Method<&Notifier::OnInitialize>("OnInitialize")
        .Method<&Notifier::OnDistribute>("OnDistribute")
        .Method<&Notifier::OnRecycle>("OnRecycle")
        .Method<&Notifier::Request>("Request")
        .Method<&Notifier::Response>("Response")
        .Method<&Notifier::Dispose>("Dispose");
}

}  // namespace adit::api
