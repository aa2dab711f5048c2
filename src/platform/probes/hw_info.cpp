/*
 * Asks the game's Java classes for processor and storage figures and remembers the answers. A
 * getter hands Cached a Java method name and a function that fetches it; Cached calls that
 * function when it holds no useful value yet.
 */
#include "platform/probes/hw_info.h"

#include "base/error.h"
#include "base/statics.h"
#include "base/text.h"
#include "game/util/p_util.h"

namespace adit::platform {
namespace {

using device::AndroidObject;

constexpr std::string_view kCpuInfo = "com.DefaultCompany.HWInfo.CPUInfo";
constexpr std::string_view kMemoryInfo = "com.DefaultCompany.HWInfo.MemoryInfo";

// The local Cache type gives each T a map of its own, keyed by method name. A zero or empty answer
// is fetched again next time, and so is one whose fetch threw, since the entry is then still at
// its default.
template <class T>
T Cached(std::string_view method, T (*fetch)(std::string_view method)) {
    struct Cache : base::TextMap<T> {};
    T& value = base::Static<Cache>()[std::string(method)];
    if (value == T()) value = fetch(method);
    return value;
}

std::string CpuText(std::string_view method) {
    const auto text = AndroidObject::New(kCpuInfo).Call<AndroidObject>(method);
    return text ? game::PUtil::AStringToCString(text) : "";
}

int32_t CpuNumber(std::string_view method) {
    return AndroidObject::New(kCpuInfo).Call<int32_t>(method);
}

int32_t Frequency(std::string_view method) {
    const std::string text = CpuText(method);
    // As 100 is not zero it is cached, so a silent device is not asked again.
    if (text.empty()) return 100;
    const auto frequency = base::ParseNumber<int32_t>(text);
    if (!frequency || *frequency < 0) throw base::Error("{} answered \"{}\", which is not a frequency", method, text);
    return *frequency;
}

// Divides by 1048576, so 3221225472 becomes 3072.
int64_t Mebibytes(std::string_view method) {
    return AndroidObject::New(kMemoryInfo).Call<int64_t>(method) / (1 << 20);
}

}  // namespace

int32_t HWInfo::getSDKVersion() {
    return AndroidObject::New(kMemoryInfo).Call<int32_t>("getSDKVersion");
}

std::string HWInfo::getCpuName() {
    return Cached("getCpuName", CpuText);
}

uint32_t HWInfo::getCpuCoreNumber() {
    return static_cast<uint32_t>(Cached("getNumCores", CpuNumber));
}

int32_t HWInfo::getCpuMaxFre() {
    return Cached("getMaxCpuFreq", Frequency);
}

// Cached like the maximum, so this is the first frequency read and not a live one. The available
// sizes below behave alike.
int32_t HWInfo::getCpuCurFre() {
    return Cached("getCurCpuFreq", Frequency);
}

int64_t HWInfo::getRomTotleMemSize() {
    return Cached("getRomTotleMemSize", Mebibytes);
}

int64_t HWInfo::getRoamAvaliableMemSize() {
    return Cached("getRomAvailableMemSize", Mebibytes);
}

int64_t HWInfo::getSDTotleMemSize() {
    return Cached("getSDTotleMemSize", Mebibytes);
}

int64_t HWInfo::getSDAvaliableMemSize() {
    return Cached("getSDAvailableMemSize", Mebibytes);
}

}  // namespace adit::platform
