/*
 * Examines the recorded connections and voltage branches as graphs over the circuit's nodes.
 * Disjoint sets tell which nodes hang together and which branch closes a loop, and a search then
 * names the members of that loop. Bridges are found separately, by a walk over links that the
 * caller supplies. Node numbers index the work arrays directly, so `nodeCount` must exceed every
 * node number in use.
 */
#include "engine/core/circuit/topology.h"

#include <numeric>

namespace vorna::VORNA_SOLVER {
namespace {

/// Disjoint sets of nodes.
class Islands {
public:
    explicit Islands(int nodeCount) : parent_(nodeCount) {
        // Each node starts as the root of its own set.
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
        // The lower number becomes the root, so the root of a set is its lowest node. Any set that
        // contains ground therefore has `kGround` as its root, which the callers test for.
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
        // Nodes without a connection are left out. With connections 1-0 and 2-3 among five nodes,
        // node 1 belongs to ground, node 4 has no connection, and the only island is 2, 3.
        if (counts[node] > 0 && root != kGround) members[root].push_back(node);
    }
    // Only the slots of roots were filled; erasing the rest leaves the islands in order of their
    // lowest nodes.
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
        // A connection from a node to itself counts once.
        if (b != a) ++counts[b];
    }
    return counts;
}

std::vector<std::string> Topology::FindVoltageLoop(int nodeCount) const {
    Islands islands(nodeCount);
    for (size_t i = 0; i < voltageBranches_.size(); ++i) {
        // Stops at the first branch whose ends are already joined, so at most one loop is
        // reported. A branch with both ends on one node closes a loop by itself.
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
    // The closing branch serves as the "not reached" mark. It is not in `branchesAt`, so the test
    // below skips nothing at the start node.
    std::vector<size_t> reachedBy(nodeCount, closingBranch);
    for (std::vector<Node> pending{start}; !pending.empty();) {
        const Node node = pending.back();
        pending.pop_back();
        for (const size_t branch : branchesAt[node]) {
            // Not going back over the branch just used is enough to end the search, because a
            // forest offers no other way back to a visited node.
            if (branch == reachedBy[node]) continue;
            pending.push_back(otherEnd(branch, node));
            reachedBy[pending.back()] = branch;
        }
    }

    std::vector<std::string> loop;
    // Walks back from the goal. For V1 on 1-0, V2 on 2-1 and a closing V3 on 2-0, it starts at 0,
    // collects V1 and V2, and stops at 2; V3 is added last.
    for (Node node = goal; node != start; node = otherEnd(reachedBy[node], node)) {
        loop.push_back(voltageBranches_[reachedBy[node]].instance);
    }
    loop.push_back(voltageBranches_[closingBranch].instance);
    return loop;
}

/// Tarjan's walk in depth: a link to a node first reached through it is a bridge unless some link
/// from below that node climbs back above it. The walk keeps its own stack, for circuits of
/// millions of nodes, and steps back over no link but the one it came by, so parallel links are
/// no bridges.
std::vector<bool> FindBridges(std::span<const NodePair> links, int nodeCount) {
    // Counts go one place further up, so that after the running sum the links of node n fill
    // `linksAt` from `firstAt[n]` up to, but not including, `firstAt[n + 1]`. Links 0-1 and 1-2
    // give 0, 1, 3, 4: node 1 owns places 1 and 2.
    std::vector<int> firstAt(nodeCount + 1);
    for (const auto& [a, b] : links) {
        ++firstAt[a + 1];
        ++firstAt[b + 1];
    }
    std::partial_sum(firstAt.begin(), firstAt.end(), firstAt.begin());
    std::vector<int> linksAt(2 * links.size());
    std::vector<int> filled(firstAt.begin(), firstAt.end() - 1);
    for (int link = 0; link < std::ssize(links); ++link) {
        linksAt[filled[links[link].positive]++] = link;
        linksAt[filled[links[link].negative]++] = link;
    }
    const auto otherEnd = [&](int link, Node node) {
        return links[link].positive == node ? links[link].negative : links[link].positive;
    };

    constexpr int kUnreached = -1;
    std::vector<int> order(nodeCount, kUnreached);
    std::vector<int> highest(nodeCount);  ///< the earliest order that the node's subtree reaches
    std::vector<bool> bridges(links.size());
    struct Visit {
        Node node;
        int cameBy;
        int next;  ///< in `linksAt`
    };
    std::vector<Visit> path;
    int reached = 0;
    // Trying each node as a root covers graphs that fall into several parts.
    for (Node root = 0; root < nodeCount; ++root) {
        if (order[root] != kUnreached) continue;
        order[root] = highest[root] = reached++;
        path.push_back({root, kUnreached, firstAt[root]});
        while (!path.empty()) {
            Visit& visit = path.back();
            if (visit.next < firstAt[visit.node + 1]) {
                const int link = linksAt[visit.next++];
                // Compares link numbers and not nodes, so a second link to the same parent is
                // still followed.
                if (link == visit.cameBy) continue;
                const Node next = otherEnd(link, visit.node);
                if (order[next] == kUnreached) {
                    order[next] = highest[next] = reached++;
                    // This may move the stack's storage and leave `visit` dangling, so nothing may
                    // use it afterwards; the next turn fetches it anew.
                    path.push_back({next, link, firstAt[next]});
                } else {
                    highest[visit.node] = std::min(highest[visit.node], order[next]);
                }
                continue;
            }
            // Copied because the pop destroys the original.
            const Visit done = visit;
            path.pop_back();
            // A root was reached by no link and has no parent below it on the stack.
            if (done.cameBy == kUnreached) continue;
            const Node parent = path.back().node;
            highest[parent] = std::min(highest[parent], highest[done.node]);
            // For a single link 0-1 the child's highest is 1, above the parent's order 0, so it is
            // a bridge. A second link 0-1 lowers that value to 0, and neither is one.
            if (highest[done.node] > order[parent]) bridges[done.cameBy] = true;
        }
    }
    return bridges;
}

}  // namespace vorna::VORNA_SOLVER
