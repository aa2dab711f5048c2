#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace adit::platform {

/// Estimates how fast the device is, from its processor, its storage and the name of its graphics processor.
class Performance {
public:
    /// A row of a graphics-processor family's table.
    struct DrawPerformance {
        int32_t version = 0;
        int32_t fill = 0;
        int32_t triangles = 0;
    };
    using Table = std::span<const DrawPerformance>;

    // Version, pixel fill rate and triangle rate of each graphics-processor family. The closest row is the first that
    // is not above the version, so the order matters where it does not descend.
    static constexpr DrawPerformance powervrInfo[] = {
        {6430, 6400, 30}, {6230, 6000, 30}, {554, 2000, 100}, {544, 1300, 55}, {543, 1200, 55}, {545, 500, 40},
        {540, 400, 30},   {535, 200, 20},   {531, 150, 15},   {530, 120, 12},  {520, 100, 10}};
    static constexpr DrawPerformance nvidiaInfo[] = {{4, 6400, 0}, {3, 1600, 0}, {2, 1200, 0}};
    static constexpr DrawPerformance adrenoInfo[] = {
        {420, 10000, 0},  {330, 6000, 0},  {320, 3200, 0}, {305, 800, 80}, {302, 600, 80}, {230, 2500, 125},
        {225, 2400, 125}, {220, 1600, 88}, {205, 540, 57}, {203, 600, 50}, {200, 245, 42}};
    static constexpr DrawPerformance maliInfo[] = {{760, 10000, 0}, {720, 10000, 0}, {678, 8000, 0}, {658, 8000, 0},
                                                   {628, 6000, 0},  {624, 6000, 0},  {622, 5000, 0}, {604, 5000, 0},
                                                   {450, 1100, 50}, {400, 400, 30},  {300, 300, 30}, {200, 275, 16}};
    static constexpr DrawPerformance gcInfo[] = {
        {4000, 2500, 200}, {2000, 1250, 100}, {1000, 650, 50}, {800, 325, 35}, {400, 150, 15}};

    static Performance& defaultPerformance();

    /// Estimated once.
    int32_t getRank();

    static int32_t estimateRank();
    static std::string getRankInString();

    /// 0 for a renderer of which nothing is known.
    static int32_t estimateRankForRenderer(std::string_view renderer);

    static float discountForMultiCore(float cores) { return (cores + 3) / (cores + 1) * 0.5f; }
    static int32_t rankWith(int32_t cores, int32_t fill, int32_t triangles);

    static std::optional<DrawPerformance> getDrawPerformance(int32_t version, Table table);
    static std::optional<DrawPerformance> getDrawPerformanceForPowerVRVersion(int32_t version);

    /// The first row that is not above the version, or else the last.
    static std::optional<DrawPerformance> getClosedDrawPerformance(int32_t version, Table table);

    // These take the name in lower case.
    static int32_t rankForPowerVRSeries(std::string_view renderer);
    static int32_t rankForAdrenoSeries(std::string_view renderer);
    static int32_t rankForGeforceSeries(std::string_view renderer);
    static int32_t rankForMaliSeries(std::string_view renderer);
    static int32_t rankForVivanteGCSeries(std::string_view renderer);

private:
    std::optional<int32_t> m_Rank;
};

}  // namespace adit::platform
