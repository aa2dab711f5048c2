#pragma once

#include <cstdint>
#include <string>

namespace adit::platform {

/// Processor and storage figures from the game's Android classes. All but the SDK version are kept once they are not
/// zero or empty.
struct HWInfo {
    static int32_t getSDKVersion();
    static std::string getCpuName();
    static uint32_t getCpuCoreNumber();

    // In kHz; 100 when the device does not tell.
    static int32_t getCpuMaxFre();
    static int32_t getCpuCurFre();

    // In MiB.
    static int64_t getRomTotleMemSize();
    static int64_t getRoamAvaliableMemSize();
    static int64_t getSDTotleMemSize();
    static int64_t getSDAvaliableMemSize();
};

}  // namespace adit::platform
