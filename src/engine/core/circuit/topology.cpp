#include "engine/core/circuit/topology.h"

#include <numeric>

namespace vorna::VORNA_SOLVER {
namespace {

/// Disjoint sets of nodes.
class Islands {
public:
    explicit Islands(int nodeCount) : parent_(nodeCount) {
        std::iota(parent_.begin(), parent_.end(), 0);
    }

    Node Root(Node node) {
        while (parent_[node] != node) node = parent_[node] = parent_[parent_[node]];
        return node;
    }

    /// False when the two nodes were joined already.
    bool Join(NodePair nodes) {
        const Node a = Root(nodes.positive);
        const Node b = Root(nodes.negative);
        parent_[std::max(a, b)] = std::min(a, b);
        return a != b;
    }

private:
    std::vector<Node> parent_;
};

}  // namespace

std::vector<std::vector<Node>> Topology::FloatingIslands(int nodeCount) const {
    Islands islands(nodeCount);
    for (const NodePair& connection : connections_) islands.Join(connection);
    const std::vector<int> counts = ConnectionCounts(nodeCount);
    std::vector<std::vector<Node>> members(nodeCount);
    for (Node node = 1; node < nodeCount; ++node) {
        const Node root = islands.Root(node);
        if (counts[node] > 0 && root != kGround) members[root].push_back(node);
    }
    std::erase(members, std::vector<Node>());
    return members;
}

std::vector<bool> Topology::HeldByVoltageBranches(int nodeCount) const {
    Islands islands(nodeCount);
    for (const VoltageBranch& branch : voltageBranches_) islands.Join(branch.nodes);
    std::vector<bool> held(nodeCount);
    for (Node node = 0; node < nodeCount; ++node) held[node] = islands.Root(node) == kGround;
    return held;
}

std::vector<int> Topology::ConnectionCounts(int nodeCount) const {
    std::vector<int> counts(nodeCount);
    for (const auto& [a, b] : connections_) {
        ++counts[a];
        if (b != a) ++counts[b];
    }
    return counts;
}

std::vector<std::string> Topology::FindVoltageLoop(int nodeCount) const {
    Islands islands(nodeCount);
    for (size_t i = 0; i < voltageBranches_.size(); ++i) {
        if (!islands.Join(voltageBranches_[i].nodes)) return TraceLoop(i, nodeCount);
    }
    return {};
}

/// The branches before the closing one form a forest, so one path joins its two ends.
std::vector<std::string> Topology::TraceLoop(size_t closingBranch, int nodeCount) const {
    const auto otherEnd = [this](size_t branch, Node node) {
        const NodePair& ends = voltageBranches_[branch].nodes;
        return ends.positive == node ? ends.negative : ends.positive;
    };
    std::vector<std::vector<size_t>> branchesAt(nodeCount);
    for (size_t i = 0; i < closingBranch; ++i) {
        branchesAt[voltageBranches_[i].nodes.positive].push_back(i);
        branchesAt[voltageBranches_[i].nodes.negative].push_back(i);
    }

    const auto [start, goal] = voltageBranches_[closingBranch].nodes;
    std::vector<size_t> reachedBy(nodeCount, closingBranch);
    for (std::vector<Node> pending{start}; !pending.empty();) {
        const Node node = pending.back();
        pending.pop_back();
        for (const size_t branch : branchesAt[node]) {
            if (branch == reachedBy[node]) continue;
            pending.push_back(otherEnd(branch, node));
            reachedBy[pending.back()] = branch;
        }
    }

    std::vector<std::string> loop;
    for (Node node = goal; node != start; node = otherEnd(reachedBy[node], node)) {
        loop.push_back(voltageBranches_[reachedBy[node]].instance);
    }
    loop.push_back(voltageBranches_[closingBranch].instance);
    return loop;
}

}  // namespace vorna::VORNA_SOLVER
