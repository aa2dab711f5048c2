#pragma once

#include "engine/maths.h"
#include "engine/object.h"

namespace adit::engine {

/// The base of the assets that say where one can walk.
class NavigationGraph : public Object {};

/// A level grid of nodes, each walkable or not.
class GridGraph final : public NavigationGraph {
public:
    static constexpr float kStepsPerUnit = 1000;

    struct Node {
        /// In thousandths of a world unit.
        glm::ivec3 position;
        bool walkable;
    };

    /// Where the first node is.
    Vector3 origin;
    float nodeSize = 1;

    /// One character a node, "." for a walkable one. A row runs along x, and the rows follow each other along z. A
    /// short row is blocked to the end.
    std::vector<std::string> rows;

    int Width() const;

    /// Row by row.
    std::vector<Node> Nodes() const;

    void Describe(Fields& fields) override;
};

}  // namespace adit::engine
