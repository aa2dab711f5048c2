#include "device/desktop/desktop_push_messaging.h"

#include "base/error.h"
#include "base/json.h"
#include "device/desktop/desktop_system_info.h"
#include "engine/application.h"
#include "engine/workers.h"

namespace adit::device {

PushMessaging& PushMessaging::Instance() {
    return DesktopPushMessaging::Instance();
}

DesktopPushMessaging& DesktopPushMessaging::Instance() {
    return base::Static<DesktopPushMessaging>();
}

void DesktopPushMessaging::CheckDependencies(std::function<void(DependencyStatus)> answer) {
    const DependencyStatus status = checkOutcome == Outcome::Succeed  ? DependencyStatus::Available
                                    : checkOutcome == Outcome::Cancel ? DependencyStatus::Declined
                                                                      : DependencyStatus::Missing;
    engine::Workers::Instance().Post([answer = std::move(answer), status] { answer(status); });
}

void DesktopPushMessaging::StartDefaultApp() {
    const std::lock_guard lock(m_Lock);
    m_Started = true;
}

void DesktopPushMessaging::Subscribe(Listener listener) {
    const std::lock_guard lock(m_Lock);
    if (!m_Started) throw base::Error("push messaging has no default application object");
    engine::Application::Instance().Post([receive = listener.tokenReceived] { receive(MachineId("push token")); });
    m_Listeners.push_back(std::move(listener));
}

void DesktopPushMessaging::Deliver(const Message& message) {
    const std::lock_guard lock(m_Lock);
    for (const Listener& listener : m_Listeners)
        engine::Application::Instance().Post([receive = listener.messageReceived, message] { receive(message); });
}

void DesktopPushMessaging::LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    const std::lock_guard lock(m_Lock);
    m_Journal.Append(
        fmt::format(R"({{"event": {}, "parameters": {}}})", base::JsonQuote(name), TextsToJson(parameters)));
}

}  // namespace adit::device
