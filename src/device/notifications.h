#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.h"

namespace adit::device {

struct NotificationChannel {
    enum class Importance { None = 0, Low = 2, Default = 3, High = 4 };
    enum class LockScreen { Secret = -1, Private = 0, Public = 1 };

    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
    bool canBypassDoNotDisturb = false;
    bool showsBadge = false;
    bool lights = false;
    bool vibration = false;
    std::vector<int64_t> vibrationPattern;
    LockScreen lockScreen = LockScreen::Private;
};

struct Notification {
    std::string title;
    std::string text;

    /// Local time.
    base::DateTime fireTime;
};

enum class NotificationStatus { Unknown, Scheduled, Delivered };

/// Local notifications. They outlast the process. Any thread may call this.
class Notifications {
public:
    static Notifications& Instance();
    virtual ~Notifications() = default;

    virtual void RegisterChannel(NotificationChannel channel) = 0;

    /// Takes the place of the one with that id. It is delivered only on a channel that is registered.
    virtual void Schedule(const Notification& notification, const std::string& channelId, int32_t id) = 0;

    virtual NotificationStatus StatusOf(int32_t id) = 0;
    virtual void Cancel(int32_t id) = 0;
};

}  // namespace adit::device
