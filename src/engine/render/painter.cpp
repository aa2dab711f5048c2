#include "engine/render/painter.h"

#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fmt/core.h>

#include "engine/number_guards.h"
#include "engine/render/painter_routines.h"

namespace adit::engine {
namespace {

using painting::Gather;
using painting::kRun;
using painting::kWhite;
using painting::Mix;
using painting::Multiply;
using painting::NearestPicks;
using painting::NearestTexel;
using painting::RowMix;
using painting::Spread;

/// The routines of the width in use, from the first call that paints on.
std::atomic<const painting::Routines*> g_Routines = nullptr;

const painting::Routines& Routines() {
    const painting::Routines* routines = g_Routines.load(std::memory_order_relaxed);
    if (!routines) g_Routines = routines = &painting::RoutinesOf(ChosenPainterWidth());
    return *routines;
}

/// A plain blend or copy where the tint is white.
void TintOver(Pixel* below, const Pixel* above, int count, Pixel tint, bool replace) {
    if (tint == kWhite)
        return replace ? void(std::copy_n(above, count, below)) : Routines().blendOver(below, above, count);
    Routines().tintOver(below, above, count, tint, replace);
}

/// Rounded down, whatever the signs.
int64_t FloorDivide(int64_t number, int64_t by) {
    return number / by - (number % by != 0 && (number < 0) != (by < 0));
}

/// An index that repeats every `size`, brought into 0 to `size`.
int Wrapped(int index, int size) {
    return index % size + (index % size < 0 ? size : 0);
}

/// The first pixel, from `low` to `high`, whose centre is not before the edge.
int FirstPixel(double edge, int low, int high) {
    return static_cast<int>(std::ceil(Within<double>(edge - 0.5, low, high)));
}

/// How many pixels of a row are blended in one go, a whole number of runs.
constexpr int kBlended = 16 * kRun;

/// Where a texture is enlarged along rows that go across the bitmap, the pixels of several rows fall between the same
/// two rows of texels at the same places along them. What they read along the rows is kept from one row of pixels to
/// the next, and only how they mix between the two is worked out again.
struct KeptRows {
    /// Where each run's first and last pixels fall on the texture, for the span at hand.
    std::vector<int> across, down;

    /// Where the kept runs fell across the texture, and how long each is: a span from the same pixel, along the same
    /// row of texels, reads again only the runs that fall elsewhere. Nothing is kept while `kept` is false.
    std::vector<int> keptAcross, keptLengths;
    int left = 0;
    int64_t row = 0;
    bool kept = false;

    /// The rows read: mixed along the two rows of texels, or with a texture that is not smooth, the texels themselves.
    std::vector<Pixel> upper, lower;

    /// The span's pixels, mixed between the two.
    std::vector<Pixel> mixed;
};

class Sampler {
public:
    explicit Sampler(const Brush& brush)
        : m_Pixels(brush.texture->GetBitmap().Pixels().data()),
          m_Width(brush.texture->GetBitmap().Width()),
          m_Height(brush.texture->GetBitmap().Height()),
          m_Repeat(brush.repeat),
          m_Smooth(brush.texture->Smooth()) {}

    /// What lies from one texture coordinate to another, in the run or, where it is a piece of a row, in the texture.
    /// Without `quick`, each pixel is worked out on its own, as the quicker ways have to find it too.
    const Pixel* Read(std::span<Pixel> run, const Vector2& first, const Vector2& last, bool quick = true) const {
        return Read(run, ReachOf(first, last), quick);
    }

    /// Where the first pixel of some falls, in 256ths of a texel from the centre of the first, and how much further on
    /// the last does.
    struct Reach {
        int x, y, xDistance, yDistance;
    };

    /// As above, for where the run falls.
    const Pixel* Read(std::span<Pixel> run, const Reach& reach, bool quick = true) const {
        if (!quick) return EachAlone(run, WalkOf(reach, static_cast<int>(run.size()), false));
        if (const Pixel* read = ReadOfRow(run, reach)) return read;
        const Walk walk = WalkOf(reach, static_cast<int>(run.size()), true);
        if (m_Smooth ? Mixable(walk) : Pickable(walk)) {
            if (m_Smooth)
                Routines().mixAlong(MixOf(walk), run.data(), walk.count);
            else
                Routines().pickAlong(PicksOf(walk), run.data(), walk.count);
            return run.data();
        }
        return EachAlone(run, walk);
    }

    /// Read() for each run of `count` pixels, a run of kRun after another and the last perhaps shorter, from where
    /// each falls.
    void ReadRuns(const Reach* reaches, Pixel* out, int count) const {
        for (int done = 0; done < count; done += kRun, ++reaches) {
            const std::span<Pixel> run(out + done, std::min(count - done, kRun));
            const Pixel* read = Read(run, *reaches);
            if (read != run.data()) std::copy_n(read, run.size(), run.begin());
        }
    }

    /// What a span of `count` pixels from `left` reads, where every run of it falls on one row of the texture, and
    /// each as far down it: `across` has where the first and last pixels of each run fall across the texture, and
    /// `down` where they all fall down it. What it reads along the texture's rows is kept for the next span that
    /// falls at the same places. A run that is a piece of a row comes to the same here as read as such.
    const Pixel* ReadAlongRow(KeptRows& kept, int down, int left, int count) const {
        const int runs = (count + kRun - 1) / kRun;
        const auto lengthOf = [&](int run) { return std::min(count - run * kRun, kRun); };
        const auto reachOf = [&](int run) {
            return Reach{kept.across[2 * run], down, kept.across[2 * run + 1] - kept.across[2 * run], 0};
        };
        const Walk first = WalkOf(reachOf(0), lengthOf(0), true);
        const int64_t row = m_Smooth ? first.fineY >> 16 : NearestTexel(first.fineY);
        // A row of pixels further on may fall a 256th of a texel aside here and there, and make some runs longer or
        // shorter: only those are read again.
        if (!kept.kept || kept.left != left || kept.row != row) {
            kept.keptLengths.clear();
            kept.left = left;
            kept.row = row;
            kept.kept = true;
        }
        if (static_cast<int>(kept.upper.size()) < count) {
            kept.upper.resize(count);
            kept.lower.resize(count);
        }
        if (static_cast<int>(kept.keptLengths.size()) < runs) {
            kept.keptLengths.resize(runs, 0);
            kept.keptAcross.resize(2 * runs);
        }
        for (int run = 0; run < runs;) {
            const auto same = [&](int at) {
                return kept.keptLengths[at] == lengthOf(at) && kept.keptAcross[2 * at] == kept.across[2 * at] &&
                       kept.keptAcross[2 * at + 1] == kept.across[2 * at + 1];
            };
            if (same(run)) {
                ++run;
                continue;
            }
            int end = run;
            for (; end < runs && !same(end); ++end) {
                kept.keptLengths[end] = lengthOf(end);
                kept.keptAcross[2 * end] = kept.across[2 * end];
                kept.keptAcross[2 * end + 1] = kept.across[2 * end + 1];
            }
            const int from = run * kRun, length = std::min(end * kRun, count) - from;
            if (m_Smooth) {
                for (; run < end; ++run)
                    MixRows(WalkOf(reachOf(run), lengthOf(run), true), kept.upper.data() + run * kRun,
                            kept.lower.data() + run * kRun);
            } else {
                PickRuns(kept.across.data() + 2 * run, down, kept.upper.data() + from, length);
            }
            run = end;
        }
        if (!m_Smooth) return kept.upper.data();
        kept.mixed.resize(count);
        Routines().mixDown(kept.upper.data(), kept.lower.data(), static_cast<unsigned>((first.fineY >> 8) & 255),
                           kept.mixed.data(), count);
        return kept.mixed.data();
    }

