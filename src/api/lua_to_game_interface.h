#pragma once

#include <any>
#include <cstdint>

#include "base/text.h"
#include "core/singleton.h"

namespace adit::platform {
struct PayData;
class ResponseMessage;
}  // namespace adit::platform

namespace adit::api {

/// The one object on which the scripts call the host's operations. It holds only what outlives a VM; the operations
/// themselves are in host/, a file for each family, and nearly all forward to the service that does the work.
class LuaToGameInterface : public core::Singleton<LuaToGameInterface> {
public:
    /// Notes the start of loading.
    void Init();

    /// Since Init(), in units of 100 microseconds.
    int64_t GetLoadingCostTime() const;

    // The scripts do not see these two.
    static platform::PayData CreatePayData(std::string productName, const std::string& productId,
                                           std::string gameOrderId, std::any extData);
    static void OnLoginCallback(const platform::ResponseMessage&) {}

    /// The local clock's ticks at Init().
    int64_t m_loadingTimeStart = 0;
    int32_t m_GameloadingTimes = 0;
    base::TextMap<bool> m_BoolMap;

    /// The id of the one local notification.
    int32_t ChannelId = 10000;
};

}  // namespace adit::api
