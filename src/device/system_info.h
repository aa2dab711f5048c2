#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/enum_names.h"

namespace adit::device {

constexpr std::string_view kEngineVersion = "1.0.0";

enum class RuntimePlatform { Editor, Android, IPhone, WebGL, MacOS, Other = 25 };

constexpr auto EnumNames(RuntimePlatform) {
    using enum RuntimePlatform;
    return base::Names<RuntimePlatform>({{"Editor", Editor},
                                         {"Android", Android},
                                         {"IPhone", IPhone},
                                         {"WebGL", WebGL},
                                         {"MacOS", MacOS},
                                         {"Other", Other}});
}

enum class Reachability { None, Carrier, Local };

constexpr auto EnumNames(Reachability) {
    using enum Reachability;
    return base::Names<Reachability>({{"None", None}, {"Carrier", Carrier}, {"Local", Local}});
}

struct NetworkInterface {
    std::string description;

    /// Upper-case hexadecimal digits; empty when it has none.
    std::string physicalAddress;
};

/// What the device says about itself and about the installed application.
class SystemInfo {
public:
    static SystemInfo& Instance();
    virtual ~SystemInfo() = default;

    virtual RuntimePlatform Platform() const = 0;
    virtual std::string ProductName() const = 0;
    virtual std::string PackageName() const = 0;
    virtual std::string AppVersion() const = 0;

    virtual std::string DeviceName() const = 0;
    virtual std::string DeviceModel() const = 0;
    virtual std::string UniqueIdentifier() const = 0;
    virtual std::string OperatingSystem() const = 0;

    /// As in "de".
    virtual std::string Language() const = 0;

    /// As in "DE"; empty when unknown.
    virtual std::string Country() const = 0;

    virtual int32_t ProcessorCount() const = 0;
    virtual std::string GraphicsDeviceName() const = 0;

    /// In MiB.
    virtual int32_t GraphicsMemorySize() const = 0;

    /// -1 when unknown.
    virtual int32_t PixelFillRate() const = 0;

    virtual Reachability NetworkReachability() const = 0;
    virtual std::vector<NetworkInterface> NetworkInterfaces() const = 0;

    /// The IPv4 addresses that the device's own host name resolves to, as dotted texts.
    virtual std::vector<std::string> HostAddresses() const = 0;

    virtual void OpenUrl(const std::string& url) = 0;
};

}  // namespace adit::device
