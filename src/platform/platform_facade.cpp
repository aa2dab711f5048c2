/*
 * Chooses the platform variant and runs the social login. LoginFB() reaches CallBack() either
 * directly with a stored token or through the SDK's answer, and both ways end in the script
 * function LoginFBCallBack.
 */
#include "platform/platform_facade.h"

#include "script/util.h"

namespace adit::platform {
namespace {

using base::Log;
using device::SocialSdk;

// These numbers, 0 to 2 in this order, are passed to the scripts, so reordering them changes what
// the scripts receive.
enum SocialLoginStatus : int32_t { kLoggedIn, kLoginCancelled, kLoginFailed };

}  // namespace

void PlatformFacade::Init(std::unique_ptr<IPlatformFacadeFactory> factory) {
    m_Factory = std::move(factory);
    active().Init();
}

IPlatformFacade& PlatformFacade::active() {
    // Built on first use and then kept, so a factory given later has no effect on it.
    if (!m_InnerPlatform && m_Factory) m_InnerPlatform = m_Factory->CreatePlatform();
    return *m_InnerPlatform;
}

void PlatformFacade::LoginFB() {
    Log::Info("LoginFB");
    if (const auto token = SocialSdk::Instance().CurrentToken()) return CallBack({.token = *token});
    SocialSdk::Instance().LogInToPublish([this](const SocialSdk::LoginResult& result) { CallBack(result); });
}

void PlatformFacade::CallBack(const SocialSdk::LoginResult& result) {
    // Cancellation is tested first: a result with both marks is reported as cancelled, with an
    // empty payload.
    if (result.cancelled || result.error) {
        Log::Info("LoginFBResult:{}", result.cancelled ? "cancelled" : *result.error);
        return LoginFBCallBack(result.cancelled ? kLoginCancelled : kLoginFailed, "");
    }
    Log::Info("UserId:{}", result.token.userId);
    const kits::ValueMap user{{"uid", result.token.userId}, {"token", result.token.text}, {"channelid", "FB"}};
    LoginFBCallBack(kLoggedIn, kits::ToJson(user));
}

void PlatformFacade::LoginFBCallBack(int32_t status, const std::string& json) {
    script::Util::CallMethod("SDKManager", "LoginFBCallBack", status, json);
}

void PlatformFacade::LogOutFB() {
    SocialSdk::Instance().LogOut();
}

}  // namespace adit::platform
