/*
 * Turns the instances of a sheet into element lines and notes what else the netlist must then
 * define. NetlistSheet runs its checks on the whole sheet first, then brings each instance's
 * derived attributes up to date just before SheetWriter writes it. The symbols and files noted in
 * the draft on the way are what the later steps work from, such as WriteBlockDefinitions for the
 * blocks.
 */
#include "schematic/model/netlist/elements/element_lines.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "base/natural_order.h"
#include "base/sort.h"
#include "base/text.h"
#include "schematic/model/attributes/derived_attributes.h"
#include "schematic/model/attributes/instance_traits.h"
#include "schematic/model/library/file_search.h"
#include "schematic/model/netlist/elements/lvs_forms.h"
#include "schematic/model/netlist/elements/node_lists.h"
#include "schematic/model/netlist/elements/project_forms.h"
#include "schematic/model/netlist/hierarchy.h"
#include "schematic/model/netlist/netlist_error.h"
#include "schematic/model/nets/bus_names.h"

namespace vorna {
namespace {

using enum AttributeId;

void CheckDuplicateNames(const Sheet& sheet) {
    std::vector<std::string_view> names;
    for (const SymbolInstance& instance : sheet.instances) {
        const std::string_view name = InstanceName(instance);
        // Unnamed circuit elements are kept in the list, so two of them clash as duplicates of the
        // empty name. Unnamed symbols of other kinds are ignored.
        if (!name.empty() || IsCircuitElement(instance)) names.push_back(name);
    }
    SortArray(names, CompareNatural);
    // Only neighbours are compared, so this relies on the sort to bring names that differ in case
    // alone next to each other.
    const auto duplicate = std::ranges::adjacent_find(names, EqualsNoCase);
    if (duplicate == names.end()) return;
    const std::string where = sheet.path.empty() ? "" : " in " + sheet.path.string();
    ThrowNetlistError(fmt::format("Duplicated Instance Name, \"{}\"{}", *duplicate, where));
}

void AddOrdinaryParameters(const Element& element, ParameterText& text) {
    if (element.letter == kBlockLetter) {
        text.Add("%s", FoldedSymbolName(element.symbol));
        text.Add("params: %s", element.Text(SpiceLine));
    } else if (element.letter == 'X' && IsValue2Subcircuit(element.instance)) {
        // SpiceModel is not written for these, because it names the file to include; see
        // NoteRequirements.
        text.AddAttributes({Value2});
    } else {
        text.AddAttributes({SpiceModel, Value, Value2, SpiceLine, SpiceLine2});
    }
}

std::string FormatParameters(const Element& element) {
    ParameterText text(element);
    // The LVS form is tried first, then the project form, then the ordinary one. All append to the
    // same text, so words added by a form that then returns false would stay in the line.
    const bool isWritten =
        (element.draft.isLvs && AddLvsParameters(element, text)) ||
        (element.draft.Context().InProjectMode() && AddProjectParameters(element, text));
    if (!isWritten) AddOrdinaryParameters(element, text);
    return text.Text();
}

/// Notes what the netlist must define for the element.
void NoteRequirements(const Element& element) {
    NetlistDraft& draft = element.draft;
    draft.usedLetters.insert(element.letter);
    if (element.letter == kBlockLetter) {
        AddUniqueSymbol(draft.blockSymbols, element.symbol);
    } else if (element.IsProjectSubcircuit()) {
        AddUniqueSymbol(draft.subcircuitSymbols, element.symbol);
    } else if (element.letter == 'X') {
        std::string file =
            element.Text(IsValue2Subcircuit(element.instance) ? SpiceModel : ModelFile);
        // Repeats are not filtered out here: two components with the same file add it twice.
        if (!file.empty()) draft.libraryFiles.push_back(std::move(file));
    }
}

class SheetWriter {
public:
    SheetWriter(NetlistDraft& draft, const Sheet& sheet) : draft_(draft), nodes_(draft, sheet) {}

    void Write(const SymbolInstance& instance) {
        const char letter =
            IsProjectBlock(*instance.symbol) ? kBlockLetter : InstanceDeviceLetter(instance);
        const Element element{draft_, instance, *instance.symbol, letter,
                              draft_.isLvs ? SpiceElementName(instance, letter, "")
                                           : SpiceElementName(instance, letter)};
        const std::string prefix = draft_.isLvs ? LvsLinePrefix(element) : "";
        // Formatted once for the whole array. Its members differ only in name and nodes, and their
        // requirements are noted once after the loop.
        const std::string parameters = FormatParameters(element);
        const std::vector<std::string> members = MembersOf(element.name);
        for (std::size_t member = 0; member < members.size(); ++member) {
            draft_.WriteLine(prefix + members[member] + nodes_.Format(element, member) +
                             parameters);
        }
        NoteRequirements(element);
    }

private:
    /// In the project modes a symbol that has a schematic is a block, whatever its prefix.
    bool IsProjectBlock(const SymbolDef& symbol) {
        if (!draft_.Context().InProjectMode()) return false;
        // The search for a schematic runs once for each symbol, however many instances use it. The
        // key is the symbol's address, and the answers last as long as this writer, which is one
        // sheet.
        const auto [known, isNew] = hasSchematic_.try_emplace(&symbol);
        if (isNew) {
            const std::string name = SymbolNameFromPath(symbol.path);
            known->second =
                FindBlockSchematic(name, draft_.directory, draft_.Context()).has_value();
        }
        return known->second;
    }

    NetlistDraft& draft_;
    NodeLists nodes_;
    std::unordered_map<const SymbolDef*, bool> hasSchematic_;
};

}  // namespace

bool IsExteriorPart(const SymbolInstance& instance, const ProfileSettings& settings) {
    return EqualsNoCase(InstanceDefSubstrate(instance, settings), "exterior");
}

void NetlistSheet(NetlistDraft& draft, Sheet& sheet, ExteriorParts exterior) {
    const ModelContext& context = draft.Context();
    // All three checks come before the first line is written, so a sheet that fails one adds no
    // element lines to the draft.
    CheckSheetSymbols(sheet);
    CheckDuplicateNames(sheet);
    if (!CheckBusLabels(sheet, context.host)) throw NetlistAbandoned();

    SheetWriter writer(draft, sheet);
    const bool reversed = context.settings.netlist.reverseComponentOrder;
    const std::size_t count = sheet.instances.size();
    for (std::size_t index = 0; index < count; ++index) {
        // With three instances, reversed order visits 2, 1 and 0.
        SymbolInstance& instance = sheet.instances[reversed ? count - 1 - index : index];
        instance.runPinData.clear();
        // Must precede Write, which reads the attributes through the element. Instances that are
        // left out are refreshed too.
        ComputeDerivedAttributes(instance, context);
        const bool isLeftOut =
            exterior == ExteriorParts::LeaveOut && IsExteriorPart(instance, context.settings);
        if (!isLeftOut && IsCircuitElement(instance)) writer.Write(instance);
    }
}

}  // namespace vorna
