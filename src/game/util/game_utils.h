#pragma once

#include <optional>
#include <string>

namespace adit::game {

/// The device's identities, for analytics.
struct GameUtils {
    static std::optional<std::string> GetAppsFlyerUid();
    static std::optional<std::string> GetAndroidID();
    static std::optional<std::string> GetDeviceID();

    /// The first answer of GetADIDByDevice(), kept for the whole run even when it is "null".
    static const std::string& GetBIUserID();

    /// The advertising id. "null" until push messaging has found its dependencies, and after any failure.
    static std::string GetADIDByDevice();
    static void SetADID(std::string adid);

    /// The app-set id.
    static const std::string& GetBISetID();
    static void SetBiSetID(std::string biSetID);

    static std::string GetMacAddress();
};

}  // namespace adit::game
