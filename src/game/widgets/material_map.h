#pragma once

#include "engine/render/material.h"
#include "engine/ui/image.h"

namespace adit::game {

/// Switches an image's material by the name of a mode.
class MaterialMap final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override { fields("bg", bg)("Materials", Materials)("NameList", NameList); }

    /// Of several modes with that name the last one counts. One without a material is ignored.
    void SetMaterial(std::string_view mode) {
        for (size_t i = 0; i < std::min(NameList.size(), Materials.size()); ++i)
            if (NameList[i] == mode) bg->material = Materials[i];
    }

    engine::Handle<engine::Image> bg;
    std::vector<engine::Handle<engine::Material>> Materials;
    std::vector<std::string> NameList;
};

}  // namespace adit::game
