#include "api/exports.h"
#include "api/lua_to_game_interface.h"
#include "base/log.h"
#include "core/url_config_base.h"
#include "device/android.h"
#include "lua/export.h"
#include "net/http_manager.h"
#include "script/game_to_lua_interface.h"

namespace adit::api {
namespace {

using Host = LuaToGameInterface;
using net::HttpManager;

core::UrlConfigBase& Endpoints() {
    return core::UrlConfigBase::GetInstance();
}

void SendHttpPos_Bq(const std::string& url, const std::string& json, const HttpManager::TextHandler& handler) {
    HttpManager::Instance().Post(url, json, handler);
}

void SendHttpMessage(const std::string& url, const std::string& protoName, const lua::ScriptByteBuffer& body,
                     const HttpManager::BytesHandler& handler) {
    HttpManager::Instance().PostBytes(url, protoName, body, handler);
}

void SendHttpForGet(const std::string& url, const HttpManager::TextHandler& handler) {
    HttpManager::Instance().Get(url, handler);
}

void OpenUrl(std::string_view url) {
    device::AndroidObject::Class(script::GameToLuaInterface::MainActivityName).Call("FoceUpdateApk", url);
}

void ForceUpdateApk() {
    base::Log::Info("ForceUpdateApk");
    OpenUrl(Endpoints().GetForceUpdateApkUrl());
}

}  // namespace

void ExportWebOperations() {
    lua::Scope::Extend<Host>()
        .Forward<&SendHttpPos_Bq>("SendHttpPos_Bq")
        .Forward<&SendHttpMessage>("SendHttpMessage")
        .Forward<&SendHttpForGet>("SendHttpForGet")
        .Method("CloseHttpManager", [](Host&) { HttpManager::Instance().DisposeAll(); })
        .Method("SetUpdateUrl", [](Host&, const std::string& url) { Endpoints().SetUpdateUrl(url); })
        .Method("SetHostUrl", [](Host&, const std::string& url) { Endpoints().SetHostUrl(url); })
        .Method("GetBqServerUrl", [](Host&) { return Endpoints().GetBqServerUrl(); })
        .Method("GetSelectServerUrl", [](Host&) { return Endpoints().GetSelectServerUrl(); })
        .Method("GetLoginId", [](Host&) { return Endpoints().GetLoginId(); })
        .Forward<&OpenUrl>("OpenUrl")
        .Forward<&ForceUpdateApk>("ForceUpdateApk");
}

}  // namespace adit::api
