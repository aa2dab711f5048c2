/*
 * Flattens a grid graph into a list of ones and zeros, together with the graph's width and the
 * place of its first node.
 */
#include "game/developer/map_node_reach_info.h"

#include "base/log.h"

namespace adit::game {

using engine::GridGraph;

MapNodeReachInfo::MapNodeReachInfo(const engine::Handle<engine::NavigationGraph>& ng)
    : MapGridGraph(ng.As<GridGraph>()) {
    if (!MapGridGraph) {
        base::Log::Info("GridGraph=null  error");
        return;
    }
    const std::vector<GridGraph::Node> nodes = MapGridGraph->Nodes();
    MapWidth = MapGridGraph->Width();
    // The conversion comes before the division, so fractions of a unit are kept.
    if (!nodes.empty()) FirstNodePos = engine::Vector3(nodes.front().position) / GridGraph::kStepsPerUnit;
    for (const GridGraph::Node& node : nodes) NodeList.push_back(node.walkable ? 1 : 0);
}

}  // namespace adit::game
