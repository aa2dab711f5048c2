#pragma once

#include <string>

#include <fmt/core.h>

#include "engine/maths.h"

namespace adit::test {

/// A UI object as JSON, with its bottom left corner at `place`, which is x, y, width, height.
inline std::string Box(const std::string& name, engine::Rect place, const std::string& components = "",
                       const std::string& children = "") {
    return fmt::format(R"({{"name": "{}", "children": [{}], "components": [
        {{"type": "UIRect", "anchor": "BottomLeft", "position": [{}, {}], "size": [{}, {}]}}{}{}]}})",
                       name, children, place.x, place.y, place.width, place.height, components.empty() ? "" : ",",
                       components);
}

/// A Box with a white image, so that it is seen and hit.
inline std::string ImageBox(const std::string& name, engine::Rect place, const std::string& components = "",
                            const std::string& children = "") {
    return Box(name, place, R"({"type": "Image"})" + (components.empty() ? "" : "," + components), children);
}

}  // namespace adit::test
