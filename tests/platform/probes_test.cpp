/*
 * Checks how hardware figures and calls into Android classes become plain values, and what stands
 * in when a source fails. Tests feed the probes through the engine's settings, through package
 * files or by defining methods on Android objects, and one reads the real machine. Definitions
 * have to be in place before the first reading, because a fetched figure is kept.
 */
#include <fstream>

#include <gmock/gmock.h>

#include "device/lifecycle.h"
#include "device/system_info.h"
#include "platform/probes/android_util.h"
#include "platform/probes/hw_info.h"
#include "platform/probes/performance.h"
#include "support/test_engine.h"

namespace adit::platform {
namespace {

using device::AndroidObject;
using test::TestEngine;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(Performance, RanksRenderersByFamily) {
    TestEngine engine;
    const std::pair<const char*, int> cases[] = {
        {"Mali-T760 MP8", 48888},  {"Mali-100", 291},         {"Mali-400 MP2000000000", INT32_MAX},
        {"Adreno (TM) 640", 6000}, {"Adreno 305", 528},       {"PowerVR Rogue GE8320", 6430},
        {"PowerVR SGX 545", 540},  {"PowerVR SGX 546", 1355}, {"Power VR SGX 544MP2", 2258},
        {"NVIDIA Tegra", 5000},    {"Tegra 3", 1600},         {"GeForce 12", 1271},
        {"GeForce 14", 0},         {"GeForce 16", 1720},      {"GC800 G+", 635},
        {"GC800 LP", 320},         {"GC1000T", 3000},         {"Mystery", 0},
    };
    // The core count in `Mali-400 MP2000000000` would overflow, so the rank stops at `INT32_MAX`.
    // `GeForce 14` ranks 0 just as `Mystery` does, but the log check below shows that it does not
    // count as unknown.
    for (const auto& [name, rank] : cases) EXPECT_EQ(Performance::estimateRankForRenderer(name), rank) << name;
    EXPECT_THAT(engine.Lines(), ElementsAre(testing::Field(&base::LogLine::message, "Unknown GPU:Mystery")));
}

TEST(Performance, AddsUpClampedScoresAndHardwareFiguresAreFetchedOnce) {
    TestEngine engine({.settings = {{"graphicsDeviceName", "GeForce 14"}, {"graphicsMemorySize", "800"}}});
    int fetches = 0;
    AndroidObject::New("com.DefaultCompany.HWInfo.CPUInfo")
        .Define("getMaxCpuFreq", [&] { return ++fetches, device::AndroidString("2048000"); })
        .Define("getCurCpuFreq", [] { return AndroidObject(); });
    // One byte short of 301 MiB, so the figure is rounded down and reads 300.
    AndroidObject::New("com.DefaultCompany.HWInfo.MemoryInfo").Define("getRomTotleMemSize", [] {
        return int64_t{301 << 20} - 1;
    });

    // Graphics memory of 800 adds no more than 500 to the rank, while the text below still shows
    // the unclamped 800.
    EXPECT_EQ(Performance::defaultPerformance().getRank(), 300 + 500 + 1000 / 2 + 1000);
    EXPECT_THAT(Performance::getRankInString(), testing::MatchesRegex("SM:300 GM:800 CPU:[0-9]+ GPU:0"));
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(HWInfo::getCpuCurFre(), 100);
    EXPECT_GT(HWInfo::getCpuCoreNumber(), 0);
    EXPECT_GT(HWInfo::getSDTotleMemSize(), 0);
}

TEST(HWInfo, TheFiguresComeFromTheMachineEvenWithoutFrequencyFiles) {
    TestEngine engine;
    // The renderer draws into main memory.
    EXPECT_GT(device::SystemInfo::Instance().GraphicsMemorySize(), 64);

    std::ifstream cpuinfo("/proc/cpuinfo");
    const std::string listing((std::istreambuf_iterator<char>(cpuinfo)), std::istreambuf_iterator<char>());
    // Without either of these sources the comparison with 100'000 would fail on a machine that
    // simply does not publish its speed.
    if (listing.find("cpu MHz") == std::string::npos &&
        !std::filesystem::exists("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"))
        GTEST_SKIP() << "this machine tells no processor speed";
    // In kHz: any processor of today runs faster than 100 MHz, where 100 kHz stands for a speed that is not known.
    EXPECT_GT(HWInfo::getCpuCurFre(), 100'000);
    EXPECT_GE(HWInfo::getCpuMaxFre(), HWInfo::getCpuCurFre());
}

TEST(AndroidUtil, AnswersFromThePackageAndTurnsFailuresIntoDefaults) {
    TestEngine engine(
        {.files = {{"StreamingAssets/d/a", "A"}, {"secret", "S"}}, .settings = {{"systemLocale", "de_AT"}}});
    // The path is relative to `StreamingAssets`. The file `secret` lies beside that folder, so
    // `../secret` below names a file that exists and is refused for its place, not for being
    // absent.
    EXPECT_EQ(AndroidUtil::ReadStreamingAsset("d/a", true), "A");
    EXPECT_THAT(AndroidUtil::ListPackageFiles("d").value(), ElementsAre("a"));
    EXPECT_EQ(AndroidUtil::GetSimISOCountry(), "AT");
    AndroidUtil::SetSharedPreference("key", "value");

    AndroidUtil::TryRequestPermission("camera", 1, "title", "content", "yes");
    // The request returns before it is granted; the permission appears with the next frame.
    EXPECT_FALSE(AndroidUtil::HasPermission("camera"));
    engine.Step();
    EXPECT_TRUE(AndroidUtil::HasPermission("camera"));

    EXPECT_EQ(AndroidUtil::ReadStreamingAsset("../secret", true), std::nullopt);
    AndroidUtil::CallStatic("com.example.Missing", "run");
    AndroidUtil::CallAndroidUtilStatic("hasPermission");
    EXPECT_EQ(AndroidUtil::CallAndroidUtilStatic<int32_t>("GetAppVersion"), 0);
    // Each of the four calls above logs one error, in this order, and none of them throws.
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("outside the package"), HasSubstr("no Android class"),
                                                 HasSubstr("no method hasPermission"), HasSubstr("wrong type")));
}

TEST(AndroidUtil, ARestartHandsItsSessionIdToTheNextRun) {
    const test::TempFolder data;
    {
        // The first engine must be gone before the second starts, while the data folder outlives
        // both and carries the id across.
        TestEngine engine({.dataFolder = data.Path()});
        AndroidUtil::RestartApp("s1");
        EXPECT_TRUE(engine.App().IsQuitRequested() && device::IsRestartRequested());
    }
    TestEngine engine({.dataFolder = data.Path()});
    EXPECT_EQ(AndroidUtil::GetLastSessionId(true), "s1");
    // The read with `true` has used up the id, so a further read finds nothing.
    EXPECT_EQ(AndroidUtil::GetLastSessionId(false), std::nullopt);
}

}  // namespace
}  // namespace adit::platform
