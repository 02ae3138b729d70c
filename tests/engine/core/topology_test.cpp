#include <gmock/gmock.h>

#include "engine/core/circuit/topology.h"

namespace vorna::normal {
namespace {

/// Two-terminal elements between numbered nodes, 0 being ground. Coupled windings join nothing:
/// each winding appears on its own.
struct Element {
    const char* name;
    Node a;
    Node b;
};

struct BridgeCase {
    const char* circuit;
    std::vector<Element> elements;
    std::vector<std::string> bridges;  ///< the names of the elements that alone join two sides
};

/// A primary from `in` (1) through `d` (2), and a secondary whose return s2 (3) feeds out (5)
/// from s1 (4) through a diode into a capacitor and a load.
const std::vector<Element> kFlyback = {{"Vin", 1, 0}, {"Lp", 1, 2}, {"S1", 2, 0}, {"Ls", 3, 4},
                                       {"Do", 4, 5},  {"Co", 5, 3}, {"Rl", 5, 3}};

std::vector<Element> With(std::vector<Element> elements, std::initializer_list<Element> more) {
    elements.insert(elements.end(), more);
    return elements;
}

const BridgeCase kBridgeCases[] = {
    {"a secondary on one resistor to ground", With(kFlyback, {{"Rref", 3, 0}}), {"Rref"}},
    {"a capacitor beside it", With(kFlyback, {{"Rref", 3, 0}, {"Cy", 3, 0}}), {}},
    {"two resistors to ground", With(kFlyback, {{"Rref", 3, 0}, {"Rb", 5, 0}}), {}},
    {"two resistors in parallel", With(kFlyback, {{"Rref", 3, 0}, {"Rb", 3, 0}}), {}},
    {"a resistor to the primary's node", With(kFlyback, {{"Rref", 3, 2}}), {"Rref"}},
    // A second secondary, s3 (6) into p (7), that 1 Mohm hangs from the first.
    {"a group on another floating group",
     With(kFlyback, {{"Rref", 3, 0}, {"L3", 6, 7}, {"C3", 7, 6}, {"Rab", 6, 5}}),
     {"Rref", "Rab"}},
    {"groups joined only to each other",
     With(kFlyback, {{"L3", 6, 7}, {"C3", 7, 6}, {"Rab", 6, 5}}),
     {"Rab"}},
    {"a loop of resistors", {{"V1", 1, 0}, {"R1", 1, 2}, {"R2", 2, 0}, {"R3", 1, 0}}, {}},
    {"a chain off a source", {{"V1", 1, 0}, {"R1", 1, 2}, {"R2", 2, 3}}, {"V1", "R1", "R2"}},
};

TEST(Topology, ABridgeIsTheOnlyPathBetweenTheGroupsThatItJoins) {
    for (const BridgeCase& test : kBridgeCases) {
        SCOPED_TRACE(test.circuit);
        std::vector<NodePair> links;
        Node nodeCount = 0;
        for (const Element& element : test.elements) {
            links.push_back({element.a, element.b});
            nodeCount = std::max({nodeCount, element.a + 1, element.b + 1});
        }
        const std::vector<bool> bridges = FindBridges(links, nodeCount);
        std::vector<std::string> found;
        for (size_t i = 0; i < links.size(); ++i) {
            if (bridges[i]) found.push_back(test.elements[i].name);
        }
        EXPECT_THAT(found, testing::UnorderedElementsAreArray(test.bridges));
    }
}

}  // namespace
}  // namespace vorna::normal
