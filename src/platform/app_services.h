#pragma once

#include <cstdint>
#include <string>

namespace adit::platform {

/// Tells the social SDK that the application is in use, after initialising it if need be.
void ActivateSocialSdk(bool logProgress);

/// Starts the push-messaging dependency check, and does not wait for it. Its success sets core::PushMessagingState.
void StartPushMessaging();

/// The game's local notifications, which all use one channel.
struct MobileNotificationsMessage {
    static void RegisterChannel();
    static void Send(std::string title, std::string text, int32_t minutes, int32_t id);

    /// One that is still to come stays scheduled.
    static void CancelIfDelivered(int32_t id);
};

/// Starts the application's own launch activity anew, and ends this process. Does nothing in the editor.
void RestartApplication();

}  // namespace adit::platform
