#include "device/desktop/desktop_social_sdk.h"

#include <fmt/core.h>

#include "base/json.h"
#include "device/desktop/desktop_system_info.h"
#include "engine/application.h"

namespace adit::device {

SocialSdk& SocialSdk::Instance() {
    return DesktopSocialSdk::Instance();
}

DesktopSocialSdk& DesktopSocialSdk::Instance() {
    return base::Static<DesktopSocialSdk>();
}

void DesktopSocialSdk::Init(std::function<void()> completed) {
    engine::Application::Instance().Post([this, completed = std::move(completed)] {
        if (initOutcome != Outcome::Succeed) return;
        m_Initialized = true;
        completed();
    });
}

void DesktopSocialSdk::LogInToPublish(std::function<void(const LoginResult&)> answer) {
    engine::Application::Instance().Post([this, answer = std::move(answer)] { answer(FinishLogin()); });
}

SocialSdk::LoginResult DesktopSocialSdk::FinishLogin() {
    if (!m_Initialized) return {.error = "the SDK is not initialised"};
    if (loginOutcome == Outcome::Cancel) return {.cancelled = true};
    if (loginOutcome == Outcome::Fail) return {.error = "the social network refused the login"};
    m_Token = AccessToken{MachineId("social user").substr(0, 16), MachineId("social token")};
    return {.token = *m_Token};
}

void DesktopSocialSdk::ActivateApp() {
    m_Journal.Append(R"({"activated": true})");
}

void DesktopSocialSdk::LogAppEvent(const std::string& name) {
    m_Journal.Append(TextsToJson({{"event", name}}));
}

void DesktopSocialSdk::LogPurchase(float amount, const std::string& currency,
                                   const std::map<std::string, std::string>& parameters) {
    m_Journal.Append(fmt::format(R"({{"purchase": {}, "currency": {}, "parameters": {}}})", amount,
                                 base::JsonQuote(currency), TextsToJson(parameters)));
}

}  // namespace adit::device
