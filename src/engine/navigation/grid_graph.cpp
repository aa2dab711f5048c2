/*
 * Turns the rows of text into a flat list of nodes with whole-number positions.
 */
#include "engine/navigation/grid_graph.h"

#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "engine/fields.h"

namespace adit::engine {

int GridGraph::Width() const {
    size_t width = 0;
    for (const std::string& row : rows) width = std::max(width, row.size());
    return static_cast<int>(width);
}

// Every row is filled up to the longest one, so the node at x, z has the index z * Width() + x.
std::vector<GridGraph::Node> GridGraph::Nodes() const {
    const auto width = static_cast<size_t>(Width());
    std::vector<Node> nodes;
    for (size_t z = 0; z < rows.size(); ++z) {
        for (size_t x = 0; x < width; ++x) {
            const Vector3 steps = glm::round((origin + Vector3(x, 0, z) * nodeSize) * kStepsPerUnit);
            // The limit keeps each coordinate within an int, and the negated test also catches a
            // length that is not a number.
            if (!(glm::length(steps) < 2e9f)) throw base::Error("the grid \"{}\" lies too far out", Name());
            nodes.push_back({glm::ivec3(steps), x < rows[z].size() && rows[z][x] == '.'});
        }
    }
    return nodes;
}

void GridGraph::Describe(Fields& fields) {
    fields("origin", origin)("nodeSize", nodeSize)("rows", rows);
}

}  // namespace adit::engine
