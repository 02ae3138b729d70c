/*
 * Writes the subcircuit definitions that a netlist needs: blocks from their schematics,
 * subcircuits copied from files, and the top sheet of an LVS netlist. WriteBlockDefinitions works
 * through the draft's block symbols, and netlisting one block's sheet may append further ones. The
 * draft collects the output lines and also carries the symbol lists, the search directory and the
 * LVS switch. A missing schematic or a port error abandons the netlist, while a missing subcircuit
 * file only leaves a note in it.
 */
#include "schematic/model/netlist/definitions.h"

#include <fmt/format.h>

#include <algorithm>
#include <ranges>

#include "base/file.h"
#include "base/library_cipher.h"
#include "base/line_reader.h"
#include "base/path.h"
#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/library/file_search.h"
#include "schematic/model/library/symbol_loader.h"
#include "schematic/model/netlist/directive_writer.h"
#include "schematic/model/netlist/elements/element_lines.h"
#include "schematic/model/netlist/hierarchy.h"
#include "schematic/model/netlist/netlist_error.h"
#include "schematic/model/nets/normalize.h"

namespace vorna {
namespace {

/// Names for a message, each once, each on an indented line of its own.
class NameList {
public:
    void Add(const std::string& name) {
        // The set ignores case, and the first spelling added is the one shown.
        if (seen_.insert(name).second) text_ += "\n     " + name;
    }
    std::size_t Count() const { return seen_.size(); }
    const std::string& Text() const { return text_; }

private:
    std::set<std::string, LessNoCase> seen_;
    std::string text_;
};

std::string AfterBlank(std::string_view text) {
    return text.empty() ? "" : fmt::format(" {}", text);
}

std::string_view UnwrapDollarBracket(std::string_view text) {
    const bool isWrapped = text.starts_with("$[") && text.ends_with(']');
    // "$[GATE]" has 7 characters, so 4 are taken from position 2, giving "GATE"; "$[]" gives an
    // empty text, for which no port is written.
    return isWrapped ? text.substr(2, text.size() - 3) : text;
}

/// The ports that Dorvane gives a block before its pins.
std::string FormatSupplyPorts(const SymbolDef& symbol) {
    std::string ports;
    // These two ports have fixed names, and the attribute only switches them on; for the gates
    // below, the attribute's own text is the port.
    if (!SymbolAttributeText(symbol, AttributeId::Pwr).empty()) ports += " PWR";
    if (!SymbolAttributeText(symbol, AttributeId::Rtn).empty()) ports += " RTN";
    for (const AttributeId gate : {AttributeId::GateBp, AttributeId::GateBn}) {
        ports += AfterBlank(UnwrapDollarBracket(SymbolAttributeText(symbol, gate)));
    }
    return ports;
}

std::string FormatLvsParameters(const SymbolDef& symbol) {
    const std::string_view text = SymbolAttributeText(symbol, AttributeId::SpiceLine2);
    // Leading plus signs go with the blanks, because the text joins the header line: "+ W=1"
    // becomes " W=1".
    return AfterBlank(text.substr(std::min(text.find_first_not_of(" \t+"), text.size())));
}

std::string FormatBlockHeader(const NetlistDraft& draft, const SymbolDef& symbol) {
    const bool inDorvane = draft.Context().InDorvaneMode();
    std::string header = (draft.isLvs ? ".SUBCKT " : ".subckt ") + FoldedSymbolName(symbol);
    if (inDorvane) header += FormatSupplyPorts(symbol);
    // SPICE matches a subcircuit's nodes by position, so the order of ports built here must agree
    // with that of the calls.
    header += FormatPortList(symbol);
    if (draft.isLvs) return header + FormatLvsParameters(symbol);
    const std::string_view parameters = SymbolAttributeText(symbol, AttributeId::SpiceLine2);
    if (inDorvane && !parameters.empty()) header += fmt::format(" params: {}", parameters);
    return header;
}

void ReportPortProblems(const Sheet& sheet, const SymbolDef& symbol, ModelHost& host) {
    const std::vector<PortProblem> problems = CheckBlockPorts(sheet, symbol);
    if (problems.empty()) return;
    // One error among the problems abandons the netlist, with the warnings listed in the same
    // text; warnings alone are shown and the run goes on.
    const bool hasErrors = std::ranges::any_of(problems, &PortProblem::isError);
    std::string text = fmt::format("Netlist {}(s) in block \"{}\":\n",
                                   hasErrors ? "Error" : "Warning", FoldedSymbolName(symbol));
    for (const PortProblem& problem : problems) text += "\n   " + problem.text;
    if (hasErrors) throw NetlistAbandoned{{text}};
    host.ShowMessage(text);
}

void WriteBlockDefinition(NetlistDraft& draft, const SymbolDef& symbol, const fs::path& file) {
    const ModelContext& context = draft.Context();
    Sheet sheet = LoadBlockSheet(file, symbol, context);
    context.host.ShowStatusText("Netlisting " + file.string());
    draft.WriteLine(FormatBlockHeader(draft, symbol));
    WriteSubcircuitBody(draft, sheet);
    draft.WriteLine((draft.isLvs ? ".ENDS " : ".ends ") + FoldedSymbolName(symbol));
    draft.WriteLine();
    ReportPortProblems(sheet, symbol, context.host);
}

/// The symbol that lies beside the sheet's file under the same name, or null.
const SymbolDef* FindOwnSymbol(const Sheet& sheet, const ModelContext& context) {
    if (sheet.path.empty()) return nullptr;
    // Extensions are added to this as text, so a name with a dot of its own, such as "amp.v2",
    // keeps it.
    const std::string base =
        (sheet.path.parent_path() / SchematicNameFromPath(sheet.path)).string();
    const bool exists = FindFile(base + ".asy") || FindFile(base + ".sym");
    return exists ? FindSymbol(base, sheet.path.parent_path(), context) : nullptr;
}

std::string FormatPortFlags(const Sheet& sheet) {
    std::string ports;
    // Flags are taken from last to first: ports A and then B in the sheet's list give " B A".
    for (const NetFlag& flag : sheet.flags | std::views::reverse) {
        if (flag.IsPort()) ports += ' ' + flag.name;
    }
    return ports;
}

bool WritesPSpice(const NetlistDraft& draft) {
    const LibraryDialect dialect = draft.Context().settings.netlist.libraryDialect;
    // LVS takes precedence over the dialect, so such a netlist gets neither a ".p" file nor the
    // rewriting of "$G_" names.
    return !draft.isLvs && dialect == LibraryDialect::PSpice;
}

std::string_view SubcircuitFileExtension(const NetlistDraft& draft) {
    if (draft.isLvs) return ".l";
    return WritesPSpice(draft) ? ".p" : ".h";
}

std::string ReadSubcircuitFile(const fs::path& file, const ModelContext& context) {
    try {
        return ReadLibraryText(file, context.settings.libraryCipherKey).text;
    } catch (const FileError& error) {
        ThrowNetlistError(error.what());
    }
}

void CopySubcircuitFile(NetlistDraft& draft, const fs::path& file) {
    draft.WriteLine();
    draft.WriteLine("* " + file.string());
    const std::string text = ReadSubcircuitFile(file, draft.Context());
    LineReader reader(text);
    while (const std::optional<std::string_view> read = reader.ReadTextLine()) {
        // Tabs go first, because the pattern below needs a blank in front: a tab before "$G_VCC"
        // must already be a blank for the name to become "VCC".
        std::string line = ReplaceAll(*read, "\t", " ");
        if (WritesPSpice(draft)) line = ReplaceAll(line, " $G_", " ");
        if (!TrimBlanks(line).empty()) draft.WriteLine(TrimBlanks(line));
    }
}

}  // namespace

std::string FormatPortList(const SymbolDef& symbol) {
    std::string ports;
    // A pin whose name covers several conductors gives a port for each, in the order of
    // ConductorsOf.
    for (const SymbolPin& pin : symbol.pins) ports += ' ' + Join(ConductorsOf(pin.name), " ");
    return ports;
}

// Writes neither header nor end line; both callers put them around the body.
void WriteSubcircuitBody(NetlistDraft& draft, Sheet& sheet) {
    NetlistSheet(draft, sheet, ExteriorParts::Keep);
    WriteLocalDirectives(draft, sheet);
}

// Takes the sheet by value, as the steps below work on it directly and the caller's sheet must
// stay as it was. A symbol beside the file gives the name, the ports and their order; without one
// the file name serves, or "IC" for a sheet without a path, with the ports taken from the flags.
void WriteLvsTopSheet(NetlistDraft& draft, Sheet sheet) {
    const ModelContext& context = draft.Context();
    std::string name = sheet.path.empty() ? "IC" : SchematicNameFromPath(sheet.path);
    std::string ports;
    if (const SymbolDef* symbol = FindOwnSymbol(sheet, context)) {
        BindPorts(sheet, *symbol, context);
        name = FoldedSymbolName(*symbol);
        ports = FormatPortList(*symbol) + FormatLvsParameters(*symbol);
    } else {
        NormalizeSheet(sheet, context);
        ports = FormatPortFlags(sheet);
    }
    draft.WriteLine(".SUBCKT " + name + ports);
    WriteSubcircuitBody(draft, sheet);
    draft.WriteLine(".ENDS " + name);
}

void WriteBlockDefinitions(NetlistDraft& draft) {
    if (draft.blockSymbols.empty()) return;
    draft.WriteLine();
    draft.WriteLine("* block symbol definitions");
    const ModelContext& context = draft.Context();
    const StatusTextKeeper status(context.host);
    NameList missing;
    // By index, as each definition may add blocks to the list.
    for (std::size_t index = 0; index < draft.blockSymbols.size(); ++index) {
        // Refers to the symbol itself, not to the list's slot, so it stays good when the list
        // grows and moves its elements.
        const SymbolDef& symbol = *draft.blockSymbols[index];
        const std::string name = SymbolNameFromPath(symbol.path);
        if (const auto file = FindBlockSchematic(name, draft.directory, context)) {
            WriteBlockDefinition(draft, symbol, *file);
        } else {
            // Collected rather than thrown at once, so that one message names all the missing
            // schematics that the loop comes across.
            missing.Add(FoldedSymbolName(symbol));
        }
    }
    if (missing.Count() == 0) return;
    throw NetlistAbandoned{{"Missing schematic(s) of the hierarchy:" + missing.Text()}};
}

void WriteSubcircuitFiles(NetlistDraft& draft) {
    if (draft.subcircuitSymbols.empty()) return;
    draft.WriteLine();
    draft.WriteLine("* subcircuit definitions");
    const ModelContext& context = draft.Context();
    NameList missing;
    for (const SymbolDef* symbol : draft.subcircuitSymbols) {
        const std::string name = FoldedSymbolName(*symbol);
        const std::string fileName = name + std::string(SubcircuitFileExtension(draft));
        if (const auto file = FindProjectSubcircuitFile(fileName, draft.directory, context)) {
            CopySubcircuitFile(draft, *file);
            continue;
        }
        missing.Add(fileName);
        // Left in the netlist as a comment, so the gap shows there even when suppressWarnings
        // holds the message back.
        draft.WriteLine(
            fmt::format("* ERROR:  Couldn't find subcircuit definition file, {}, for symbol: {}",
                        fileName, name));
    }
    if (missing.Count() == 0) return;
    draft.WriteLine();
    if (context.settings.netlist.suppressWarnings) return;
    context.host.ShowMessage(
        fmt::format("WARNING: Possible missing subcircuit definition file{}:{}",
                    missing.Count() > 1 ? "s" : "", missing.Text()));
}

}  // namespace vorna
