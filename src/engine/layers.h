#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace adit::engine {

/// The names of the 32 layers: 0 "Default", 1 "TransparentFX", 5 "UI", and from 8 on those that the setting `layers`
/// lists, with commas between them.
struct Layers {
    static constexpr int kCount = 32;

    /// -1 when no layer has that name.
    static int NameToLayer(std::string_view name);

    /// Empty when the layer has no name.
    static std::string LayerToName(int layer);
};

/// A set of layers.
struct LayerMask {
    int32_t value = 0;

    static constexpr LayerMask Everything() { return {-1}; }

    /// Empty when no layer has that name.
    static LayerMask Of(std::string_view name);

    bool Contains(int layer) const { return (static_cast<uint32_t>(value) >> layer) & 1; }
    LayerMask operator|(LayerMask other) const { return {value | other.value}; }
    LayerMask operator~() const { return {~value}; }
    bool operator==(const LayerMask&) const = default;
};

}  // namespace adit::engine
