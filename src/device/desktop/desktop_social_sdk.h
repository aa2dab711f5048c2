#pragma once

#include "device/desktop/device_files.h"
#include "device/desktop/outcome.h"
#include "device/social_sdk.h"

namespace adit::device {

/// Logs the machine's own user in. Activations, app events and purchases go to "social.jsonl".
class DesktopSocialSdk final : public SocialSdk {
public:
    static DesktopSocialSdk& Instance();

    /// An init that does not succeed never completes.
    Outcome initOutcome = OutcomeOf("socialInitOutcome");
    Outcome loginOutcome = OutcomeOf("socialLoginOutcome");

    bool collectsAdvertiserId = false;
    bool tracksAdvertiser = false;
    bool logsAutomatically = false;

    bool IsInitialized() const override { return m_Initialized; }
    void Init(std::function<void()> completed) override;
    void ActivateApp() override;
    void SetAdvertiserIdCollection(bool enabled) override { collectsAdvertiserId = enabled; }
    void SetAdvertiserTracking(bool enabled) override { tracksAdvertiser = enabled; }
    void SetAutomaticAppEvents(bool enabled) override { logsAutomatically = enabled; }
    std::optional<AccessToken> CurrentToken() const override { return m_Token; }
    void LogInToPublish(std::function<void(const LoginResult&)> answer) override;
    void LogOut() override { m_Token.reset(); }
    void LogAppEvent(const std::string& name) override;
    void LogPurchase(float amount, const std::string& currency,
                     const std::map<std::string, std::string>& parameters) override;

private:
    LoginResult FinishLogin();

    bool m_Initialized = false;
    std::optional<AccessToken> m_Token;
    DeviceJournal m_Journal{"social.jsonl"};
};

}  // namespace adit::device
