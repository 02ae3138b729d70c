/*
 * Writes the SPICE text of a whole sheet or of one block's sheet. For a whole sheet it first
 * settles whether the sheet is itself a subcircuit and under which name, since that decides the
 * title, the header, the parts left out and the ending. The parts then follow in a fixed order and
 * share one NetlistDraft, in which earlier parts leave what later ones read, such as device
 * letters and library files. An exception from any step reaches the entry point, which shows the
 * message and returns nothing.
 */
#include "schematic/model/netlist/netlister.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/clock.h"
#include "base/natural_order.h"
#include "base/number_parse.h"
#include "base/path.h"
#include "base/sort.h"
#include "base/text.h"
#include "schematic/model/library/file_search.h"
#include "schematic/model/netlist/definitions.h"
#include "schematic/model/netlist/directive_writer.h"
#include "schematic/model/netlist/elements/element_lines.h"
#include "schematic/model/netlist/netlist_error.h"
#include "settings/installation_paths.h"

namespace vorna {
namespace {

constexpr std::string_view kNotice = "* Subcircuit written by Wendril, Ambrelune Corporation";

// What a device letter calls for once it is used: its model types, separated by blanks, and the
// member that holds its library's path. Being a pointer to member, it is resolved against the
// context's paths when the netlist is written.
struct DefaultModels {
    char letter;
    std::string_view types;
    fs::path StandardLibraryPaths::*library;
};

constexpr DefaultModels kDefaultModels[] = {
    {'D', "D", &StandardLibraryPaths::diode},
    {'Q', "NPN PNP", &StandardLibraryPaths::bipolar},
    {'J', "NJF PJF", &StandardLibraryPaths::jfet},
    {'M', "NMOS PMOS", &StandardLibraryPaths::mosfet},
};

/// The texts with which a sheet declares itself a subcircuit.
struct SubcircuitDeclaration {
    std::string name;
    std::optional<DirectivePosition> header;
    bool hasEnds = false;
};

/// A text that holds a whole definition merely defines a subcircuit for the sheet to use.
bool LeavesDefinitionOpen(std::string_view text) {
    int nesting = 0;
    for (const std::string_view line : SplitLines(text)) nesting = NestingAfter(line, nesting);
    // The count carries over from line to line, so a value above zero after the last one means
    // that a definition is still open.
    return nesting > 0;
}

// Reads all directives without stopping early, so the last open ".subckt" gives the name and
// header, and a ".ends" counts whether it comes before or after it.
SubcircuitDeclaration FindSubcircuitDeclaration(const Sheet& sheet) {
    constexpr std::string_view kOpen = ".subckt";
    SubcircuitDeclaration declaration;
    for (std::size_t index = 0; index < sheet.texts.size(); ++index) {
        if (!sheet.texts[index].isDirective) continue;
        std::string_view text = sheet.texts[index].text;
        if (HasPrefixNoCase(".ends", text)) declaration.hasEnds = true;
        if (!HasPrefixNoCase(kOpen, text) || !LeavesDefinitionOpen(text)) continue;
        // From ".subckt amp in out" this takes "amp" as the name; the ports stay in the text that
        // the header points to.
        text.remove_prefix(kOpen.size());
        declaration.name = NextWord(text);
        declaration.header = DirectivePosition{.text = index};
    }
    return declaration;
}

/// The highest number that names a wire's net.
int CountExtractedPins(const Sheet& sheet) {
    constexpr int kPinLimit = 1024;
    int count = 0;
    for (const Wire& wire : sheet.wires) {
        if (!std::ranges::all_of(wire.net, IsDigit)) continue;
        const int number = LeadingInteger(wire.net);
        // Larger numbers are passed over, not refused, so a net named 5000 does not lengthen the
        // header. Nets 1, 2 and 5 give 5, and the header then lists 3 and 4 as well.
        if (number < kPinLimit) count = std::max(count, number);
    }
    if (count < 2) {
        ThrowNetlistError("Not enough pin numbers found amoung nets.",
                          "Subcircuit extraction error");
    }
    return count;
}

/// Writes the parts of a netlist in their order.
class HierarchyWriter {
public:
    HierarchyWriter(NetlistDraft& draft, Sheet& sheet, const NetlistOptions& options)
        : draft_(draft),
          sheet_(sheet),
          role_{.isExtraction = options.form == NetlistForm::ExtractSubcircuit,
                .demo = options.demo},
          includeFile_(options.subName) {
        // Has to come after the members are set: it reads role_ and may take the name out of
        // includeFile_.
        ResolveRole(options.subSwitch);
    }