    /// Where the texture is not smooth, the texels of each run of a span that falls along one row of it: at once where
    /// the width's routines can, and as ReadRuns() reads them otherwise. `across` has where each run's first and last
    /// pixels fall across the texture, and `down` where they all fall down it.
    void PickRuns(const int* across, int down, Pixel* out, int count) const {
        for (int done = 0; done < count; done += kRun, across += 2) {
            const int length = std::min(count - done, kRun);
            const Reach reach{across[0], down, across[1] - across[0], 0};
            const Walk walk = WalkOf(reach, length, true);
            const int64_t row = NearestTexel(walk.fineY);
            const painting::RowPicks picks{Row(static_cast<int>(std::clamp<int64_t>(row, 0, m_Height - 1))),
                                           m_Width,
                                           row >= 0 && row < m_Height,
                                           m_Repeat,
                                           walk.fineX,
                                           walk.xStep,
                                           length};
            if (!Routines().pickRun(picks, out + done)) ReadRuns(&reach, out + done, length);
        }
    }

    /// Texels of one row, from a column on, that pixels read one after another. Beyond its last texel, a texture that
    /// repeats starts the row again.
    struct TexelRow {
        const Pixel* texels;
        int column;
        int width;

        /// Calls `take(texels, done, count)` for each piece of `count` texels that lies along the row, from the
        /// `from`th on, until `length` are taken.
        template <class Take>
        void Pieces(int from, int length, const Take& take) const {
            int at = static_cast<int>((int64_t{column} + from) % width);
            for (int done = 0; done < length; at = 0) {
                const int count = std::min(length - done, width - at);
                take(texels + at, done, count);
                done += count;
            }
        }
    };

    /// Where each of that many pixels, from one texture coordinate to another, falls on one texel of a row as At()
    /// would find it, that row; none otherwise. Each run of them finds the same, since the coordinates change evenly.
    std::optional<TexelRow> SpanRow(int length, const Vector2& first, const Vector2& last) const {
        return RowOf(length, ReachOf(first, last));
    }

    /// The texels that a row of that many pixels reads from the texel at that column and row on, each pixel on one
    /// texel's centre; none where it would read beyond the texture's edge.
    std::optional<TexelRow> TexelsFrom(int column, int row, int length) const {
        return RowAt(column * 256, row * 256, length);
    }

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

private:
    Reach ReachOf(const Vector2& first, const Vector2& last) const {
        const int x = Subpixel(first.x, m_Width), y = Subpixel(1 - first.y, m_Height);
        return {x, y, Subpixel(last.x, m_Width) - x, Subpixel(1 - last.y, m_Height) - y};
    }

    /// SpanRow() for where they fall.
    std::optional<TexelRow> RowOf(int length, const Reach& reach) const {
        if (reach.xDistance != 256 * (length - 1) || reach.yDistance != 0) return std::nullopt;
        return RowAt(reach.x, reach.y, length);
    }

    /// Where each pixel of a run falls on one texel as At() would find it, the texels of the row that it reads; none
    /// otherwise.
    std::optional<TexelRow> RowAt(int x, int y, int length) const {
        if (m_Smooth && ((x | y) & 255) != 0) return std::nullopt;
        const int column = (x + 128) >> 8, row = (y + 128) >> 8;
        if (m_Repeat) return TexelRow{Row(Wrapped(row, m_Height)), Wrapped(column, m_Width), m_Width};
        if (column < 0 || row < 0 || row >= m_Height || column + length > m_Width) return std::nullopt;
        return TexelRow{Row(row), column, m_Width};
    }

    /// How a run that is not a piece of a row walks across the texture, in 65536ths of a texel from the centre of the
    /// first.
    struct Walk {
        int64_t fineX, fineY, xStep, yStep;
        int count;
    };

    /// Without `quick`, a texture that repeats is walked where the run falls, and not a whole number of periods back.
    [[gnu::always_inline]] Walk WalkOf(const Reach& reach, int count, bool quick) const {
        const int steps = std::max(count - 1, 1);
        // Most runs are whole, and a division by a constant is a multiplication.
        const auto per = [&](int distance) {
            return steps == kRun - 1 ? int64_t{distance} * 256 / (kRun - 1) : int64_t{distance} * 256 / steps;
        };
        Walk walk{int64_t{reach.x} * 256 + 128, int64_t{reach.y} * 256 + 128, per(reach.xDistance),
                  reach.yDistance == 0 ? 0 : per(reach.yDistance), count};
        if (m_Repeat && quick) {
            // A whole number of periods on, every texel is the same.
            const auto back = [](int64_t& fine, int size) {
                const int64_t period = int64_t{size} << 16;
                if (fine < 0 || fine >= period) fine -= FloorDivide(fine, period) * period;
            };
            back(walk.fineX, m_Width);
            back(walk.fineY, m_Height);
        }
        return walk;
    }

    /// What a run that is a piece of a row reads, in the run or in the texture; null for another run.
    [[gnu::always_inline]] const Pixel* ReadOfRow(std::span<Pixel> run, const Reach& reach) const {
        const int length = static_cast<int>(run.size());
        const std::optional<TexelRow> texels = RowOf(length, reach);
        if (!texels) return nullptr;
        if (texels->column + length <= texels->width) return texels->texels + texels->column;
        texels->Pieces(0, length,
                       [&](const Pixel* piece, int done, int count) { std::copy_n(piece, count, run.begin() + done); });
        return run.data();
    }

