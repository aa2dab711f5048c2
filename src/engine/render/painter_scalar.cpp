#include <algorithm>

#include "engine/render/painter_routines.h"

namespace adit::engine::painting {
namespace {

void Fill(Pixel* pixels, size_t count, Pixel colour) {
    std::fill_n(pixels, count, colour);
}

void BlendOver(Pixel* below, const Pixel* above, int count) {
    for (int i = 0; i < count; ++i) below[i] = Over(below[i], above[i]);
}

void BlendColour(Pixel* pixels, int count, Pixel colour) {
    for (int i = 0; i < count; ++i) pixels[i] = Over(pixels[i], colour);
}

void TintOver(Pixel* below, const Pixel* above, int count, Pixel tint, bool replace) {
    for (int i = 0; i < count; ++i)
        below[i] = replace ? Multiply(above[i], tint) : Over(below[i], Multiply(above[i], tint));
}

void MixDown(const Pixel* upper, const Pixel* lower, unsigned down, Pixel* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = Gather(Mix(Spread(upper[i]), Spread(lower[i]), down));
}

void MakeOpaque(Pixel* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i) pixels[i].a = 255;
}

}  // namespace

const Routines& ScalarRoutines() {
    static constexpr Routines kScalar{
        PainterWidth::Scalar, Fill, BlendOver, BlendColour, TintOver, MixDown, MakeOpaque};
    return kScalar;
}

}  // namespace adit::engine::painting
