#pragma once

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

/// The screen as the world stands now. Its pixels count from the bottom left.
inline engine::Bitmap Screenshot() {
    return engine::Display::Instance().Draw();
}

}  // namespace adit::test
