#pragma once

#include <optional>

#include "base/settings.h"
#include "device/system_info.h"

namespace adit::device {

/// Answers from the machine, unless a setting says otherwise. Opening a URL only logs it.
class DesktopSystemInfo final : public SystemInfo {
public:
    RuntimePlatform Platform() const override;
    std::string ProductName() const override;
    std::string PackageName() const override;
    std::string AppVersion() const override;
    std::string DeviceName() const override;
    std::string DeviceModel() const override;
    std::string UniqueIdentifier() const override;
    std::string OperatingSystem() const override;
    std::string Language() const override;
    std::string Country() const override;
    int32_t ProcessorCount() const override;
    std::string GraphicsDeviceName() const override;
    int32_t GraphicsMemorySize() const override;
    int32_t PixelFillRate() const override;
    Reachability NetworkReachability() const override;
    std::vector<NetworkInterface> NetworkInterfaces() const override;
    std::vector<std::string> HostAddresses() const override;
    void OpenUrl(const std::string& url) override;
};

/// The setting `networkReachability`. A malformed one is an error.
std::optional<Reachability> FindReachability(const base::Settings& settings);

/// 32 hexadecimal digits that stay the same on this machine, and differ for each purpose.
std::string MachineId(std::string_view purpose);

/// The machine's Android id, of 16 hexadecimal digits, and its advertising id, in the form of a UUID.
std::string AndroidId();
std::string AdvertisingId();

/// The first line of a file of the system; empty when it cannot be read.
std::string ReadSystemLine(const char* path);

}  // namespace adit::device
