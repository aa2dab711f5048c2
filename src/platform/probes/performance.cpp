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

// The closest row is the first that is not above the version, so the order matters where it does not descend.
constexpr Row kPowerVr[] = {{6430, 6400, 30}, {6230, 6000, 30}, {554, 2000, 100}, {544, 1300, 55},
                            {543, 1200, 55},  {545, 500, 40},   {540, 400, 30},   {535, 200, 20},
                            {531, 150, 15},   {530, 120, 12},   {520, 100, 10}};
constexpr Row kNvidia[] = {{4, 6400, 0}, {3, 1600, 0}, {2, 1200, 0}};
constexpr Row kAdreno[] = {{420, 10000, 0}, {330, 6000, 0},   {320, 3200, 0},   {305, 800, 80},
                           {302, 600, 80},  {230, 2500, 125}, {225, 2400, 125}, {220, 1600, 88},
                           {205, 540, 57},  {203, 600, 50},   {200, 245, 42}};
constexpr Row kMali[] = {{760, 10000, 0}, {720, 10000, 0}, {678, 8000, 0}, {658, 8000, 0},
                         {628, 6000, 0},  {624, 6000, 0},  {622, 5000, 0}, {604, 5000, 0},
                         {450, 1100, 50}, {400, 400, 30},  {300, 300, 30}, {200, 275, 16}};
constexpr Row kVivante[] = {{4000, 2500, 200}, {2000, 1250, 100}, {1000, 650, 50}, {800, 325, 35}, {400, 150, 15}};

int32_t Truncate(double score) {
    return static_cast<int32_t>(std::clamp<double>(score, INT32_MIN, INT32_MAX));
}

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

int32_t NumberAfter(std::string_view renderer, std::string_view word) {
    size_t index = renderer.find(word);
    return game::PUtil::transferString2IntFrom(renderer, index);
}

Row RowFor(int32_t version, Performance::Table table) {
    const std::optional<Row> exact = Performance::getDrawPerformance(version, table);
    return exact ? *exact : *Performance::getClosedDrawPerformance(version, table);
}

int32_t RankOf(Row row, int32_t cores = 1) {
    return Performance::rankWith(cores, row.fill, row.triangles);
}

/// For a name in which the number of cores may follow the version, as in "mali-t760 mp8".
int32_t RankWithCores(std::string_view renderer, std::string_view word, Performance::Table table) {
    size_t index = std::min(renderer.find(word), renderer.size());
    const int32_t version = game::PUtil::transferString2IntFrom(renderer, index);
    index += 2;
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
    if (!m_Rank) m_Rank = estimateRank();
    return *m_Rank;
}

int32_t Performance::estimateRank() {
    const device::SystemInfo& system = device::SystemInfo::Instance();
    const int32_t wholeMegahertz = HWInfo::getCpuMaxFre() / 1024;
    const int32_t processor =
        ProcessorScore(std::clamp(system.ProcessorCount(), 1, 12), static_cast<float>(wholeMegahertz));
    const int32_t graphicsMemory = std::clamp(system.GraphicsMemorySize(), 0, 500);
    int32_t graphics = estimateRankForRenderer(system.GraphicsDeviceName());
    if (graphics == 0) graphics = 1000;
    return Truncate(static_cast<double>(graphics) + StorageScore() + graphicsMemory +
                    std::min(processor, graphics / 2));
}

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
    if (Contains(name, "gc")) return rankForVivanteGCSeries(name);
    if (const int32_t fill = device::SystemInfo::Instance().PixelFillRate(); fill != -1) return rankWith(1, fill, 0);
    base::Log::Warning("Unknown GPU:{}", renderer);
    return 0;
}

int32_t Performance::rankWith(int32_t cores, int32_t fill, int32_t triangles) {
    const auto count = static_cast<float>(std::max(cores, 0));
    return Truncate(discountForMultiCore(count) * count * static_cast<float>(int64_t{fill} + triangles));
}

std::optional<Row> Performance::getDrawPerformance(int32_t version, Table table) {
    for (const Row& row : table)
        if (row.version == version) return row;
    return std::nullopt;
}

std::optional<Row> Performance::getDrawPerformanceForPowerVRVersion(int32_t version) {
    return getDrawPerformance(version, kPowerVr);
}

std::optional<Row> Performance::getClosedDrawPerformance(int32_t version, Table table) {
    for (const Row& row : table)
        if (row.version <= version || &row == &table.back()) return row;
    return std::nullopt;
}

int32_t Performance::rankForPowerVRSeries(std::string_view renderer) {
    return RankWithCores(renderer, "vr", kPowerVr);
}

int32_t Performance::rankForAdrenoSeries(std::string_view renderer) {
    return RankOf(RowFor(NumberAfter(renderer, "adreno"), kAdreno)) * 3 / 5;
}

int32_t Performance::rankForGeforceSeries(std::string_view renderer) {
    if (Contains(renderer, "tegra")) {
        const int32_t version = NumberAfter(renderer, "tegra");
        return version == 0 ? 5000 : RankOf(RowFor(version, kNvidia));
    }
    const int32_t version = NumberAfter(renderer, "geforce");
    return version > 15 ? rankWith(1, 1600, 120) : version <= 12 ? rankWith(1, 1200, 71) : 0;
}

int32_t Performance::rankForMaliSeries(std::string_view renderer) {
    return RankWithCores(renderer, "mali", kMali);
}

int32_t Performance::rankForVivanteGCSeries(std::string_view renderer) {
    const int32_t version = NumberAfter(renderer, "gc");
    const Row row = RowFor(version, kVivante);
    if (version == 800 && renderer.ends_with("g+")) return rankWith(1, row.fill + 250, row.triangles + 25);
    if (version == 800 && renderer.ends_with("lp")) return rankWith(1, row.fill - 10, row.triangles - 30);
    if (version == 1000 && renderer.ends_with('t')) return rankWith(1, 2800, 200);
    return RankOf(row);
}

}  // namespace adit::platform
