#pragma once

#include <algorithm>
#include <ostream>

#include "engine/render/display.h"

namespace adit::engine {

inline void PrintTo(const Pixel& pixel, std::ostream* out) {
    *out << '(' << +pixel.r << ", " << +pixel.g << ", " << +pixel.b << ", " << +pixel.a << ')';
}

}  // namespace adit::engine

namespace adit::test {

constexpr engine::Pixel kBlack{0, 0, 0, 255};
constexpr engine::Pixel kWhite{255, 255, 255, 255};
constexpr engine::Pixel kRed{255, 0, 0, 255};
constexpr engine::Pixel kGreen{0, 255, 0, 255};
constexpr engine::Pixel kBlue{0, 0, 255, 255};

/// Red and green below, blue and white above.
inline engine::Bitmap Quarters() {
    engine::Bitmap bitmap(2, 2, kWhite);
    bitmap.Set(0, 0, kRed);
    bitmap.Set(1, 0, kGreen);
    bitmap.Set(0, 1, kBlue);
    return bitmap;
}

inline int Count(const engine::Bitmap& bitmap, engine::Pixel pixel) {
    return static_cast<int>(std::count(bitmap.Pixels().begin(), bitmap.Pixels().end(), pixel));
}

/// The screen as the world stands now. Its pixels count from the bottom left.
inline engine::Bitmap Screenshot() {
    return engine::Display::Instance().Draw();
}

}  // namespace adit::test
