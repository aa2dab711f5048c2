/*
 * Connects the application to the social SDK, push messaging, local notifications and Android's
 * own restart. The first two finish in callbacks, so a return from ActivateSocialSdk() or
 * StartPushMessaging() does not mean that the service is ready. The push start also registers the
 * notification channel that Send() schedules on.
 */
#include "platform/app_services.h"

#include "base/log.h"
#include "core/push_messaging_state.h"
#include "device/android.h"
#include "device/notifications.h"
#include "device/push_messaging.h"
#include "device/social_sdk.h"
#include "engine/application.h"
#include "engine/time.h"

namespace adit::platform {
namespace {

using base::Log;

// Serves as the channel's id and its name. RegisterChannel() and Send() must agree on it, or
// notifications would be scheduled on a channel that was not registered.
constexpr const char* kChannel = "ChannelDay";

void Activate(device::SocialSdk& social) {
    social.ActivateApp();
    social.SetAdvertiserIdCollection(true);
    social.SetAdvertiserTracking(true);
    social.SetAutomaticAppEvents(true);
}

// Runs on a worker thread.
void OnDependenciesChecked(device::DependencyStatus status) {
    // On failure nothing below runs: firebaseInited is not set here, and the notification channel
    // is not registered from here.
    if (status != device::DependencyStatus::Available)
        return Log::Error("push messaging cannot start: its dependencies are {}", base::NameOf(status));

    device::PushMessaging& push = device::PushMessaging::Instance();
    push.StartDefaultApp();
    // Set only after the default app has started, so whoever reads the flag as true can count on
    // that step being done.
    core::PushMessagingState::Instance().firebaseInited = true;
    MobileNotificationsMessage::RegisterChannel();
    push.Subscribe({
        .tokenReceived = [](const std::string&) { Log::Info("push messaging received a registration token"); },
        .messageReceived = [](const auto& message) { Log::Info("Received a new message from: {}", message.from); },
    });
}

}  // namespace

void ActivateSocialSdk(bool logProgress) {
    device::SocialSdk& social = device::SocialSdk::Instance();
    // An SDK that is ready is activated at once. Otherwise activation has to wait for the callback
    // of Init().
    if (social.IsInitialized()) {
        if (logProgress) Log::Info("social SDK initialised: True");
        return Activate(social);
    }
    if (logProgress) Log::Info("initialising the social SDK");
    // The flag is captured by value because the callback may outlive this call; `social` refers to
    // the singleton, not to a local object.
    social.Init([logProgress, &social] {
        if (logProgress) Log::Info("the social SDK has been initialised");
        Activate(social);
    });
}

void StartPushMessaging() {
    device::PushMessaging::Instance().CheckDependencies(&OnDependenciesChecked);
}

void MobileNotificationsMessage::RegisterChannel() {
    device::Notifications::Instance().RegisterChannel({
        .id = kChannel,
        .name = kChannel,
        .description = "message",
        .importance = device::NotificationChannel::Importance::Default,
        .canBypassDoNotDisturb = true,
        .showsBadge = true,
        .lights = true,
        .vibration = true,
        .lockScreen = device::NotificationChannel::LockScreen::Private,
    });
}

void MobileNotificationsMessage::Send(std::string title, std::string text, int32_t minutes, int32_t id) {
    // The 64-bit type keeps the product below out of 32-bit arithmetic. With minutes = 90 the
    // delay is 90 * 60 = 5400 seconds' worth of ticks.
    constexpr int64_t kTicksPerMinute = 60 * base::DateTime::kTicksPerSecond;
    // Counted from the local clock at the time of the call; zero minutes gives the present moment.
    const base::DateTime fireTime{engine::Time::GetClock().LocalNow().ticks + minutes * kTicksPerMinute};
    device::Notifications::Instance().Schedule({std::move(title), std::move(text), fireTime}, kChannel, id);
}

void MobileNotificationsMessage::CancelIfDelivered(int32_t id) {
    device::Notifications& notifications = device::Notifications::Instance();
    if (notifications.StatusOf(id) == device::NotificationStatus::Delivered) notifications.Cancel(id);
}

void RestartApplication() {
    using device::AndroidObject;
    constexpr int32_t kNewTask = 0x1000'0000;
    constexpr int32_t kClearTask = 0x8000;

    // Must come before the first AndroidObject call, as the editor has no Android activity to ask.
    if (engine::Application::Instance().IsEditor()) return;
    const AndroidObject activity = AndroidObject::CurrentActivity();
    const auto intent =
        activity.Call<AndroidObject>("getPackageManager")
            .Call<AndroidObject>("getLaunchIntentForPackage", activity.Call<std::string>("getPackageName"));
    // The pair makes Android clear the old task and start the activity as the root of a new one.
    intent.Call("setFlags", kNewTask | kClearTask);
    // The start request has to go out before finish() and killProcess(), since nothing after the
    // kill is executed.
    activity.Call("startActivity", intent);
    activity.Call("finish");

    const AndroidObject process = AndroidObject::Class("android.os.Process");
    process.Call("killProcess", process.Call<int32_t>("myPid"));
}

}  // namespace adit::platform
