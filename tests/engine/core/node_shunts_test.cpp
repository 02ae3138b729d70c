#include <gmock/gmock.h>

#include "engine/api/run_control.h"
#include "engine/core/device/device.h"
#include "engine/core/solver/node_shunts.h"
#include "engine/frontend/deck.h"

namespace vorna::normal {
namespace {

using Joint = InstanceOf<>;

/// Conducts between its first three terminals, as a transistor does, and through a fourth, a
/// substrate, only where it has a junction there, which leaves no DC path; or returns current
/// through ground as well, as a line over ground does.
class JointDevice final : public Device<Joint> {
public:
    static constexpr int kSubstrate = 3;

    JointDevice(bool junction, bool viaGround)
        : Device(ParamTable<Joint>{}), junction_(junction), viaGround_(viaGround) {}

    void Setup(Circuit& circuit) override {
        for (const Joint& joint : Instances()) {
            for (int terminal = 0; terminal < joint.terminalCount; ++terminal) {
                const Node node = joint.node[terminal];
                circuit.GetMatrixElement(node, node);
                if (terminal == kSubstrate) {
                    circuit.topology.RecordSingleConnection(node);
                } else {
                    circuit.topology.RecordConnection(joint.node[0], node);
                }
            }
        }
    }
    bool ReturnsCurrentThroughGround() const override { return viaGround_; }
    bool ConductsAt(int, int terminal) const override {
        return terminal != kSubstrate || junction_;
    }

private:
    bool junction_;
    bool viaGround_;
};

struct IslandCase {
    const char* circuit;
    bool junction;
    bool viaGround;
    Real tie;  ///< the conductance that ties the group a, b, c to ground
};

constexpr Real kGmin = 1e-12;

// A group a, b, c that one device joins, its substrate at ground where it has one. Where the
// device conducts nothing through the substrate, nothing joins the group to ground, so its
// currents sum to nothing and a firm tie moves no voltage; otherwise the tie must be gmin.
const IslandCase kIslandCases[] = {
    {"a substrate without a junction", false, false, 1},
    {"a substrate with a junction", true, false, kGmin},
    {"a line over ground on the group alone", true, true, kGmin},
};

TEST(NodeShunts, TieAGroupFirmlyOnlyWhereNoTerminalJoinsItToGround) {
    for (const IslandCase& test : kIslandCases) {
        SCOPED_TRACE(test.circuit);
        Deck deck;
        RunLog log;
        RunControl control;
        Circuit circuit{deck,
                        [&](DeviceKind) {
                            return std::make_unique<JointDevice>(test.junction, test.viaGround);
                        },
                        log, control};
        circuit.options.gmin = kGmin;
        const Node a = circuit.nodes.FindOrAdd("a");
        const Node b = circuit.nodes.FindOrAdd("b");
        const Node c = circuit.nodes.FindOrAdd("c");
        DeviceDescriptor& device = circuit.devices.Use(DeviceKind::kBipolar);
        const int index = device.AddInstance(device.AddModel("joint"));
        // A line over ground has no terminal there.
        const std::vector<Node> nodes =
            test.viaGround ? std::vector{a, b, c} : std::vector{a, b, c, kGround};
        device.SetTerminals(index, nodes);
        device.Setup(circuit);
        const NodeShunts shunts(circuit);
        circuit.Allocate();
        circuit.matrix.Clear();
        shunts.Load(false);
        Real tie = 0;
        for (const Node node : {a, b, c}) tie += circuit.matrix.FindElement(node, node)->real;
        EXPECT_EQ(tie, test.tie);
    }
}

}  // namespace
}  // namespace vorna::normal
