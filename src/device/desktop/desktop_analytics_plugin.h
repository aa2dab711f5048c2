#pragma once

#include "device/android.h"
#include "device/desktop/device_files.h"
#include "device/desktop/outcome.h"

namespace adit::device {

/// The publisher's analytics plugin. Tracked events go to "analytics.jsonl", and changes of the user's profile and of
/// the online-time parameters to "analytics-profile.jsonl". It calls back on a worker thread.
class DesktopAnalyticsPlugin {
public:
    static constexpr std::string_view kClassName = "com.qmdsdk.www.logical.QMDSDKLogical";

    static DesktopAnalyticsPlugin& Instance();

    /// Without success the device information is empty, and no attribution arrives.
    Outcome outcome = OutcomeOf("analyticsOutcome");

    AndroidObject MakeClass();

private:
    AndroidObject MakeSingleton();
    std::string DeviceInformation() const;
    std::string Attribution() const;
    void NoteChange(std::string_view change, const std::string& values);

    std::string m_AppId;
    std::string m_SdkVersion;
    std::string m_EngineVersion;
    std::optional<std::string> m_SentAttribution;
    DeviceRecords m_Consent{"analytics-consent.json"};
    DeviceJournal m_Events{"analytics.jsonl"};
    DeviceJournal m_Changes{"analytics-profile.jsonl"};
};

}  // namespace adit::device
