#pragma once

#include <mutex>
#include <vector>

#include "device/desktop/device_files.h"
#include "device/desktop/outcome.h"
#include "device/push_messaging.h"

namespace adit::device {

/// Hands every subscriber the machine's registration token. App-analytics events go to "app-events.jsonl".
class DesktopPushMessaging final : public PushMessaging {
public:
    static DesktopPushMessaging& Instance();

    Outcome checkOutcome = OutcomeOf("pushOutcome");

    /// A message arrives from the service.
    void Deliver(const Message& message);

    void CheckDependencies(std::function<void(DependencyStatus)> answer) override;
    void StartDefaultApp() override;
    void Subscribe(Listener listener) override;
    void LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override;

private:
    // Recursive: a file problem is logged under it, and a subscriber of the log may call back in.
    std::recursive_mutex m_Lock;
    bool m_Started = false;
    std::vector<Listener> m_Listeners;
    DeviceJournal m_Journal{"app-events.jsonl"};
};

}  // namespace adit::device
