#pragma once

#include "device/message_receiver.h"

namespace adit::platform {

/// Hears the account SDK's plugin, which finds it by the name of its scene object, and tells the platform facade.
class SDKListener final : public device::MessageReceiver {
public:
    struct CallBackJsonData {
        int32_t status = 0;
        std::string functionName;

        /// May hold the player's login token.
        std::string jsonDataStr;
    };

    /// A text that is not a JSON object of the right types is an error.
    void SDKCallBack(const std::string& json);

    void InitCallBack(int32_t status, const std::string& json);
    void LoginCallBack(int32_t status, const std::string& json);
    void LoginFBCallBack(int32_t status, const std::string& json);

    bool Receive(std::string_view method, const std::string& text) override;
};

}  // namespace adit::platform
