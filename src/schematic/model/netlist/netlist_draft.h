/// A netlist while it is being written: its text so far, the choices that shape it, and what its
/// element lines have asked for.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "schematic/model/library/project_environment.h"
#include "schematic/model/model_context.h"
#include "schematic/model/records/symbol_def.h"
#include "settings/profile_settings.h"

namespace vorna {

/// The options of Dorvane's active project; outside that mode, these defaults.
struct DorvaneProjectOptions {
    bool noShrink = false;
    bool bipolarsByWidthAndLength = false;
    GroundNames groundNames = GroundNames::Gnd;
};

DorvaneProjectOptions ReadDorvaneProjectOptions(const ProfileSettings& settings);

using SymbolList = std::vector<const SymbolDef*>;

void AddUniqueSymbol(SymbolList& list, const SymbolDef& symbol);

class NetlistDraft {
public:
    NetlistDraft(const ModelContext& outer, std::filesystem::path topDirectory, bool lvs);
    NetlistDraft(const NetlistDraft&) = delete;
    NetlistDraft& operator=(const NetlistDraft&) = delete;

    void WriteLine(std::string_view line = {});
    std::string TakeText() { return std::move(text_); }

    /// The caller's context, with the settings and ground names that this netlist needs.
    const ModelContext& Context() const { return context_; }

    const std::filesystem::path directory;
    const bool isLvs;
    const DorvaneProjectOptions projectOptions;

    std::set<char> usedLetters;
    SymbolList blockSymbols;
    SymbolList subcircuitSymbols;  ///< Those whose files a project mode copies into the netlist.
    std::vector<std::string> libraryFiles;
    int unconnectedPinCounter = 0;

private:
    ProfileSettings settings_;
    ProjectEnvironment project_;
    ModelContext context_;
    std::string text_;
};

}  // namespace vorna
