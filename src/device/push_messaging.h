#pragma once

#include <functional>
#include <map>
#include <string>

#include "base/enum_names.h"

namespace adit::device {

enum class DependencyStatus { Available, Missing, Declined };

constexpr auto EnumNames(DependencyStatus) {
    using enum DependencyStatus;
    return base::Names<DependencyStatus>({{"Available", Available}, {"Missing", Missing}, {"Declined", Declined}});
}

/// Push messaging, and the app analytics that come with it. Any thread may call it.
class PushMessaging {
public:
    struct Message {
        std::string from;
        std::string text;
    };

    /// Called on the main thread.
    struct Listener {
        std::function<void(const std::string& token)> tokenReceived;
        std::function<void(const Message& message)> messageReceived;
    };

    static PushMessaging& Instance();
    virtual ~PushMessaging() = default;

    /// Answers on a worker thread.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> answer) = 0;

    /// Makes the service's default application object, without which nothing is received.
    virtual void StartDefaultApp() = 0;

    virtual void Subscribe(Listener listener) = 0;

    virtual void LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters) = 0;
};

}  // namespace adit::device