    SpiceNetlistOutput Write() {
        WriteTitle();
        if (role_.isSubcircuit) WriteSubcircuitHeader();
        // The element lines record their needs in the draft. Steps that read usedLetters and
        // libraryFiles must therefore follow the sheet and the definitions, or a model or library
        // could be left out.
        WriteTopSheet();
        WriteBlockDefinitions(draft_);
        WriteSubcircuitFiles(draft_);
        if (!role_.isSubcircuit && !draft_.Context().InProjectMode()) WriteDefaultModels();
        WriteTopDirectives(draft_, sheet_, role_);
        if (role_.demo) WriteDemoAnalysis(*role_.demo);
        if (!includeFile_.empty()) draft_.WriteLine(".include " + includeFile_);
        WriteLibLines();
        WriteEnding();
        return {draft_.TakeText(), role_.isSubcircuit};
    }

private:
    /// Settles whether the sheet is written as a subcircuit, and under which name.
    void ResolveRole(bool subSwitch) {
        const SubcircuitDeclaration declaration = FindSubcircuitDeclaration(sheet_);
        name_ = declaration.name;
        if (role_.isExtraction) {
            extractedPins_ = CountExtractedPins(sheet_);
            // The sheet's own name wins over the one from the options. Emptying includeFile_ here
            // keeps Write from also putting that name into an ".include" line.
            if (name_.empty()) name_ = std::exchange(includeFile_, {});
            if (name_.empty()) name_ = "blank";
        }
        // With the switch on, a sheet holding ".subckt amp a b" and no ".ends" text becomes the
        // body of amp; a separate ".ends" text keeps it an ordinary netlist. An extraction has a
        // name by now, "blank" at the least, and does not need the switch.
        role_.isSubcircuit =
            !name_.empty() && !declaration.hasEnds && (role_.isExtraction || subSwitch);
        if (!role_.isSubcircuit) return;
        role_.header = declaration.header;
        if (!role_.isExtraction) role_.demo.reset();
    }

    void WriteTitle() {
        if (draft_.isLvs) {
            draft_.WriteLine("* LVS netlist " + sheet_.path.string());
            draft_.WriteLine("* " + DateText());
            draft_.WriteLine();
        } else if (role_.isExtraction || role_.isSubcircuit) {
            draft_.WriteLine(kNotice);
            draft_.WriteLine("*");
        } else {
            draft_.WriteLine(sheet_.path.empty() ? "*" : "* " + sheet_.path.string());
        }
    }

    void WriteSubcircuitHeader() {
        // The header has a value here: outside an extraction the name comes from a declaration,
        // which sets name and header together.
        if (!role_.isExtraction) return WriteDirectiveCard(draft_, sheet_, *role_.header);
        std::string header = ".subckt " + name_;
        // Pins are numbered without gaps; a count of 3 for amp gives ".subckt amp 1 2 3".
        for (int pin = 1; pin <= extractedPins_; ++pin) header += fmt::format(" {}", pin);
        draft_.WriteLine(header);
    }

    void WriteTopSheet() {
        if (draft_.isLvs) return WriteLvsTopSheet(draft_, sheet_);
        NetlistSheet(draft_, sheet_,
                     role_.isSubcircuit ? ExteriorParts::LeaveOut : ExteriorParts::Keep);
    }

    void WriteDefaultModels() {
        const ModelContext& context = draft_.Context();
        for (const DefaultModels& models : kDefaultModels) {
            if (!draft_.usedLetters.contains(models.letter)) continue;
            if (context.settings.netlist.defaultDeviceModels) {
                for (const std::string_view type : SplitWords(models.types)) {
                    // The model bears the name of its type, as in ".model NPN NPN", so an element
                    // line that names just the type finds a model.
                    draft_.WriteLine(fmt::format(".model {0} {0}", type));
                }
            }
            const fs::path& library = context.paths.standard.*models.library;
            // A library that is not on disk is left out without a message.
            if (context.settings.netlist.defaultDeviceLibraries && FileExists(library)) {
                draft_.WriteLine(".lib " + library.string());
            }
        }
    }

