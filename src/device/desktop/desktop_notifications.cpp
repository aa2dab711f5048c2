#include <mutex>

#include "base/json.h"
#include "base/log.h"
#include "device/desktop/device_files.h"
#include "device/notifications.h"
#include "engine/time.h"

namespace adit::device {
namespace {

/// Keeps its notifications in "notifications.json". One counts as delivered once the clock has passed its time.
class DesktopNotifications final : public Notifications {
public:
    void RegisterChannel(NotificationChannel channel) override {
        const std::lock_guard lock(m_Lock);
        m_Channels[channel.id] = channel;
    }

    void Schedule(const Notification& notification, const std::string& channelId, int32_t id) override {
        const std::lock_guard lock(m_Lock);
        m_Notifications.Set(std::to_string(id),
                            fmt::format(R"({{"title": {}, "text": {}, "channel": {}, "ticks": {}}})",
                                        base::JsonQuote(notification.title), base::JsonQuote(notification.text),
                                        base::JsonQuote(channelId), notification.fireTime.ticks));
    }

    NotificationStatus StatusOf(int32_t id) override {
        const std::lock_guard lock(m_Lock);
        const std::optional<std::string> text = m_Notifications.Find(std::to_string(id));
        if (!text) return NotificationStatus::Unknown;

        const base::JsonValue record = base::JsonValue::Parse(*text, "a notification");
        if (engine::Time::GetClock().LocalNow().ticks < record["ticks"].Int<int64_t>())
            return NotificationStatus::Scheduled;
        const auto channel = m_Channels.find(record["channel"].Text());
        const bool isOpen =
            channel != m_Channels.end() && channel->second.importance != NotificationChannel::Importance::None;
        return isOpen ? NotificationStatus::Delivered : NotificationStatus::Unknown;
    }

    void Cancel(int32_t id) override {
        const std::lock_guard lock(m_Lock);
        m_Notifications.Erase(std::to_string(id));
    }

private:
    // Recursive: a file problem is logged under it, and a subscriber of the log may call back in.
    std::recursive_mutex m_Lock;
    std::map<std::string, NotificationChannel> m_Channels;
    DeviceRecords m_Notifications{"notifications.json"};
};

}  // namespace

Notifications& Notifications::Instance() {
    return base::Static<DesktopNotifications>();
}

}  // namespace adit::device
