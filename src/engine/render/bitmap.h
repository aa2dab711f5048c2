#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/bytes.h"
#include "engine/maths.h"

namespace adit::engine {

/// A colour in bytes. The alpha is not multiplied in.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    /// Each component is clamped to 0..1.
    static constexpr Pixel From(const Color& color) {
        const auto byte = [](float value) {
            return static_cast<uint8_t>((static_cast<int>(Clamp01(value) * 510) + 1) / 2);
        };
        return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    }

    constexpr Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
    bool operator==(const Pixel&) const = default;
};

/// A picture in memory. Like screen points, its places count from the bottom left.
class Bitmap {
public:
    static constexpr int kLargestSide = 8192;

    /// Throws unless both sides are from 1 to kLargestSide.
    static void CheckSize(int64_t width, int64_t height);

    /// A damaged file is an error.
    static Bitmap FromPng(base::BytesView file);

    Bitmap() : Bitmap(1, 1) {}
    Bitmap(int width, int height, Pixel fill = {});

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    /// A place outside the picture is an error.
    Pixel At(int x, int y) const { return m_Pixels[IndexOf(x, y)]; }
    void Set(int x, int y, Pixel pixel) { m_Pixels[IndexOf(x, y)] = pixel; }

    /// All pixels as files and windows hold them: row by row, the top row first.
    std::span<Pixel> Pixels() { return m_Pixels; }
    std::span<const Pixel> Pixels() const { return m_Pixels; }

    base::Bytes ToPng() const;

    bool operator==(const Bitmap&) const = default;

private:
    size_t IndexOf(int x, int y) const;

    int m_Width;
    int m_Height;
    std::vector<Pixel> m_Pixels;
};

}  // namespace adit::engine
