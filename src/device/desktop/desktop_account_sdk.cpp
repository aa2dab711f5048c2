#include "device/desktop/desktop_account_sdk.h"

#include "base/json.h"
#include "base/log.h"
#include "device/desktop/desktop_system_info.h"
#include "device/desktop/device_files.h"
#include "device/message_receiver.h"
#include "engine/application.h"

namespace adit::device {
namespace {

void Answer(std::string_view function, Outcome outcome, std::string_view data) {
    const int status = outcome == Outcome::Succeed ? 0 : outcome == Outcome::Fail ? 1 : 2;
    SendMessageTo("SDKListener", "SDKCallBack",
                  fmt::format(R"({{"status": {}, "functionName": "{}", "jsonDataStr": {}}})", status, function,
                              base::JsonQuote(data)));
}

}  // namespace

DesktopAccountSdk& DesktopAccountSdk::Instance() {
    return base::Static<DesktopAccountSdk>();
}

AndroidObject DesktopAccountSdk::MakeClass() {
    return AndroidObject(kAccountSdkClass)
        .Define("Init", [this] { AnswerInit(OutcomeOf("accountInitOutcome")); })
        .Define("Login", [this] { AnswerLogin(OutcomeOf("accountLoginOutcome")); })
        .Define("Logout", [] { base::Log::Info("account SDK: logged out"); })
        .Define("ShowFacebookKey", [] { base::Log::Info("account SDK: a desktop build has no signing key to show"); });
}

void DesktopAccountSdk::Announce() {
    if (std::exchange(m_Announced, true)) return;
    AnswerInit(OutcomeOf("accountInitOutcome"));
    if (const auto login = FindOutcome(engine::Application::Instance().Settings(), "accountLoginOutcome"))
        AnswerLogin(*login);
}

void DesktopAccountSdk::AnswerInit(Outcome outcome) {
    Answer("InitCallBack", outcome, "");
}

void DesktopAccountSdk::AnswerLogin(Outcome outcome) {
    if (outcome != Outcome::Succeed) return Answer("LoginCallBack", outcome, "");
    Answer("LoginCallBack", outcome,
           TextsToJson({{"uid", MachineId("account user").substr(0, 16)}, {"token", MachineId("account token")}}));
}

}  // namespace adit::device
