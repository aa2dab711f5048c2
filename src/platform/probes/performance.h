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
