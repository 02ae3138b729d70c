/*
 * Collects what one netlist needs while it is being written. The constructor settles the settings
 * and ground names from the caller's context and the project options, and the writing code then
 * reads them through the draft. Text grows line by line up to a fixed limit, past which an
 * exception ends the whole netlist.
 */
#include "schematic/model/netlist/netlist_draft.h"

#include <algorithm>

#include "base/text.h"
#include "schematic/model/netlist/netlist_error.h"
#include "settings/converter_tools.h"

namespace vorna {

DorvaneProjectOptions ReadDorvaneProjectOptions(const ProfileSettings& settings) {
    DorvaneProjectOptions options;
    if (settings.modes.project != ProjectMode::Dorvane) return options;
    options.noShrink = ActiveProjectValue(settings, "Shrunk") == "0";
    options.bipolarsByWidthAndLength = ActiveProjectValue(settings, "WLBip") == "1";
    // An empty value keeps the default, Gnd; "1" gives ContainingGnd and other text, such as "0",
    // gives OnlyZero.
    if (const std::string ground = ActiveProjectValue(settings, "XGNDXto0"); !ground.empty()) {
        options.groundNames = ground == "1" ? GroundNames::ContainingGnd : GroundNames::OnlyZero;
    }
    return options;
}

void AddUniqueSymbol(SymbolList& list, const SymbolDef& symbol) {
    // Symbols are called by their folded names, so two paths that differ in case are one.
    const auto isSame = [&](const SymbolDef* listed) {
        return EqualsNoCase(listed->path.string(), symbol.path.string());
    };
    // The list keeps the address, so the symbol has to outlive it.
    if (std::ranges::none_of(list, isSame)) list.push_back(&symbol);
}

// Members are built in the order of their declaration, so settings_ and project_ exist before
// context_ is made from them. The body changes these copies, not the caller's objects.
NetlistDraft::NetlistDraft(const ModelContext& outer, std::filesystem::path topDirectory, bool lvs)
    : directory(std::move(topDirectory)),
      isLvs(lvs),
      projectOptions(ReadDorvaneProjectOptions(outer.settings)),
      settings_(outer.settings),
      project_(outer.project),
      context_{settings_, outer.paths, project_, outer.symbols, outer.host} {
    if (isLvs) settings_.netlist.noGreekMus = true;
    project_.groundNames = projectOptions.groundNames;
}

void NetlistDraft::WriteLine(std::string_view line) {
    // Arrays and buses multiply, so a small sheet can ask for any amount of text.
    constexpr std::size_t kMaxNetlistBytes = 256 << 20;
    if (text_.size() + line.size() > kMaxNetlistBytes) ThrowNetlistError("The netlist is too big.");
    text_ += line;
    text_ += '\n';
}

}  // namespace vorna
