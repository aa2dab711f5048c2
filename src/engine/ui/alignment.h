#pragma once

#include "base/enum_names.h"
#include "engine/maths.h"

namespace adit::engine {

/// Also the index of a vector's component.
enum Axis { kAxisX, kAxisY };

enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

constexpr auto EnumNames(Alignment) {
    using enum Alignment;
    return base::Names<Alignment>({{"TopLeft", TopLeft},
                                   {"Top", Top},
                                   {"TopRight", TopRight},
                                   {"Left", Left},
                                   {"Center", Center},
                                   {"Right", Right},
                                   {"BottomLeft", BottomLeft},
                                   {"Bottom", Bottom},
                                   {"BottomRight", BottomRight}});
}

/// The share of the spare room that lies to the left of what is aligned, and the share above it.
inline Vector2 LeadingShare(Alignment alignment) {
    const unsigned index = static_cast<unsigned>(alignment) % 9;
    const unsigned row = index / 3;
    return Vector2(index % 3, row) / 2.f;
}

/// A width along each side of a rectangle. Files write it as [left, bottom, right, top].
using Edges = Vector4;

}  // namespace adit::engine
