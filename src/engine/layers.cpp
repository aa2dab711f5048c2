/*
 * Translates between layer names, layer numbers and mask bits through one table: fixed names below
 * layer 8, the names of the "layers" setting from 8 up.
 */
#include "engine/layers.h"

#include <algorithm>
#include <array>

#include "base/statics.h"
#include "engine/application.h"

namespace adit::engine {
namespace {

struct LayerNames : std::array<std::string, Layers::kCount> {
    LayerNames() : array{"Default", "TransparentFX", "", "", "", "UI"} {
        const base::Settings& settings = Application::Instance().Settings();
        // "Ground, Water" makes layer 8 Ground and layer 9 Water.
        size_t layer = 8;
        for (const std::string& name : base::Split(settings.Text("layers"), ',')) {
            if (layer == size()) settings.Fail("layers", "names more than 24 layers");
            (*this)[layer++] = base::Trim(name);
        }
    }
};

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    const LayerNames& names = base::Static<LayerNames>();
    const auto found = std::find(names.begin(), names.end(), name);
    // Unused layers have empty names, so an empty name would otherwise find layer 2.
    return name.empty() || found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < kCount ? base::Static<LayerNames>()[static_cast<size_t>(layer)] : "";
}

LayerMask LayerMask::Of(std::string_view name) {
    const int layer = Layers::NameToLayer(name);
    // "UI" is layer 5 and gives 32; an unknown name gives a mask of no layers.
    return {layer < 0 ? 0 : static_cast<int32_t>(1u << layer)};
}

}  // namespace adit::engine
