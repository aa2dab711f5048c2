#pragma once

#include "engine/navigation/grid_graph.h"

namespace adit::game {

/// A snapshot of where a grid can be walked.
struct MapNodeReachInfo {
    /// Any other graph, or none, is logged and leaves the fields unset.
    explicit MapNodeReachInfo(const engine::Handle<engine::NavigationGraph>& ng);

    /// In nodes.
    int32_t MapWidth = 0;
    engine::Vector3 FirstNodePos;

    /// In the graph's order: 1 for a walkable node, else 0.
    std::vector<int32_t> NodeList;
    engine::Handle<engine::GridGraph> MapGridGraph;
};

}  // namespace adit::game
