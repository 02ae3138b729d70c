/// What devices tell about their connections during set-up, and the faults found in it: nodes
/// without a DC path to ground, nodes that only one pin touches, loops of voltage sources.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/circuit/nodes.h"

namespace vorna::VORNA_SOLVER {

class Topology {
public:
    /// A device conducts direct current between the two nodes.
    void RecordConnection(Node a, Node b) { connections_.push_back({a, b}); }
    /// A device touches the node, or an expression reads it, without joining it to another node.
    void RecordSingleConnection(Node node) { connections_.push_back({node, node}); }
    /// A device fixes the voltage between the two nodes whatever current flows.
    void RecordVoltageBranch(std::string_view instance, Node a, Node b) {
        voltageBranches_.push_back({std::string(instance), {a, b}});
    }

    /// The groups of connected nodes from which no conducting path leads to ground.
    std::vector<std::vector<Node>> FloatingIslands(int nodeCount) const;
    /// For each node, whether a chain of voltage branches ties it to ground.
    std::vector<bool> HeldByVoltageBranches(int nodeCount) const;
    /// How many recorded connections end at each node.
    std::vector<int> ConnectionCounts(int nodeCount) const;
    /// The instances of the first loop of voltage branches; empty when there is none.
    std::vector<std::string> FindVoltageLoop(int nodeCount) const;

private:
    struct VoltageBranch {
        std::string instance;
        NodePair nodes;
    };

    std::vector<std::string> TraceLoop(size_t closingBranch, int nodeCount) const;

    std::vector<NodePair> connections_;
    std::vector<VoltageBranch> voltageBranches_;
};

/// For each of `links`, whether it is the only path between its two ends: without it, the nodes
/// on one side reach none on the other.
std::vector<bool> FindBridges(std::span<const NodePair> links, int nodeCount);

}  // namespace vorna::VORNA_SOLVER
