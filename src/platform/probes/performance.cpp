/*
 * Turns a renderer name and a few hardware figures into one score. The name selects a family, the
 * number in it selects a table row, and the row's rates are scaled by the number of cores.
 * estimateRank adds storage, graphics memory and a capped processor share to that, and getRank
 * keeps the result on the shared instance.
 */
#include "platform/probes/performance.h"

#include <algorithm>

#include "base/log.h"
#include "base/statics.h"
#include "base/text.h"
#include "device/system_info.h"
#include "game/util/p_util.h"
#include "platform/probes/hw_info.h"

namespace adit::platform {
namespace {

using Row = Performance::DrawPerformance;

// Clamps first, because converting a double outside the range of int32_t is undefined.
int32_t Truncate(double score) {
    return static_cast<int32_t>(std::clamp<double>(score, INT32_MIN, INT32_MAX));
}

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

// The word must occur in the name: find's result is used as the start without a check.
int32_t NumberAfter(std::string_view renderer, std::string_view word) {
    size_t index = renderer.find(word);
    return game::PUtil::transferString2IntFrom(renderer, index);
}

// The exact match goes first because the tables do not always descend. PowerVR 545 has its own row
// of 500 and 40, but the closest search alone would stop at 544, which stands before it. The
// dereference relies on a table with at least one row.
Row RowFor(int32_t version, Performance::Table table) {
    const std::optional<Row> exact = Performance::getDrawPerformance(version, table);
    return exact ? *exact : *Performance::getClosedDrawPerformance(version, table);
}

int32_t RankOf(Row row, int32_t cores = 1) {
    return Performance::rankWith(cores, row.fill, row.triangles);
}

/// For a name in which the number of cores may follow the version, as in "mali-t760 mp8".
int32_t RankWithCores(std::string_view renderer, std::string_view word, Performance::Table table) {
    // A word that is not found starts the search at the end of the name instead of beyond it.
    size_t index = std::min(renderer.find(word), renderer.size());
    const int32_t version = game::PUtil::transferString2IntFrom(renderer, index);
    index += 2;
    // A missing number of cores counts as one. For "mali-t760 mp8", 8 cores and a fill rate of
    // 10000 give about 48888.
    return RankOf(RowFor(version, table), std::max(game::PUtil::transferString2IntFrom(renderer, index), 1));
}

int32_t ProcessorScore(int32_t cores, float megahertz) {
    const auto count = static_cast<float>(cores);
    return Truncate(Performance::discountForMultiCore(count) * (count * megahertz));
}

int32_t StorageScore() {
    return static_cast<int32_t>(std::min<int64_t>(500, HWInfo::getRomTotleMemSize()));
}

}  // namespace

Performance& Performance::defaultPerformance() {
    return base::Static<Performance>();
}

int32_t Performance::getRank() {
    // An optional, so even a rank of 0 is kept and not estimated again.
    if (!m_Rank) m_Rank = estimateRank();
    return *m_Rank;
}

int32_t Performance::estimateRank() {
    const device::SystemInfo& system = device::SystemInfo::Instance();
    // Whole-number division: 2000000 kHz gives 1953, and the 100 of a silent device gives 0, which
    // leaves the processor without a score.
    const int32_t wholeMegahertz = HWInfo::getCpuMaxFre() / 1024;
    const int32_t processor =
        ProcessorScore(std::clamp(system.ProcessorCount(), 1, 12), static_cast<float>(wholeMegahertz));
    const int32_t graphicsMemory = std::clamp(system.GraphicsMemorySize(), 0, 500);
    int32_t graphics = estimateRankForRenderer(system.GraphicsDeviceName());
    // An unknown renderer counts as 1000, which also lets the processor add up to 500 below.
    if (graphics == 0) graphics = 1000;
    // The processor adds at most half the graphics score, so a fast one cannot hide weak graphics.
    // An Adreno 320 scores 1920; with 4 cores at 1953 the processor's 5468 is cut to 960, and with
    // 500 each for storage and memory the rank is 3880.
    return Truncate(static_cast<double>(graphics) + StorageScore() + graphicsMemory +
                    std::min(processor, graphics / 2));
}

// Shows graphics memory, core count and renderer score without the limits and the fallback of
// estimateRank, so the parts need not add up to getRank.
std::string Performance::getRankInString() {
    const device::SystemInfo& system = device::SystemInfo::Instance();
    return fmt::format("SM:{} GM:{} CPU:{} GPU:{}", StorageScore(), system.GraphicsMemorySize(),
                       ProcessorScore(system.ProcessorCount(), static_cast<float>(HWInfo::getCpuMaxFre()) / 1024),
                       estimateRankForRenderer(system.GraphicsDeviceName()));
}

int32_t Performance::estimateRankForRenderer(std::string_view renderer) {
    const std::string name = base::ToLower(renderer);
    if (Contains(name, "powervr") || Contains(name, "power vr")) return rankForPowerVRSeries(name);
    if (Contains(name, "adreno")) return rankForAdrenoSeries(name);
    if (Contains(name, "geforce") || Contains(name, "tegra")) return rankForGeforceSeries(name);
    if (Contains(name, "mali")) return rankForMaliSeries(name);
    // So short a word could turn up inside other names, so it is tried after the longer ones.
    if (Contains(name, "gc")) return rankForVivanteGCSeries(name);
    // A fill rate of -1 means unknown. With one core the discount is 1, so the rate itself is the
    // score.
    if (const int32_t fill = device::SystemInfo::Instance().PixelFillRate(); fill != -1) return rankWith(1, fill, 0);
    base::Log::Warning("Unknown GPU:{}", renderer);
    return 0;
}

int32_t Performance::rankWith(int32_t cores, int32_t fill, int32_t triangles) {
    const auto count = static_cast<float>(std::max(cores, 0));
    // The discount is 1 for one core and 0.7 for four, so four cores count as 2.8. The sum is
    // widened to 64 bits so that it cannot overflow.
    return Truncate(discountForMultiCore(count) * count * static_cast<float>(int64_t{fill} + triangles));
}

std::optional<Row> Performance::getDrawPerformance(int32_t version, Table table) {
    for (const Row& row : table)
        if (row.version == version) return row;
    return std::nullopt;
}

std::optional<Row> Performance::getDrawPerformanceForPowerVRVersion(int32_t version) {
    return getDrawPerformance(version, powervrInfo);
}

std::optional<Row> Performance::getClosedDrawPerformance(int32_t version, Table table) {
    for (const Row& row : table)
        if (row.version <= version || &row == &table.back()) return row;
    return std::nullopt;
}

int32_t Performance::rankForPowerVRSeries(std::string_view renderer) {
    return RankWithCores(renderer, "vr", powervrInfo);
}

int32_t Performance::rankForAdrenoSeries(std::string_view renderer) {
    // Multiplies before dividing to keep the fraction: 3200 becomes 9600, then 1920.
    return RankOf(RowFor(NumberAfter(renderer, "adreno"), adrenoInfo)) * 3 / 5;
}

int32_t Performance::rankForGeforceSeries(std::string_view renderer) {
    // Tested first, so a name with both words is ranked as a Tegra.
    if (Contains(renderer, "tegra")) {
        const int32_t version = NumberAfter(renderer, "tegra");
        return version == 0 ? 5000 : RankOf(RowFor(version, nvidiaInfo));
    }
    const int32_t version = NumberAfter(renderer, "geforce");
    return version > 15 ? rankWith(1, 1600, 120) : version <= 12 ? rankWith(1, 1200, 71) : 0;
}

int32_t Performance::rankForMaliSeries(std::string_view renderer) {
    return RankWithCores(renderer, "mali", maliInfo);
}

int32_t Performance::rankForVivanteGCSeries(std::string_view renderer) {
    const int32_t version = NumberAfter(renderer, "gc");
    const Row row = RowFor(version, gcInfo);
    // Suffixes mark variants of the same version: a plain 800 scores 360, "g+" 635 and "lp" 320.
    if (version == 800 && renderer.ends_with("g+")) return rankWith(1, row.fill + 250, row.triangles + 25);
    if (version == 800 && renderer.ends_with("lp")) return rankWith(1, row.fill - 10, row.triangles - 30);
    if (version == 1000 && renderer.ends_with('t')) return rankWith(1, 2800, 200);
    return RankOf(row);
}

}  // namespace adit::platform