    /// Each pixel of a run, as At() finds it.
    const Pixel* EachAlone(std::span<Pixel> run, Walk walk) const {
        for (Pixel& pixel : run) {
            pixel = At(static_cast<int>(walk.fineX >> 8), static_cast<int>(walk.fineY >> 8));
            walk.fineX += walk.xStep;
            walk.fineY += walk.yStep;
        }
        return run.data();
    }

    /// For each pixel of a run, the two rows of texels around its place, each mixed along as At() mixes it, but not
    /// yet mixed between them.
    void MixRows(Walk walk, Pixel* upper, Pixel* lower) const {
        int done = 0;
        if (Mixable(walk)) {
            done = Routines().mixRows(MixOf(walk), upper, lower, walk.count);
            walk.fineX += done * walk.xStep;
        }
        const std::pair<int, int> rows = Neighbours(static_cast<int>(walk.fineY >> 16), m_Height);
        const Pixel* above = Row(rows.first);
        const Pixel* below = Row(rows.second);
        for (; done < walk.count; ++done, walk.fineX += walk.xStep) {
            const auto x = static_cast<int>(walk.fineX >> 8);
            const std::pair<int, int> columns = Neighbours(x >> 8, m_Width);
            upper[done] = Gather(Mix(Spread(above[columns.first]), Spread(above[columns.second]), x & 255));
            lower[done] = Gather(Mix(Spread(below[columns.first]), Spread(below[columns.second]), x & 255));
        }
    }

    /// Whether PickAlong() finds the texels that At() would, where the texture is not smooth: where it repeats, only
    /// if the run stays within one period.
    [[gnu::always_inline]] bool Pickable(const Walk& walk) const {
        const auto inside = [&](int64_t fine, int64_t step, int size) {
            const int64_t first = NearestTexel(fine), last = NearestTexel(fine + step * (walk.count - 1));
            return std::min(first, last) >= 0 && std::max(first, last) < size;
        };
        return !m_Repeat || (inside(walk.fineX, walk.xStep, m_Width) && inside(walk.fineY, walk.yStep, m_Height));
    }

    NearestPicks PicksOf(const Walk& walk) const {
        return {m_Pixels, m_Width, m_Height, walk.fineX, walk.fineY, walk.xStep, walk.yStep};
    }

    /// Whether the run goes along a row, and the texels that it mixes are all inside the texture, so that MixAlong()
    /// mixes them as At() would.
    [[gnu::always_inline]] bool Mixable(const Walk& walk) const {
        const int64_t lastX = walk.fineX + walk.xStep * (walk.count - 1);
        const int64_t row = walk.fineY >> 16, firstColumn = walk.fineX >> 16, lastColumn = lastX >> 16;
        return walk.yStep == 0 && row >= 0 && row <= m_Height - 2 && std::min(firstColumn, lastColumn) >= 0 &&
               std::max(firstColumn, lastColumn) <= m_Width - 2;
    }

    RowMix MixOf(const Walk& walk) const {
        const Pixel* upper = Row(static_cast<int>(walk.fineY >> 16));
        return {upper,  upper + m_Width, walk.fineX, walk.xStep, static_cast<uint16_t>((walk.fineY >> 8) & 255),
                m_Width};
    }

    /// In 256ths of a pixel, from the centre of the first.
    /// Rounded to the nearest, before the texture's start as after it: a texture that repeats is exact there too.
    static int Subpixel(float coordinate, int size) {
        return static_cast<int>(std::floor(Within(coordinate * static_cast<float>(size * 256) + 0.5f, -1e9f, 1e9f))) -
               128;
    }

    Pixel At(int x, int y) const {
        if (!m_Smooth || ((x | y) & 255) == 0)
            return Row(Neighbours((y + 128) >> 8, m_Height).first)[Neighbours((x + 128) >> 8, m_Width).first];

        const std::pair<int, int> columns = Neighbours(x >> 8, m_Width);
        const std::pair<int, int> rows = Neighbours(y >> 8, m_Height);
        const Pixel* upper = Row(rows.first);
        const Pixel* lower = Row(rows.second);
        return Gather(Mix(Mix(Spread(upper[columns.first]), Spread(upper[columns.second]), x & 255),
                          Mix(Spread(lower[columns.first]), Spread(lower[columns.second]), x & 255), y & 255));
    }

    /// The column or row of that number, and the one after it.
    [[gnu::always_inline]] std::pair<int, int> Neighbours(int index, int size) const {
        if (index >= 0 && index < size - 1) [[likely]]
            return {index, index + 1};
        if (!m_Repeat) return index < 0 ? std::pair(0, 0) : std::pair(size - 1, size - 1);
        const int wrapped = Wrapped(index, size);
        return {wrapped, wrapped + 1 < size ? wrapped + 1 : 0};
    }

    const Pixel* Row(int index) const { return m_Pixels + static_cast<size_t>(index) * m_Width; }

    const Pixel* m_Pixels;
    int m_Width;
    int m_Height;
    bool m_Repeat;
    bool m_Smooth;
};

using detail::Corner;
using detail::PaintCall;
using Triangle = std::array<Corner, 3>;

static_assert(sizeof(Corner) == 2 * sizeof(double) + 8 * sizeof(float), "a corner has no padding");
static_assert(sizeof(PaintCall) == 3 * sizeof(Corner) + sizeof(void*) + sizeof(Rect) + 4 * sizeof(uint32_t),
              "a call has no padding");

/// A value of the corners, anywhere in their triangle.
template <class Value>
class Ramp {
public:
    Ramp(const Triangle& t, double area, Value Corner::*member) : m_Origin(t[0]), m_AtOrigin(t[0].*member) {
        const Value first = t[1].*member - m_AtOrigin;
        const Value second = t[2].*member - m_AtOrigin;
        const auto share = [&](double length) { return static_cast<float>(Within(length / area, -1e30, 1e30)); };
        m_PerX = first * share(t[2].y - t[0].y) - second * share(t[1].y - t[0].y);
        m_PerY = second * share(t[1].x - t[0].x) - first * share(t[2].x - t[0].x);
    }

    Value At(int x, int y) const { return m_AtOrigin + m_PerX * static_cast<float>(x + 0.5 - m_Origin.x) + AlongY(y); }

    /// What At() adds for the row.
    Value AlongY(int y) const { return m_PerY * static_cast<float>(y + 0.5 - m_Origin.y); }