    void WriteDemoAnalysis(const DemoRun& demo) {
        using enum DemoRun::Kind;
        constexpr double kStartBelowOutput = 0.05;
        if (demo.kind == LoadStep) draft_.WriteLine(".save dialogbox out I(Iload)");
        if (demo.kind == Startup) draft_.WriteLine(".save dialogbox out I(L1)");
        draft_.WriteLine(".options flagloads");
        // A start-up run gets no initial condition. In the other runs an output of 5 gives ".ic
        // V(out)=4.95".
        if (demo.outputVoltage && demo.kind != Startup) {
            draft_.WriteLine(
                fmt::format(".ic V(out)={:g}", *demo.outputVoltage - kStartBelowOutput));
        }
        switch (demo.kind) {
            case SteadyState: return draft_.WriteLine(".tran 100 steady");
            case Startup: return draft_.WriteLine(".tran 100 steady nodiscard startup");
            case LoadStep: return draft_.WriteLine(".tran 100 step");
        }
    }

    void WriteLibLines() {
        std::vector<std::string>& files = draft_.libraryFiles;
        SortArray(files, CompareNatural);
        for (std::size_t index = 0; index < files.size(); ++index) {
            // Only neighbours are compared, so this relies on the sort to bring equal names
            // together. Of a run of names that differ at most in case, the last is written.
            if (index + 1 < files.size() && EqualsNoCase(files[index], files[index + 1])) continue;
            draft_.WriteLine(".lib " + files[index]);
        }
    }

    void WriteEnding() {
        // A subcircuit stops here, since ".end" would close the netlist of whoever includes it.
        // Global nets and ".backanno" are left out with it.
        if (role_.isSubcircuit) return draft_.WriteLine(".ends " + name_);
        const std::string globalNets = draft_.Context().project.FormatGlobalNetList();
        if (!globalNets.empty()) draft_.WriteLine(".global " + globalNets);
        // An LVS netlist still lists its global nets but gets neither of the simulator's closing
        // lines.
        if (draft_.isLvs) return;
        draft_.WriteLine(".backanno");
        draft_.WriteLine(".end");
    }

    NetlistDraft& draft_;
    Sheet& sheet_;
    TopSheetRole role_;
    std::string includeFile_;
    std::string name_;  ///< Of the subcircuit, when the sheet is written as one.
    // Stays 0 outside an extraction; in one it is at least 2, because CountExtractedPins throws
    // otherwise.
    int extractedPins_ = 0;
};

}  // namespace

std::optional<SpiceNetlistOutput> NetlistHierarchy(Sheet& sheet, const fs::path& directory,
                                                   const ModelContext& context,
                                                   const NetlistOptions& options) {
    // Building the draft and the writer belongs inside the lambda too: the writer's constructor
    // already throws when an extraction finds too few pins.
    return UnlessAbandoned(context.host, [&] {
        NetlistDraft draft(context, directory, options.form == NetlistForm::Lvs);
        return HierarchyWriter(draft, sheet, options).Write();
    });
}

std::optional<SpiceNetlistOutput> NetlistBlockSheet(Sheet& sheet, const SymbolDef& symbol,
                                                    const fs::path& directory,
                                                    const ModelContext& context, NetlistForm form) {
    return UnlessAbandoned(context.host, [&] {
        NetlistDraft draft(context, directory, form == NetlistForm::Lvs);
        // One folded name serves both ".subckt" and ".ends", which have to agree. This function
        // adds no default models, ".lib" lines or ".end" around the definition.
        const std::string name = FoldedSymbolName(symbol);
        draft.WriteLine("* " + sheet.path.string());
        draft.WriteLine();
        draft.WriteLine(".subckt " + name + FormatPortList(symbol));
        WriteSubcircuitBody(draft, sheet);
        draft.WriteLine(".ends " + name);
        draft.WriteLine();
        return SpiceNetlistOutput{.text = draft.TakeText(), .isSubcircuit = true};
    });
}

}  // namespace vorna
