/*
 * Declares how the game reaches a social network: start-up, consent switches, login and event
 * logging. Init and LogInToPublish give their results through callbacks, while CurrentToken can be
 * asked directly.
 */
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace adit::device {

/// The social network's SDK. It is called on the main thread and answers there, later.
class SocialSdk {
public:
    struct AccessToken {
        std::string userId;
        std::string text;
    };

    // Cancelling and failing are told apart, so look at both `cancelled` and `error` before using
    // the token, whose texts are empty until filled in.
    struct LoginResult {
        bool cancelled = false;
        std::optional<std::string> error;
        AccessToken token;
    };

    static SocialSdk& Instance();
    virtual ~SocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> completed) = 0;

    virtual void ActivateApp() = 0;
    virtual void SetAdvertiserIdCollection(bool enabled) = 0;
    virtual void SetAdvertiserTracking(bool enabled) = 0;
    virtual void SetAutomaticAppEvents(bool enabled) = 0;

    /// Nothing while nobody is logged in.
    virtual std::optional<AccessToken> CurrentToken() const = 0;
    virtual void LogInToPublish(std::function<void(const LoginResult&)> answer) = 0;
    virtual void LogOut() = 0;

    virtual void LogAppEvent(const std::string& name) = 0;
    // A float keeps about seven significant digits: 1234567.89 arrives as 1234567.875.
    virtual void LogPurchase(float amount, const std::string& currency,
                             const std::map<std::string, std::string>& parameters) = 0;
};

}  // namespace adit::device
