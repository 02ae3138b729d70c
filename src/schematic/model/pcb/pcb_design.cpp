/*
 * Walks a schematic and the sheets behind its blocks depth first and collects one flat list of
 * components and nets. Walk turns device instances into components and descends into the other
 * circuit elements, handing each use of a block a Scope with its path and port connections. Names
 * are made unique by that path, while ports carry the outer net inward. Errors that allow the walk
 * to go on are gathered and thrown together at its end; a missing block file or endless nesting
 * stops it at once.
 */
#include "schematic/model/pcb/pcb_design.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "base/circuit_names.h"
#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/instance_traits.h"
#include "schematic/model/library/file_search.h"
#include "schematic/model/library/project_environment.h"
#include "schematic/model/netlist/hierarchy.h"
#include "schematic/model/netlist/netlist_error.h"
#include "schematic/model/nets/net_names.h"

namespace vorna {
namespace {

/// A block that contains itself makes the path of its sheets grow without end.
constexpr std::ptrdiff_t kMaxPathColons = 64;

/// One use of a sheet in the hierarchy.
struct Scope {
    std::string path;  ///< The blocks that lead here, each followed by a colon, as in "U2:1:".
    NameMap<std::string> ports = {};  ///< The flattened net outside each connected port.
    // Counts MP and NC nets together, so one component may get "MP_00" and "NC_01". The path in
    // front keeps them apart from those of other blocks.
    int nextPlaceholder = 0;
};

// The device letter stays in front: "R1" inside "U2:1:" becomes "R:U2:1:1". On the top sheet the
// name is unchanged.
std::string HierarchicalDeviceName(std::string_view name, const Scope& scope) {
    if (name.empty() || scope.path.empty()) return std::string(name);
    return fmt::format("{}:{}{}", name.front(), scope.path, name.substr(1));
}

// Block "X1" inside "U2:" gives "U2:1:", so the X does not appear in the path.
std::string HierarchicalInstancePath(std::string_view blockName, const Scope& scope) {
    if (HasPrefixNoCase("X", blockName)) blockName.remove_prefix(1);
    return fmt::format("{}{}:", scope.path, blockName);
}

/// The path's own last colon does not count.
bool IsHierarchyTooDeep(const Scope& scope) {
    // The count is signed, so the empty path of the top sheet gives -1 and passes. A path with 65
    // colons still passes, one with 66 does not.
    return std::ranges::count(scope.path, ':') - 1 > kMaxPathColons;
}

// Serves a single walk, since Flatten moves the design out and the members are not reset. The
// directory and context are held by reference and must outlive it.
class Flattener {
public:
    Flattener(const std::filesystem::path& directory, const ModelContext& context)
        : directory_(directory), context_(context) {}

    PcbDesign Flatten(const Sheet& top) {
        design_.path = top.path;
        Walk(top, {});
        if (errors_.empty()) return std::move(design_);
        throw NetlistAbandoned{{" --- Errors Occurred in Generating Netlist ---\n\n" + errors_}};
    }

private:
    // The scope is taken by value, so each use of a sheet has its own placeholder counter.
    void Walk(const Sheet& sheet, Scope scope) {
        if (IsHierarchyTooDeep(scope)) {
            throw NetlistAbandoned{{"Infinite subcircuit recursion detected."}};
        }
        CheckSheetSymbols(sheet);
        for (const SymbolInstance& instance : sheet.instances) {
            if (InstanceDeviceLetter(instance) != '\0') {
                AddComponent(instance, scope);
            } else if (IsCircuitElement(instance)) {
                Walk(BlockSheet(*instance.symbol), ScopeInside(instance, scope));
            }
        }
    }

    void AddComponent(const SymbolInstance& instance, Scope& scope) {
        const SymbolDef& symbol = *instance.symbol;
        const std::string reference = HierarchicalDeviceName(InstanceName(instance), scope);
        // Designators that differ only in case collide. The second component is left out together
        // with its connections, and the walk goes on to find further errors.
        if (!references_.insert(reference).second) {
            return AddError("Duplicate Reference Designator: " + reference);
        }
        // The component has to be added before its pins, because Connect refers to the last one in
        // the list. It keeps a pointer to the symbol, which must live as long as the design.
        design_.components.push_back({reference, InstanceValue(instance, context_.settings),
                                      SymbolNameFromPath(symbol.path), &symbol});
        const auto placeholder = [&](std::string_view kind) {
            return fmt::format("{}{}_{:02}", scope.path, kind, scope.nextPlaceholder++);
        };
        // Pins are numbered by position, and gaps in the SPICE order are filled with placeholder
        // nets. For pins of order 1 and 3, position 2 goes to an MP net and the second pin lands
        // on 3.
        int position = 1;
        for (std::size_t pin = 0; pin < symbol.pins.size(); ++pin) {
            while (position < symbol.pins[pin].spiceOrder) Connect(position++, placeholder("MP"));
            const std::string_view net = instance.PinNet(pin);
            // Each open pin gets an NC net of its own, so open pins are not tied together.
            Connect(position++, net.empty() ? placeholder("NC") : HierarchicalNetName(net, scope));
        }
    }

