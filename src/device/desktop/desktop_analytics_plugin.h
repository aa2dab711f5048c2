#pragma once

#include <map>

#include "device/android.h"
#include "device/desktop/device_files.h"
#include "device/desktop/outcome.h"

namespace adit::device {

/// The publisher's analytics plugin. Tracked events go to "analytics.jsonl", and changes of the user's profile and of
/// the online-time parameters to "analytics-profile.jsonl". It keeps attribution data by the channel that it is sent
/// for, and answers for a channel with what was sent for it. It calls back on a worker thread.
class DesktopAnalyticsPlugin {
public:
    static constexpr std::string_view kClassName = "com.qmdsdk.www.logical.QMDSDKLogical";

    static DesktopAnalyticsPlugin& Instance();

    /// Without success the device information is empty, and no attribution arrives.
    Outcome outcome = OutcomeOf("analyticsOutcome");

    AndroidObject MakeClass();

private:
    /// The channel whose attribution it reports of itself.
    static constexpr const char* kChannel = "appsflyer";

    AndroidObject MakeSingleton();
    std::string DeviceInformation() const;
    std::string Attribution(const std::string& channel) const;
    void NoteChange(std::string_view change, const std::string& values);

    std::string m_AppId;
    std::string m_SdkVersion;
    std::string m_EngineVersion;
    std::map<std::string, std::string> m_SentAttribution;
    DeviceRecords m_Consent{"analytics-consent.json"};
    DeviceJournal m_Events{"analytics.jsonl"};
    DeviceJournal m_Changes{"analytics-profile.jsonl"};
};

}  // namespace adit::device
