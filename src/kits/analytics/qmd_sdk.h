#pragma once

#include "engine/component.h"
#include "kits/analytics/bi_sdk.h"
#include "kits/analytics/reports.h"

namespace adit::kits {

/// Hears of changes to the install's attribution.
class QmOnattributeChangedListener {
public:
    virtual ~QmOnattributeChangedListener() = default;

    /// Runs on the plugin's thread.
    virtual void onAttributionChanged(const std::string& json) = 0;
};

/// The kit's older facade. QMDSdk is obsoleted, please use BISdk instead.
class QMDSdk final : public engine::Component {
public:
    enum class AttributeChannel { AppsFlyer, Adjust };

    static constexpr std::string_view errorMsgNotInit = "QMDSdk: SDK not init .";
    static constexpr std::string_view sdkVer = BISdk::SdkVer;

    /// Ask before BISdk starts: that makes the scene object without this component, and the answer is then empty.
    static engine::Handle<QMDSdk> getInstance();

    static void init(const std::string& appId, const std::string& appKey, const std::string& signWay, bool isDebug);
    static void initAndroid(const std::string& appId, const std::string& appKey, const std::string& signWay,
                            bool isDebug);
    static void initIos(const std::string& appId, const std::string& appKey, const std::string& signWay, bool isDebug);
    static constexpr bool IsEditor() { return false; }
    static bool checkAvailable();
    static std::string dic2json(const std::optional<ValueMap>& map) { return Util::dic2json(map); }

    /// From any thread: the action runs in the next frame, and gets the scene time as a text.
    static void AddAction(base::Callback<void(const std::string&)> action);

    Text getAttributeWithChannel(AttributeChannel) { return BISdk::GetAttributeData(); }
    void setOnAttributeListener(std::shared_ptr<QmOnattributeChangedListener> listener);
    void sendAttributeData(AttributeChannel, const std::string& json) { BISdk::SendAttributeData(json); }
    void setOnlineTimeParams(const ValueMap& params) { BISdk::SetOnlineTimeParams(params); }
    void getDeviceInfo(DeviceInfoCallback callback) { BISdk::GetDeviceInfo(std::move(callback)); }
    void setUserIsAgreePrivatePolicy(bool isAgree) { BISdk::SetUserIsAgreePrivatePolicy(isAgree); }
    bool isUserAgreePrivatePolicy() { return BISdk::IsUserAgreePrivatePolicy(); }

    void trackCCPA(bool isAgree, const ValueMap& params) { BISdk::TrackCCPAEvent(isAgree, params); }
    void logCustomEvent(const Text& eventName, const Text& eventId, const ValueMap& params) {
        BISdk::TrackCustomEvent(eventId, eventName, params);
    }

    void trackAd(const AdReport& report) { report.ToEvent()->TrackEvent(); }
    void trackLevel(const LevelReport& report) { report.ToEvent()->TrackEvent(); }
    void trackProduct(const ProductReport& report) { report.ToEvent()->TrackEvent(); }
    void trackEventLoading(const LoadingReport& report) { report.ToEvent()->TrackEvent(); }
    void logEventLogin(const LoginReport& report) { report.ToEvent()->TrackEvent(); }
    void logEventRegist(const RegisterReport& report) { report.ToEvent()->TrackEvent(); }
    void logEventPurchase(const PurchaseReport& report) { report.ToEvent()->TrackEvent(); }
    void logEventCompletedTutorial(const TutorialReport& report) { report.ToEvent()->TrackEvent(); }

private:
    void OnFrame() override;
};

}  // namespace adit::kits
