/*
 * Decides which net names fall together through jumpers and shorted labels, then writes the
 * surviving names back to the sheet. Jumpers are merged first and label pairs second, both into
 * one MergedNames, so a later step starts from the names that earlier ones left in force. Wires,
 * pins and the V(net) renames are rewritten only when all merging is done. PreferNetName settles
 * each contest between two names.
 */
#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/instance_traits.h"
#include "schematic/model/nets/connectivity.h"
#include "schematic/model/nets/net_names.h"

namespace vorna {
namespace {

/// The names that have been merged into others: a forest whose roots are the names in force.
class MergedNames {
public:
    // Follows the links to the root, then points every link on the way straight at it. With A to B
    // and B to C, asking for A returns C and leaves A linked to C. A name that was never merged is
    // returned as it came.
    std::string InForce(std::string_view name) {
        std::string root(name);
        std::vector<std::string*> path;
        for (auto link = winners_.find(root); link != winners_.end(); link = winners_.find(root)) {
            path.push_back(&link->second);
            root = link->second;
        }
        for (std::string* winner : path) *winner = root;
        return root;
    }

    /// `loser` must be in force. `winner` may be too, or be one of the loser's former names.
    void Merge(const std::string& loser, const std::string& winner) {
        // A name linked to itself would keep InForce looping forever.
        if (EqualsNoCase(loser, winner)) return;
        // The winner must become a root. If A leads to B and B now loses to A, the old link from A
        // has to go, or the two would form a circle.
        winners_.erase(winner);
        winners_[loser] = winner;
    }

    bool IsEmpty() const { return winners_.empty(); }

private:
    NameMap<std::string> winners_;
};

void MergeJumpers(const Sheet& sheet, JumperMerging jumpers, const ProjectEnvironment& project,
                  MergedNames& names) {
    for (const SymbolInstance& instance : sheet.instances) {
        if (!IsJumper(instance) || instance.PinNet(0).empty() || instance.PinNet(1).empty())
            continue;
        std::string winner = names.InForce(instance.PinNet(0));
        std::string loser = names.InForce(instance.PinNet(1));
        // The name on pin 0 stands unless the one on pin 1 is preferred. Of two ordinary labels, A
        // on pin 0 and B on pin 1, B wins.
        if (PreferNetName(sheet, winner, loser, project)) std::swap(winner, loser);
        // In the modes other than All, a jumper merges its nets just when COM would give way to a
        // name other than GND.
        const bool replacesCom = EqualsNoCase(loser, "COM") && !EqualsNoCase(winner, "GND");
        if (jumpers == JumperMerging::All || replacesCom) names.Merge(loser, winner);
    }
}

void MergeShortedLabels(const Sheet& sheet, const ProjectEnvironment& project, MergedNames& names) {
    for (const ShortedLabelPair& pair : sheet.shortedPairs) {
        const std::string first = names.InForce(pair.first);
        const std::string second = names.InForce(pair.second);
        // Both names may lead to one root although the pair spells them differently. After the
        // pair A, B has made B the name, a further pair B, A brings A back into force.
        if (EqualsNoCase(first, second)) {
            // Already one net; of equal labels the one met last still names it.
            if (PreferNetName(sheet, first, pair.second, project)) names.Merge(first, pair.second);
        } else if (PreferNetName(sheet, first, second, project)) {
            names.Merge(first, second);
        } else {
            names.Merge(second, first);
        }
    }
}

/// The renames that concern a V(net) in one of the instance's attributes.
std::vector<NetRename> RenamesInAttributes(const SymbolInstance& instance, MergedNames& names) {
    std::vector<NetRename> renames;
    const auto scan = [&](const std::vector<Attribute>& attributes) {
        for (const Attribute& attribute : attributes) {
            if (!attribute.value) continue;
            for (const std::string_view net : FindVoltageReferences(*attribute.value)) {
                std::string winner = names.InForce(net);
                // The views point into the attribute, so the old name is copied. A net that was
                // not merged comes back unchanged and adds no entry.
                if (winner != net) renames.push_back({std::string(net), std::move(winner)});
            }
        }
    };
    scan(instance.attributes);
    if (instance.symbol) scan(instance.symbol->attributes);
    return renames;
}

}  // namespace

void MergeShortedNets(Sheet& sheet, JumperMerging jumpers, const ProjectEnvironment& project) {
    // This comes before the early return below, so that renames from a previous run also vanish
    // when nothing is merged any more.
    for (SymbolInstance& instance : sheet.instances) {
        ClearDerivedTexts(instance);
        instance.netRenames.clear();
    }
    MergedNames names;
    MergeJumpers(sheet, jumpers, project, names);
    MergeShortedLabels(sheet, project, names);
    if (names.IsEmpty()) return;

    for (Wire& wire : sheet.wires) wire.net = names.InForce(wire.net);
    for (SymbolInstance& instance : sheet.instances) {
        for (std::string& net : instance.pinNets) net = names.InForce(net);
        instance.netRenames = RenamesInAttributes(instance, names);
    }
}

}  // namespace vorna
