/*
 * Carries account operations toward the account SDK and its answers back to the scripts.
 * AndroidPlatform_GP forwards its calls to the SDK by method name, while AndroidPlatform_ZP does
 * little more than log them. The answers come in through InitCallBack(), which both share, and
 * each variant's own LoginCallBack(), and leave through GameToLuaInterface. The factory decides
 * which variant is in use.
 */
#include "platform/account/platform_variants.h"

#include "base/json.h"
#include "base/log.h"
#include "device/android.h"
#include "script/game_to_lua_interface.h"

namespace adit::platform {
namespace {

using base::Log;
using script::GameToLuaInterface;

// The method travels as text, so the compiler cannot catch a name that the SDK does not have.
void CallAccountSdk(std::string_view method) {
    device::AndroidObject::Class(device::kAccountSdkClass).Call(method);
}

// Being noreturn, it lets GetUserInfo() end without returning a string.
[[noreturn]] void NotImplemented(std::string_view operation) {
    throw base::Error("AndroidPlatform_GP.{} is not implemented", operation);
}

}  // namespace

// m_LogName is only a view, so the name must outlive the object; the variants pass string
// literals.
AbstractPlatformFacade::AbstractPlatformFacade(std::string_view name, PlatformType platform, PublisherType publisher)
    : m_LogName(name), m_Platform(platform), m_Publisher(publisher) {
    Log::Info(name);
}

void AbstractPlatformFacade::SwitchAccount() {
    // IsSwitchingAccount() answers true from here on.
    m_SwitchAccountCallBackFlag = true;
    Log::Info("SwitchAccount");
}

void AbstractPlatformFacade::InitCallBack(int32_t status, const std::string&) {
    Log::Info("{} InitCallBack", m_LogName);
    // The scripts may ask for the result while they hear it.
    m_InitFlag = status;
    GameToLuaInterface::Instance().SDKInitCallBack(status);
}

AndroidPlatform_ZP::AndroidPlatform_ZP()
    : AbstractPlatformFacade("AndroidPlatform_ZP", PlatformType::Android_ZP, PublisherType::ZP) {}

void AndroidPlatform_ZP::Login() {
    Log::Info("Login");
}

void AndroidPlatform_ZP::LoginGuest() {
    Log::Info("LoginGuest");
}

void AndroidPlatform_ZP::Pay(const lua::ScriptTable& data) {
    if (!data) return;
    data.Get("itemid");
    const lua::ScriptValue price = data.Get("price");
    // The nil test goes first, so a missing price is never read as a number. A price of 0.99 ends
    // here, and 1 passes.
    if (price.IsNil() || price.AsNumber() < 1) return;
    data.Get("extparams");
    data.Get("itemtype");
}

void AndroidPlatform_ZP::LoginCallBack(int32_t status, const std::string& json) {
    Log::Info("AndroidPlatform_ZP LoginCallBack");
    // The JSON goes on unparsed, unlike in AndroidPlatform_GP, which hands the scripts a table.
    GameToLuaInterface::Instance().SDKLoginCallBackJson(status, json);
}

AndroidPlatform_GP::AndroidPlatform_GP()
    : AbstractPlatformFacade("AndroidPlatform_GP", PlatformType::Android_GP, PublisherType::GP) {}

void AndroidPlatform_GP::ShowFacebookKey() {
    CallAccountSdk("ShowFacebookKey");
}

void AndroidPlatform_GP::Init() {
    CallAccountSdk("Init");
}

void AndroidPlatform_GP::Login() {
    Log::Info("Login");
    CallAccountSdk("Login");
}

void AndroidPlatform_GP::Logout() {
    CallAccountSdk("Logout");
}

void AndroidPlatform_GP::LoginCallBack(int32_t status, const std::string& json) {
    Log::Info("AndroidPlatform_GP LoginCallBack");
    SDKUserInfo user{.channelid = "Google"};
    // The answer is parsed only after a success. Otherwise the scripts still hear the status, with
    // a table in which only the channel has been filled in. A field that the answer lacks is
    // likewise left as it was.
    if (status == SDKOptionResponseCode_Success) {
        const base::JsonValue answer = base::JsonValue::Parse(json, "the account SDK's login answer");
        if (const auto uid = answer.Find("uid")) user.uid = uid->Text();
        if (const auto token = answer.Find("token")) user.token = token->Text();
    }
    GameToLuaInterface::Instance().SDKLoginCallBack(status, user.ToLuaTable());
}

void AndroidPlatform_GP::LoginGuest() {
    NotImplemented("LoginGuest");
}

void AndroidPlatform_GP::Bind(std::optional<int32_t>) {
    NotImplemented("Bind");
}

void AndroidPlatform_GP::UnBind(std::optional<int32_t>) {
    NotImplemented("UnBind");
}

std::string AndroidPlatform_GP::GetUserInfo() {
    NotImplemented("GetUserInfo");
}

engine::Handle<IPlatformFacade> PlatformFacadeFactory::CreatePlatform() {
    const engine::Handle<engine::SceneObject> object = engine::SceneObject::Create("PlatformFacade");
    // The component lives on this object, so what it remembers, such as the init status, lasts
    // through a change of scene.
    object->KeepAcrossScenes();
    return object->AddComponent<AndroidPlatform_ZP>();
}

}  // namespace adit::platform