    /// Connects a pin of the latest component.
    void Connect(int pin, const std::string& net) {
        // The index offered is the one a new net will have, so map and list stay in step as long
        // as nets are added here alone.
        const auto [entry, isNew] = netIndex_.try_emplace(net, design_.nets.size());
        if (isNew) design_.nets.push_back({net, {}});
        design_.nets[entry->second].connections.push_back({design_.components.size() - 1, pin});
    }

    std::string HierarchicalNetName(std::string_view net, const Scope& scope) const {
        if (context_.project.GlobalNetKind(net) != '\0') return std::string(net);
        // Ports are looked up before ground, so a block port named GND takes the net it is wired
        // to outside. Global nets have been let through before that. A plain local net such as
        // N001 in "U2:" becomes "U2:N001".
        if (const auto port = scope.ports.find(net); port != scope.ports.end()) return port->second;
        return IsGroundName(net, context_.project) ? "0" : scope.path + std::string(net);
    }

    Scope ScopeInside(const SymbolInstance& block, const Scope& outer) const {
        Scope inner{HierarchicalInstancePath(InstanceName(block), outer)};
        const auto bind = [&](const std::string& port, std::string_view net) {
            // The outer net is flattened here, so a port passed down several levels already holds
            // its final name. An unconnected port gets no entry and is then named like a local net
            // of the block. If a name is bound twice, the first binding stays.
            if (!net.empty()) inner.ports.emplace(port, HierarchicalNetName(net, outer));
        };
        for (std::size_t pin = 0; pin < block.symbol->pins.size(); ++pin) {
            const std::string& port = block.symbol->pins[pin].name;
            bind(port, block.PinNet(pin));
            // A bus port is bound as a whole above and then conductor by conductor, since the
            // inner sheet may use the single nets. The loop needs at least as many nets as there
            // are conductors.
            if (!IsBusName(port)) continue;
            const std::vector<std::string> conductors = ConductorsOf(port);
            const std::vector<std::string> nets = NetsOnBusPin(port, block.PinNet(pin));
            for (std::size_t i = 0; i < conductors.size(); ++i) bind(conductors[i], nets[i]);
        }
        return inner;
    }

    const Sheet& BlockSheet(const SymbolDef& symbol) {
        // Each symbol's sheet is loaded once, so its port errors are also reported once however
        // often the block is used. Walk holds a reference to the sheet while deeper blocks are
        // added, which std::map permits because its elements do not move.
        if (const auto known = sheets_.find(&symbol); known != sheets_.end()) return known->second;
        const std::string name = SymbolNameFromPath(symbol.path);
        const auto file = FindBlockSchematic(name, directory_, context_);
        if (!file) throw NetlistAbandoned{{"Trouble finding definition of " + name}};
        Sheet& sheet = sheets_[&symbol] = LoadBlockSheet(*file, symbol, context_);
        for (const PortProblem& problem : CheckBlockPorts(sheet, symbol)) {
            if (problem.isError) AddError(name + ": " + problem.text);
        }
        return sheet;
    }

    void AddError(std::string_view text) { errors_ += fmt::format("      {}\n", text); }

    const std::filesystem::path& directory_;
    const ModelContext& context_;
    PcbDesign design_;
    std::map<const SymbolDef*, Sheet> sheets_;
    std::set<std::string, LessNoCase> references_;
    NameMap<std::size_t> netIndex_;
    std::string errors_;
};

}  // namespace

PcbDesign WalkPcbHierarchy(const Sheet& sheet, const std::filesystem::path& directory,
                           const ModelContext& context) {
    // The named object lives until the walk has ended, even when that ends by an exception.
    const StatusTextKeeper status(context.host);
    return Flattener(directory, context).Flatten(sheet);
}

}  // namespace vorna
