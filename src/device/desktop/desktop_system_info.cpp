#include "device/desktop/desktop_system_info.h"

#include <cstdlib>
#include <fstream>
#include <thread>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netpacket/packet.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "base/digest.h"
#include "base/log.h"
#include "engine/application.h"

namespace adit::device {
namespace {

const base::Settings& Settings() {
    return engine::Application::Instance().Settings();
}

utsname SystemNames() {
    utsname names{};
    uname(&names);
    return names;
}

/// The language and the country of a locale such as "de_DE.UTF-8".
std::vector<std::string> Locale() {
    std::string locale = Settings().Text("systemLocale");
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && locale.empty()) locale = value;
    locale.resize(std::min(locale.find_first_of(".@"), locale.size()));
    if (locale.empty() || locale == "C" || locale == "POSIX") locale = "en_US";
    return base::Split(locale + '_', '_');
}

template <class Visit>
void ForEachAddress(Visit visit) {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) return;
    const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owner(first, freeifaddrs);
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next)
        if (entry->ifa_addr) visit(*entry);
}

}  // namespace

SystemInfo& SystemInfo::Instance() {
    return base::Static<DesktopSystemInfo>();
}

std::string ReadSystemLine(const char* path) {
    std::string line;
    std::ifstream file(path);
    std::getline(file, line);
    return std::string(base::Trim(line));
}

std::string MachineId(std::string_view purpose) {
    struct Seed {
        std::string text = Settings().Has("deviceSeed") ? Settings().Text("deviceSeed")
                                                        : ReadSystemLine("/etc/machine-id") + SystemNames().nodename;
    };
    return base::Md5Hex(fmt::format("adit/{}/{}", purpose, base::Static<Seed>().text));
}

std::string AndroidId() {
    return MachineId("android").substr(0, 16);
}

std::string AdvertisingId() {
    std::string id = MachineId("advertising");
    for (const size_t dash : {8, 13, 18, 23}) id.insert(dash, 1, '-');
    return id;
}

std::optional<Reachability> FindReachability(const base::Settings& settings) {
    if (!settings.Has("networkReachability")) return std::nullopt;
    const auto named = base::EnumByName<Reachability>(settings.Text("networkReachability"));
    if (!named) settings.Fail("networkReachability", "must be None, Carrier or Local");
    return named;
}

RuntimePlatform DesktopSystemInfo::Platform() const {
    return engine::Application::Instance().IsEditor() ? RuntimePlatform::Editor : RuntimePlatform::Android;
}

std::string DesktopSystemInfo::ProductName() const {
    return Settings().Text("productName", "Adit");
}

std::string DesktopSystemInfo::PackageName() const {
    return Settings().Text("packageName", "com.adit.game");
}

std::string DesktopSystemInfo::AppVersion() const {
    return Settings().Text("appVersion", "1.21.0");
}

std::string DesktopSystemInfo::DeviceName() const {
    return SystemNames().nodename;
}

std::string DesktopSystemInfo::DeviceModel() const {
    const std::string model = ReadSystemLine("/sys/class/dmi/id/product_name");
    return model.empty() ? SystemNames().machine : model;
}

std::string DesktopSystemInfo::UniqueIdentifier() const {
    return MachineId("device");
}

std::string DesktopSystemInfo::OperatingSystem() const {
    const utsname names = SystemNames();
    return fmt::format("{} {}", names.sysname, names.release);
}

std::string DesktopSystemInfo::Language() const {
    return Locale()[0];
}

std::string DesktopSystemInfo::Country() const {
    return Locale()[1];
}

int32_t DesktopSystemInfo::ProcessorCount() const {
    return static_cast<int32_t>(std::thread::hardware_concurrency());
}

std::string DesktopSystemInfo::GraphicsDeviceName() const {
    return Settings().Text("graphicsDeviceName", "Software renderer");
}

// The renderer draws with the processor, into main memory, which is therefore all the graphics memory that it has.
int32_t DesktopSystemInfo::GraphicsMemorySize() const {
    if (Settings().Has("graphicsMemorySize")) return Settings().Int("graphicsMemorySize");
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<int32_t>(std::min<int64_t>(int64_t{pages} * pageSize >> 20, INT32_MAX));
}

int32_t DesktopSystemInfo::PixelFillRate() const {
    return Settings().Int("pixelFillRate", -1);
}

Reachability DesktopSystemInfo::NetworkReachability() const {
    if (const auto fixed = FindReachability(Settings())) return *fixed;
    Reachability reachability = Reachability::None;
    ForEachAddress([&](const ifaddrs& entry) {
        const bool isInternet = entry.ifa_addr->sa_family == AF_INET || entry.ifa_addr->sa_family == AF_INET6;
        if (isInternet && (entry.ifa_flags & (IFF_RUNNING | IFF_LOOPBACK)) == IFF_RUNNING)
            reachability = Reachability::Local;
    });
    return reachability;
}

std::vector<NetworkInterface> DesktopSystemInfo::NetworkInterfaces() const {
    std::vector<NetworkInterface> interfaces;
    ForEachAddress([&](const ifaddrs& entry) {
        if (entry.ifa_addr->sa_family != AF_PACKET) return;
        const auto& link = *reinterpret_cast<const sockaddr_ll*>(entry.ifa_addr);
        const size_t size = entry.ifa_flags & IFF_LOOPBACK ? 0 : std::min<size_t>(link.sll_halen, sizeof link.sll_addr);
        const base::BytesView address(reinterpret_cast<const char*>(link.sll_addr), size);
        interfaces.push_back({entry.ifa_name, base::ToHex(address, base::LetterCase::Upper)});
    });
    return interfaces;
}

std::vector<std::string> DesktopSystemInfo::HostAddresses() const {
    const addrinfo wanted{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
    addrinfo* first = nullptr;
    if (getaddrinfo(DeviceName().c_str(), nullptr, &wanted, &first) != 0) return {};
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> owner(first, freeaddrinfo);

    std::vector<std::string> addresses;
    for (const addrinfo* entry = first; entry; entry = entry->ai_next) {
        char text[INET_ADDRSTRLEN];
        if (inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr, text, sizeof text))
            addresses.emplace_back(text);
    }
    return addresses;
}

void DesktopSystemInfo::OpenUrl(const std::string& url) {
    base::Log::Info("opening {}", url);
}

}  // namespace adit::device