    double OriginX() const { return m_Origin.x; }
    const Value& AtOrigin() const { return m_AtOrigin; }
    const Value& PerX() const { return m_PerX; }

private:
    const Corner& m_Origin;
    Value m_AtOrigin, m_PerX, m_PerY;
};

using Region = PixelRegion;

/// The first pixel of a row whose centre lies in the triangle, and how many follow it there, between `left` and
/// `right`. The corners are in order of height. Two triangles work their common edge out from the same numbers in the
/// same order, and so agree on it.
std::pair<int, int> SpanOf(const Triangle& t, int y, int left, int right) {
    const double height = y + 0.5;
    const auto crossing = [&](const Corner& low, const Corner& high) {
        return FirstPixel(low.x + (high.x - low.x) * (height - low.y) / (high.y - low.y), left, right);
    };
    const int one = crossing(t[0], t[2]);
    const int other = height < t[1].y ? crossing(t[0], t[1]) : crossing(t[1], t[2]);
    return {std::min(one, other), std::abs(one - other)};
}

/// The columns and rows of the bitmap that a clip and a region leave, as pixels whose centres lie in the clip.
Region ClippedRegion(const Rect& clip, const Region& region, const Bitmap& target) {
    const int left = FirstPixel(clip.x, 0, target.Width());
    const int right = FirstPixel(clip.Max().x, left, target.Width());
    const int bottom = FirstPixel(clip.y, 0, target.Height());
    const int top = FirstPixel(clip.Max().y, bottom, target.Height());
    const int from = std::max(bottom, region.from);
    return {left, right, from, std::max(std::min(top, region.to), from)};
}

/// Calls `fill(first pixel, count, x, y)` for each of the rows whose pixels' centres lie in the triangle and the clip,
/// and answers how many pixels of the region that makes. The corners are in order of height. A row comes out the same
/// whichever other rows are asked for; and a span that reaches out of the region's columns, the same in them as in
/// whole: it is painted from where a run of it starts, and what it paints outside them is put back.
template <class Fill>
size_t ForEachSpan(const Triangle& t, Bitmap& target, const Rect& clip, const Region& region, const Fill& fill) {
    size_t painted = 0;
    const Region within = ClippedRegion(clip, region, target);
    for (int y = FirstPixel(t[0].y, within.from, within.to), end = FirstPixel(t[2].y, within.from, within.to); y < end;
         ++y) {
        const auto [x, count] = SpanOf(t, y, within.left, within.right);
        Pixel* const row = target.Pixels().data() + static_cast<size_t>(target.Height() - 1 - y) * target.Width();
        const int first = std::max(x, region.left), last = std::min(x + count, region.right);
        if (first >= last) continue;
        painted += last - first;
        if (first == x && last == x + count) {
            fill(row + x, count, x, y);
            continue;
        }
        const int from = x + (first - x) / kRun * kRun;
        const int to = std::min(x + count, x + (last - x + kRun - 1) / kRun * kRun);
        std::array<Pixel, 2 * kRun> kept;
        std::copy(row + from, row + first, kept.begin());
        std::copy(row + last, row + to, kept.begin() + kRun);
        fill(row + from, to - from, from, y);
        std::copy(kept.begin(), kept.begin() + (first - from), row + from);
        std::copy(kept.begin() + kRun, kept.begin() + kRun + (to - last), row + last);
    }
    return painted;
}

/// Answers how many pixels it painted.
size_t Rasterise(Triangle t, Bitmap& target, const std::optional<Rect>& clipOrAll, const Brush& brush,
                 const Region& region = {}) {
    const auto areaOf = [&] { return (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y); };
    if (!std::isnormal(areaOf())) return 0;
    std::sort(t.begin(), t.end(), [](const Corner& a, const Corner& b) { return a.y < b.y; });
    const double area = areaOf();
    const Rect clip = clipOrAll.value_or(Rect{0, 0, Bitmap::kLargestSide, Bitmap::kLargestSide});

    const bool even = t[0].color == t[1].color && t[0].color == t[2].color;
    const bool replace = brush.replace;
    const Pixel tint = Pixel::From(t[0].color);
    if (even && tint.a == 0 && !replace) return 0;
    if (even && !brush.texture) {
        return ForEachSpan(t, target, clip, region, [&](Pixel* pixels, int count, int, int) {
            if (replace || tint.a == 255) return Routines().fill(pixels, count, tint);
            Routines().blendColour(pixels, count, tint);
        });
    }

    const std::optional<Sampler> sampler = brush.texture ? std::optional(Sampler(brush)) : std::nullopt;
    const Ramp<Vector3> uvws(t, area, &Corner::uvw);
    const Ramp<Color> colors(t, area, &Corner::color);
    // Flat on the bitmap, as all that is drawn without a camera is, the depth is 1 everywhere.
    const bool flat = t[0].uvw.z == 1 && t[1].uvw.z == 1 && t[2].uvw.z == 1;
    const auto uvAt = [&](int x, int y) {
        const Vector3 uvw = uvws.At(x, y);
        return flat ? Vector2(uvw) : Vector2(uvw) / uvw.z;
    };
    // Made once, and not again for each span.
    std::array<Pixel, kBlended> texels;
    static thread_local KeptRows kept;
    kept.kept = false;
    [[maybe_unused]] const auto blend = [&](Pixel* pixels, const Pixel* read, int count, int left, int y) {
        if (even) return TintOver(pixels, read, count, tint, replace);
        for (int start = 0; start < count; start += kBlended) {
            const int piece = std::min(count - start, kBlended);
            for (int i = 0; i < piece; ++i)
                texels[i] = Multiply(read[start + i], Pixel::From(colors.At(left + start + i, y)));
            TintOver(pixels + start, texels.data(), piece, kWhite, replace);
        }
    };
    return ForEachSpan(t, target, clip, region, [&](Pixel* pixels, int count, int left, int y) {
        // A span that is a piece of a texture's row is read whole, or a period at a time, not a run at a time.
        const std::optional<Sampler::TexelRow> row =
            sampler && flat && count > kRun ? sampler->SpanRow(count, uvAt(left, y), uvAt(left + count - 1, y))
                                            : std::nullopt;
        if (row && even) {
            return row->Pieces(0, count, [&](const Pixel* texels, int done, int length) {
                TintOver(pixels + done, texels, length, tint, replace);
            });
        }
        // Otherwise where each run's ends fall is worked out together for all the runs of the span, where the
        // width's routines can.
        const auto places = Routines().places;
        const bool together = sampler && !row && flat && count > kRun && places;
        if (together) {
            const int last = 2 * ((count + kRun - 1) / kRun) - 1;
            kept.across.resize((last + 16) / 16 * 16);
            kept.down.resize(kept.across.size());
            const Vector3 alongY = uvws.AlongY(y);
            places({uvws.OriginX(), uvws.AtOrigin().x, uvws.AtOrigin().y, uvws.PerX().x, uvws.PerX().y, alongY.x,
                    alongY.y, static_cast<float>(sampler->Width() * 256), static_cast<float>(sampler->Height() * 256)},
                   left, count, kept.across.data(), kept.down.data());
            if (std::all_of(kept.down.begin(), kept.down.begin() + last + 1,
                            [&](int down) { return down == kept.down[0]; }))
                return blend(pixels, sampler->ReadAlongRow(kept, kept.down[0], left, count), count, left, y);
        }
        // Runs are read into a piece of the span, which is then blended in one go.
        for (int start = 0; start < count; start += kBlended) {
            const int piece = std::min(count - start, kBlended);
            if (together) {
                std::array<Sampler::Reach, kBlended / kRun> reaches;
                for (int i = 0, end = 2 * start / kRun; i < (piece + kRun - 1) / kRun; ++i, end += 2)
                    reaches[i] = {kept.across[end], kept.down[end], kept.across[end + 1] - kept.across[end],
                                  kept.down[end + 1] - kept.down[end]};
                sampler->ReadRuns(reaches.data(), texels.data(), piece);
                if (!even)
                    for (int i = 0; i < piece; ++i)
                        texels[i] = Multiply(texels[i], Pixel::From(colors.At(left + start + i, y)));
            } else {
                for (int done = start; done < start + piece; done += kRun) {
                    const int x = left + done, length = std::min(count - done, kRun);
                    Pixel* const run = texels.data() + (done - start);
                    if (row) {
                        row->Pieces(done, length,
                                    [&](const Pixel* from, int at, int taken) { std::copy_n(from, taken, run + at); });
                    } else if (sampler) {
                        const Pixel* read =
                            sampler->Read({run, static_cast<size_t>(length)}, uvAt(x, y), uvAt(x + length - 1, y));
                        if (read != run) std::copy_n(read, length, run);
                    } else {
                        std::fill_n(run, length, kWhite);
                    }
                    if (!even)
                        for (int i = 0; i < length; ++i) run[i] = Multiply(run[i], Pixel::From(colors.At(x + i, y)));
                }
            }
            TintOver(pixels + start, texels.data(), piece, even ? tint : kWhite, replace);
        }
    });
}

/// Where the corners of two triangles make an upright rectangle that the triangles share along a diagonal: its left,
/// right, bottom and top.
std::optional<std::array<double, 4>> RectangleOf(const Triangle& a, const Triangle& b) {
    const double left = std::min({a[0].x, a[1].x, a[2].x}), right = std::max({a[0].x, a[1].x, a[2].x});
    const double bottom = std::min({a[0].y, a[1].y, a[2].y}), top = std::max({a[0].y, a[1].y, a[2].y});
    // The corner of the rectangle that each triangle leaves out, as two bits; the two must be opposite.
    const auto missing = [&](const Triangle& t) {
        int corners = 0;
        for (const Corner& corner : t) {
            if ((corner.x != left && corner.x != right) || (corner.y != bottom && corner.y != top)) return -1;
            corners |= 1 << ((corner.x == right) + 2 * (corner.y == top));
        }
        return std::popcount(static_cast<unsigned>(corners)) == 3 ? std::countr_zero(~corners & 15u) : -1;
    };
    const int one = missing(a), other = missing(b);
    if (one < 0 || other < 0 || (one ^ other) != 3) return std::nullopt;
    return std::array{left, right, bottom, top};
}

/// Whether a ramp of texture coordinates puts the centre of every pixel of a rectangle, from `left` to `right` and
/// from `bottom` to `top`, on the centre of one texel, the texel on from its left a pixel on, the texel up from its
/// bottom a row up, as Sampler::Subpixel() finds them; and the texel of its bottom left pixel. The coordinates are
/// worked out at the corners as the ramp works them out: what they are between, in floats, is within their rounding of
/// an even blend of those, and so on the same texels where the corners are well within them.
std::optional<std::pair<int, int>> OnTexelCentres(const Ramp<Vector3>& uv, int left, int right, int bottom, int top,
                                                  int width, int height) {
    const float across = static_cast<float>(width * 256), down = static_cast<float>(height * 256);
    // Subpixel() before it is rounded down, at each corner: a texel's centre is 128.5 past a whole number of 256ths.
    std::array<std::pair<double, double>, 4> places;
    double magnitude = 0;
    for (int corner = 0; corner < 4; ++corner) {
        const Vector3 at = uv.At(corner & 1 ? right - 1 : left, corner & 2 ? top - 1 : bottom);
        places[corner] = {at.x * across + 0.5f, (1 - at.y) * down + 0.5f};
        magnitude = std::max({magnitude, (1.0 + std::abs(at.x)) * across, (1.0 + std::abs(at.y)) * down});
    }
    // How far the floats may stray, between the corners, from an even blend of what they are at the corners: a few
    // roundings of numbers of that size, and more.
    const double strays = magnitude * 0x1p-21;
    // Far off, or not a number at all, a place has no whole texel to stand for.
    const auto texel = [](double place) { return std::floor(place / 256); };
    const double firstColumn = texel(places[0].first), firstRow = texel(places[0].second);
    if (!(std::abs(firstColumn) <= 1 << 20 && std::abs(firstRow) <= 1 << 20)) return std::nullopt;
    const auto column = static_cast<int64_t>(firstColumn), row = static_cast<int64_t>(firstRow);
    for (int corner = 0; corner < 4; ++corner) {
        const int64_t ownColumn = column + (corner & 1 ? right - 1 - left : 0);
        const int64_t ownRow = row - (corner & 2 ? top - 1 - bottom : 0);
        const auto off = [](double place, int64_t texel) {
            return std::abs(place - (static_cast<double>(texel) * 256 + 128.5));
        };
        if (!(off(places[corner].first, ownColumn) + 2 * strays < 0.5) ||
            !(off(places[corner].second, ownRow) + 2 * strays < 0.5))
            return std::nullopt;
    }
    return std::pair(static_cast<int>(column), static_cast<int>(row));
}

/// Two triangles that make an upright rectangle between them, in one colour: each row of theirs is a span of each,
/// side by side. Where the rectangle is a plain colour, or reads a texel a pixel from one row of the texture in each
/// row, as each triangle would paint its part on its own, its rows are painted whole; where it is not, its rows as
/// each triangle would paint them, in turn. Answers how many pixels it painted, or none where the two make no such
/// rectangle, or it does not read the texture so.
std::optional<size_t> RasteriseRectangle(const Triangle& one, const Triangle& other, Bitmap& target,
                                         const std::optional<Rect>& clipOrAll, const Brush& brush,
                                         const Region& region) {
    const std::optional<std::array<double, 4>> rectangle = RectangleOf(one, other);
    if (!rectangle) return std::nullopt;
    const Color& colour = one[0].color;
    for (const Triangle* t : {&one, &other})
        for (const Corner& corner : *t)
            if (corner.color != colour || (brush.texture && corner.uvw.z != 1)) return std::nullopt;
    const auto areaOf = [](const Triangle& t) {
        return (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
    };
    if (!std::isnormal(areaOf(one)) || !std::isnormal(areaOf(other))) return std::nullopt;
    const Pixel tint = Pixel::From(colour);
    const bool replace = brush.replace;
    if (tint.a == 0 && !replace) return 0;

    // The pixels whose centres lie in it, as each triangle finds its own.
    const Rect clip = clipOrAll.value_or(Rect{0, 0, Bitmap::kLargestSide, Bitmap::kLargestSide});
    const Region within = ClippedRegion(clip, region, target);
    const auto [left, right, bottom, top] = *rectangle;
    const int from = FirstPixel(bottom, within.from, within.to), to = FirstPixel(top, within.from, within.to);
    const int x = FirstPixel(left, within.left, within.right), end = FirstPixel(right, within.left, within.right);
    const int first = std::max(x, region.left), last = std::min(end, region.right);
    if (from >= to || first >= last) return 0;
    const auto rowAt = [&](int y) {
        return target.Pixels().data() + static_cast<size_t>(target.Height() - 1 - y) * target.Width();
    };

    if (!brush.texture) {
        for (int y = from; y < to; ++y) {
            if (replace || tint.a == 255)
                Routines().fill(rowAt(y) + first, last - first, tint);
            else
                Routines().blendColour(rowAt(y) + first, last - first, tint);
        }
        return static_cast<size_t>(last - first) * (to - from);
    }

    // Each triangle's ramp as it works it out, from its corners in order of height.
    const Sampler sampler(brush);
    std::optional<std::pair<int, int>> texel;
    for (Triangle t : {one, other}) {
        std::sort(t.begin(), t.end(), [](const Corner& low, const Corner& high) { return low.y < high.y; });
        const std::optional<std::pair<int, int>> own = OnTexelCentres(Ramp<Vector3>(t, areaOf(t), &Corner::uvw), x, end,
                                                                      from, to, sampler.Width(), sampler.Height());
        if (!own || (texel && own != texel)) return std::nullopt;
        texel = own;
    }
    // Its top and bottom rows inside the texture, and so every row.
    if (!sampler.TexelsFrom(texel->first, texel->second, end - x) ||
        !sampler.TexelsFrom(texel->first, texel->second - (to - 1 - from), end - x))
        return std::nullopt;
    for (int y = from; y < to; ++y) {
        const std::optional<Sampler::TexelRow> texels =
            sampler.TexelsFrom(texel->first, texel->second - (y - from), end - x);
        Pixel* const row = rowAt(y);
        texels->Pieces(first - x, last - first, [&](const Pixel* read, int done, int count) {
            TintOver(row + first + done, read, count, tint, replace);
        });
    }
    return static_cast<size_t>(last - first) * (to - from);
}

/// A triangle in clip space, as the near and far planes leave it.
class Polygon {
public:
    struct Point {
        Vector4 position;
        Vector2 uv;
        Color color;
    };

    void Add(const Point& point) {
        if (m_Count < m_Points.size()) m_Points[m_Count++] = point;
    }

    std::span<const Point> Points() const { return {m_Points.data(), m_Count}; }

    /// The part on the side that the plane faces.
    Polygon CutBy(const Vector4& plane) const {
        Polygon kept;
        for (size_t i = 0; i < m_Count; ++i) {
            const Point& from = m_Points[i];
            const Point& to = m_Points[(i + 1) % m_Count];
            const bool inside = glm::dot(from.position, plane) >= 0;
            if (inside) kept.Add(from);
            if (inside != (glm::dot(to.position, plane) >= 0))
                kept.Add(inside ? Crossing(from, to, plane) : Crossing(to, from, plane));
        }
        return kept;
    }

private:
    static Point Crossing(const Point& in, const Point& out, const Vector4& plane) {
        const float t = glm::dot(in.position, plane) / glm::dot(in.position - out.position, plane);
        return {Lerp(in.position, out.position, t), Lerp(in.uv, out.uv, t), Lerp(in.color, out.color, t)};
    }

    std::array<Point, 5> m_Points;
    size_t m_Count = 0;
};

}  // namespace

std::string_view NameOf(PainterWidth width) {
    constexpr std::array<std::string_view, 4> kNames{"scalar", "neon", "avx2", "avx512"};
    return kNames[static_cast<size_t>(width)];
}

std::vector<PainterWidth> PainterWidths() {
    std::vector<PainterWidth> widths{PainterWidth::Scalar};
#ifdef __x86_64__
    if (__builtin_cpu_supports("avx2")) widths.push_back(PainterWidth::Avx2);
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl"))
        widths.push_back(PainterWidth::Avx512);
#endif
#ifdef __aarch64__
    widths.push_back(PainterWidth::Neon);
#endif
    return widths;
}

PainterWidth ChosenPainterWidth() {
    // Found at the first call, not by the loader: a resolver that the loader runs comes before the sanitizers' runtime
    // is ready.
    static const PainterWidth chosen = [] {
        const std::vector<PainterWidth> widths = PainterWidths();
        const char* const forced = std::getenv("ADIT_PAINTER_WIDTH");
        if (!forced || !*forced) return widths.back();
        for (const PainterWidth width : widths)
            if (NameOf(width) == forced) return width;
        std::string names;
        for (const PainterWidth width : widths) names += (names.empty() ? "" : ", ") + std::string(NameOf(width));
        throw std::runtime_error(
            fmt::format("ADIT_PAINTER_WIDTH is {}, but this processor paints only with {}", forced, names));
    }();
    return chosen;
}

const painting::Routines& painting::RoutinesOf(PainterWidth width) {
    switch (width) {
#ifdef __x86_64__
        case PainterWidth::Avx2: return Avx2Routines();
        case PainterWidth::Avx512: return Avx512Routines();
#endif
#ifdef __aarch64__
        case PainterWidth::Neon: return NeonRoutines();
#endif
        default: return ScalarRoutines();
    }
}

void detail::PaintWith(PainterWidth width) {
    g_Routines = &painting::RoutinesOf(width);
}

void detail::ReadRun(const Brush& brush, std::span<Pixel> run, const Vector2& first, const Vector2& last, bool quick) {
    const Pixel* read = Sampler(brush).Read(run, first, last, quick);
    if (read != run.data()) std::copy_n(read, run.size(), run.begin());
}

void Recording::Restart(int width, int height) {
    m_Calls.clear();
    m_Width = width;
    m_Height = height;
}

bool Recording::Reads(const Texture& texture) const {
    return std::any_of(m_Calls.begin(), m_Calls.end(), [&](const PaintCall& call) { return call.texture == &texture; });
}

/// The region that a call may paint.
Region RegionOf(const PaintCall& call, int width, int height) {
    if (call.flags & PaintCall::kClear) return {0, width, 0, height};
    const auto [low, high] = std::minmax({call.corners[0].y, call.corners[1].y, call.corners[2].y});
    const auto [leftmost, rightmost] = std::minmax({call.corners[0].x, call.corners[1].x, call.corners[2].x});
    Region reach{0, width, 0, height};
    if (low <= high) {
        reach.from = static_cast<int>(std::floor(Within<double>(low, -1, height))) - 1;
        reach.to = static_cast<int>(std::ceil(Within<double>(high, -1, height))) + 1;
    }
    if (leftmost <= rightmost) {
        reach.left = static_cast<int>(std::floor(Within<double>(leftmost, -1, width))) - 1;
        reach.right = static_cast<int>(std::ceil(Within<double>(rightmost, -1, width))) + 1;
    }
    return reach;
}

bool Meet(const Region& one, const Region& other) {
    return one.left < other.right && other.left < one.right && one.from < other.to && other.from < one.to;
}

/// Whether two calls paint with the same brush in the same clip, as the two triangles of a rectangle do.
bool AlikeButForCorners(const PaintCall& one, const PaintCall& other) {
    return one.texture == other.texture && one.flags == other.flags && one.clip == other.clip &&
           one.textureId == other.textureId && one.textureVersion == other.textureVersion;
}

size_t Recording::PaintOnto(Bitmap& target, bool opaque, Region region) const {
    region = {std::max(region.left, 0), std::min(region.right, target.Width()), std::max(region.from, 0),
              std::min(region.to, target.Height())};
    if (region.IsEmpty()) return 0;

    // Band by band, so that the band stays in the cache while every call paints over it; and each band has the calls
    // that meet it listed, in their order.
    constexpr int kBand = 16;
    const int bands = (region.to - region.from + kBand - 1) / kBand;
    std::vector<uint32_t> firstOfBand(bands + 1, 0), calls;
    std::vector<std::pair<int, int>> bandsOf(m_Calls.size(), {0, 0});
    for (size_t i = 0; i < m_Calls.size(); ++i) {
        const PaintCall& call = m_Calls[i];
        // What a triangle may paint lies within a pixel of its corners, and one with a corner that is not finite paints
        // nothing.
        if (!(call.flags & PaintCall::kClear)) {
            const auto [low, high] = std::minmax({call.corners[0].y, call.corners[1].y, call.corners[2].y});
            const auto [leftmost, rightmost] = std::minmax({call.corners[0].x, call.corners[1].x, call.corners[2].x});
            if (!(high > region.from - 1 && low < region.to + 1 && rightmost > region.left - 1 &&
                  leftmost < region.right + 1))
                continue;
        }
        const Region reach = RegionOf(call, target.Width(), target.Height());
        if (!Meet(reach, region)) continue;
        bandsOf[i] = {(std::max(reach.from, region.from) - region.from) / kBand,
                      (std::min(reach.to, region.to) - region.from + kBand - 1) / kBand};
        for (int band = bandsOf[i].first; band < bandsOf[i].second; ++band) ++firstOfBand[band + 1];
    }
    for (int band = 0; band < bands; ++band) firstOfBand[band + 1] += firstOfBand[band];
    calls.resize(firstOfBand[bands]);
    std::vector<uint32_t> filled(firstOfBand.begin(), firstOfBand.end() - 1);
    for (size_t i = 0; i < m_Calls.size(); ++i)
        for (int band = bandsOf[i].first; band < bandsOf[i].second; ++band)
            calls[filled[band]++] = static_cast<uint32_t>(i);

    // Blended over a fill without alpha, what is painted keeps its alpha at its highest already: only what takes the
    // place of what is there can lower it.
    const bool staysOpaque = IsOpaque() && Pixel::From(m_Calls.front().corners[0].color).a == 255 &&
                             std::none_of(m_Calls.begin(), m_Calls.end(), [](const PaintCall& call) {
                                 return (call.flags & PaintCall::kReplace) != 0;
                             });
    opaque = opaque && !staysOpaque;

    size_t painted = 0;
    const std::span<Pixel> pixels = target.Pixels();
    const auto forEachRow = [&](const Region& band, const auto& take) {
        for (int y = band.from; y < band.to; ++y)
            take(pixels.subspan(static_cast<size_t>(target.Height() - 1 - y) * target.Width() + band.left,
                                static_cast<size_t>(band.right - band.left)));
    };
    for (int band = 0; band < bands; ++band) {
        const int bottom = region.from + band * kBand;
        const Region within{region.left, region.right, bottom, std::min(bottom + kBand, region.to)};
        const std::span<const uint32_t> met(calls.data() + firstOfBand[band], calls.data() + firstOfBand[band + 1]);
        for (size_t k = 0; k < met.size(); ++k) {
            const PaintCall& call = m_Calls[met[k]];
            if (call.flags & PaintCall::kClear) {
                const Pixel colour = Pixel::From(call.corners[0].color);
                // Rows of the whole width lie one after another: the band is one fill.
                if (within.left == 0 && within.right == target.Width())
                    Routines().fill(pixels.data() + static_cast<size_t>(target.Height() - within.to) * target.Width(),
                                    static_cast<size_t>(within.to - within.from) * target.Width(), colour);
                else
                    forEachRow(within, [&](std::span<Pixel> row) { Routines().fill(row.data(), row.size(), colour); });
                painted += static_cast<size_t>(within.right - within.left) * (within.to - within.from);
                continue;
            }
            const Brush brush{call.texture, (call.flags & PaintCall::kRepeat) != 0,
                              (call.flags & PaintCall::kReplace) != 0};
            const std::optional<Rect> clip = call.flags & PaintCall::kClipped ? std::optional(call.clip) : std::nullopt;
            if (k + 1 < met.size() && met[k + 1] == met[k] + 1 && AlikeButForCorners(call, m_Calls[met[k] + 1])) {
                if (const std::optional<size_t> pair =
                        RasteriseRectangle(call.corners, m_Calls[met[k] + 1].corners, target, clip, brush, within)) {
                    painted += *pair;
                    ++k;
                    continue;
                }
            }
            painted += Rasterise(call.corners, target, clip, brush, within);
        }
        if (opaque) forEachRow(within, [](std::span<Pixel> row) { Routines().makeOpaque(row.data(), row.size()); });
    }
    return painted;
}

Region Recording::RegionDifferentFrom(const Recording& other) const {
    if (m_Width != other.m_Width || m_Height != other.m_Height) return {0, m_Width, 0, m_Height};
    const auto same = [](const PaintCall& one, const PaintCall& another) {
        return std::memcmp(&one, &another, sizeof(PaintCall)) == 0;
    };
    // What both begin and end with is painted alike wherever the calls between do not reach.
    const std::span<const PaintCall> mine = m_Calls, theirs = other.m_Calls;
    size_t first = 0;
    while (first < mine.size() && first < theirs.size() && same(mine[first], theirs[first])) ++first;
    if (first == mine.size() && first == theirs.size()) return {0, 0, 0, 0};
    size_t last = 0;
    while (first + last < mine.size() && first + last < theirs.size() &&
           same(mine[mine.size() - 1 - last], theirs[theirs.size() - 1 - last]))
        ++last;

    Region different{m_Width, 0, m_Height, 0};
    for (const std::span<const PaintCall> calls : {mine, theirs})
        for (const PaintCall& call : calls.subspan(first, calls.size() - first - last)) {
            const Region reach = RegionOf(call, m_Width, m_Height);
            different = {std::min(different.left, reach.left), std::max(different.right, reach.right),
                         std::min(different.from, reach.from), std::max(different.to, reach.to)};
        }
    different = {std::max(different.left, 0), std::min(different.right, m_Width), std::max(different.from, 0),
                 std::min(different.to, m_Height)};
    return different.IsEmpty() ? Region{0, 0, 0, 0} : different;
}

bool Recording::operator==(const Recording& other) const {
    // Bytes, not values: a call with a corner that is not a number is the same call when it is made again.
    return m_Width == other.m_Width && m_Height == other.m_Height && m_Calls.size() == other.m_Calls.size() &&
           (m_Calls.empty() ||
            std::memcmp(m_Calls.data(), other.m_Calls.data(), m_Calls.size() * sizeof(PaintCall)) == 0);
}

void Painter::Clear(const Color& color) {
    if (m_Recording) {
        // What was there before no longer shows.
        m_Recording->m_Calls.clear();
        PaintCall& call = m_Recording->m_Calls.emplace_back();
        call = PaintCall{.corners = {},
                         .texture = nullptr,
                         .clip = {},
                         .textureId = 0,
                         .textureVersion = 0,
                         .flags = PaintCall::kClear};
        call.corners[0].color = color;
        return;
    }
    Routines().fill(m_Target->Pixels().data(), m_Target->Pixels().size(), Pixel::From(color));
    m_Painted += m_Target->Pixels().size();
}

void Painter::Put(const Triangle& corners, const Brush& brush) {
    if (!m_Recording) {
        m_Painted += Rasterise(corners, *m_Target, m_Clip, brush);
        return;
    }
    const Texture* texture = brush.texture;
    const uint32_t flags = (m_Clip ? PaintCall::kClipped : 0) | (brush.repeat ? PaintCall::kRepeat : 0) |
                           (brush.replace ? PaintCall::kReplace : 0) |
                           (texture && texture->Smooth() ? PaintCall::kSmooth : 0);
    m_Recording->m_Calls.push_back({.corners = corners,
                                    .texture = texture,
                                    .clip = m_Clip.value_or(Rect()),
                                    .textureId = texture ? texture->InstanceId() : 0,
                                    .textureVersion = texture ? texture->ContentVersion() : 0,
                                    .flags = flags});
}

void Painter::Draw(std::span<const Vertex> triangles, const Brush& brush) {
    const auto corner = [&](size_t i) {
        const Vertex& vertex = triangles[i];
        return Corner{vertex.position.x, vertex.position.y, Vector3(vertex.uv, 1), vertex.color};
    };
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Triangle t{corner(i), corner(i + 1), corner(i + 2)};
        // A recording finds the rectangles among its calls when it paints them.
        if (!m_Recording && i + 5 < triangles.size()) {
            const Triangle next{corner(i + 3), corner(i + 4), corner(i + 5)};
            if (const std::optional<size_t> pair = RasteriseRectangle(t, next, *m_Target, m_Clip, brush, {})) {
                m_Painted += *pair;
                i += 3;
                continue;
            }
        }
        Put(t, brush);
    }
}

void Painter::Draw(std::span<const Vertex> triangles, const Matrix4& toClip, const Brush& brush) {
    const auto corner = [&](const Polygon::Point& point) {
        const Vector3 place = Vector3(point.position) / point.position.w;
        return Corner{(place.x + 1.0) / 2 * Width(), (place.y + 1.0) / 2 * Height(),
                      Vector3(point.uv, 1) / point.position.w, point.color};
    };
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        Polygon whole;
        for (const Vertex& vertex : triangles.subspan(i, 3))
            whole.Add({toClip * Vector4(vertex.position, 1), vertex.uv, vertex.color});
        const Polygon visible = whole.CutBy({0, 0, 1, 1}).CutBy({0, 0, -1, 1});
        const std::span<const Polygon::Point> points = visible.Points();
        for (size_t last = 2; last < points.size(); ++last)
            Put({corner(points[0]), corner(points[last - 1]), corner(points[last])}, brush);
    }
}

void Painter::DrawRect(const Rect& place, const Color& color, const Brush& brush, const Rect& uv) {
    const auto at = [&](float x, float y) {
        const Vector2 share(x, y);
        return Vertex{Vector3(place.Min() + place.Size() * share, 0), uv.Min() + uv.Size() * share, color};
    };
    Draw(std::array{at(0, 0), at(0, 1), at(1, 1), at(0, 0), at(1, 1), at(1, 0)}, brush);
}

}  // namespace adit::engine
