#include "schematic/editor/running/pin_current_names.h"

#include "base/circuit_names.h"
#include "base/path.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/instance_traits.h"
#include "schematic/model/library/file_search.h"
#include "schematic/model/netlist/hierarchy.h"
#include "schematic/model/netlist/netlist_error.h"
#include "waveform/data/pin_currents.h"

namespace vorna {
namespace {

/// Deeper than any hierarchy that is drawn; a block that holds itself is refused by the netlister.
constexpr int kMaximumDepth = 64;

class PinCurrentRenamer {
public:
    PinCurrentRenamer(const ModelContext& context, RawDataset& dataset)
        : context_(context), dataset_(dataset) {}

    /// `prefix` is the path of calls down to the sheet, such as "x1:".
    void Rename(const Sheet& sheet, const std::filesystem::path& directory,
                const std::string& prefix, int depth) {
        for (const SymbolInstance& instance : sheet.instances) {
            const char letter = InstanceDeviceLetter(instance);
            if (!instance.symbol || (letter != 'X' && letter != '\0')) continue;
            const std::string call =
                prefix + std::string(ResultFormOfCall(SpiceElementName(instance, 'X')));
            RenamePinCurrents(dataset_, call, PinNames(*instance.symbol));
            if (letter == '\0' && depth < kMaximumDepth) {
                DescendInto(instance, directory, call + ":", depth + 1);
            }
        }
    }

private:
    static std::vector<std::string> PinNames(const SymbolDef& symbol) {
        std::vector<std::string> names;
        for (const SymbolPin& pin : symbol.pins)
            std::ranges::move(ConductorsOf(pin.name), std::back_inserter(names));
        return names;
    }

    void DescendInto(const SymbolInstance& block, const std::filesystem::path& directory,
                     const std::string& prefix, int depth) {
        const auto file = FindBlockSchematic(block.symbolName, directory, context_);
        if (!file) return;
        try {
            const Sheet sheet = LoadBlockSheet(*file, *block.symbol, context_);
            Rename(sheet, file->parent_path(), prefix, depth);
        } catch (const NetlistAbandoned&) {
            // The netlister has said what is wrong with the block; its pins keep the ports' names.
        }
    }

    const ModelContext& context_;
    RawDataset& dataset_;
};

}  // namespace

void RenameHierarchyPinCurrents(const Sheet& sheet, const std::filesystem::path& file,
                                const ModelContext& context, RawDataset& dataset) {
    PinCurrentRenamer(context, dataset).Rename(sheet, file.parent_path(), "", 0);
}

}  // namespace vorna
