/*
 * Fills the simulation dialog from the analysis directives on the sheet and writes the edited
 * command back. The directives are collected once, and their positions are used again for writing,
 * so the sheet's texts must not shift in between. A changed command comments out the collected
 * directives and replaces the first of its own kind; if there is none, PlaceTextTool lets the user
 * place it as a new text.
 */
#include "schematic/editor/tools/simulation_command.h"

#include <memory>

#include "schematic/editor/schematic_commands.h"
#include "schematic/editor/tools/placing_tools.h"
#include "schematic/editor/view/drx_view.h"
#include "schematic/model/netlist/directives.h"
#include "shell/app_context.h"
#include "symbol/analysis/sim_command_dialog.h"

namespace vorna {
namespace {

std::optional<AnalysisPage> PageOf(DirectiveAnalysis kind) {
    switch (kind) {
        case DirectiveAnalysis::Ac: return AnalysisPage::Ac;
        case DirectiveAnalysis::Dc: return AnalysisPage::Dc;
        case DirectiveAnalysis::Noise: return AnalysisPage::Noise;
        case DirectiveAnalysis::Op: return AnalysisPage::OperatingPoint;
        case DirectiveAnalysis::Tran: return AnalysisPage::Transient;
        case DirectiveAnalysis::Tf: return AnalysisPage::Transfer;
        case DirectiveAnalysis::None: break;
    }
    // No page exists for this kind, and LoadSheetCommands passes over such lines.
    return std::nullopt;
}

/// ";tran 1m", "*..ac dec 1" and ",dc" all become a command that begins with a single ".".
std::string CommandOfLine(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return ".";
    std::string_view rest = line.substr(start + 1);
    if (rest.starts_with('.')) rest.remove_prefix(1);
    return "." + std::string(rest);
}

bool IsActive(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    return start != std::string_view::npos && (line[start] == '.' || line[start] == ',');
}

bool IsCommented(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    return start != std::string_view::npos && (line[start] == ';' || line[start] == '*');
}

void SetPage(SimCommandFields& fields, AnalysisPage page, std::string command) {
    // The page is chosen first because Command() gives the text of the current page.
    fields.page = page;
    fields.Command() = std::move(command);
    ParseSimCommand(fields);
}

/// Each page shows the sheet's last active line of its kind, or else its last commented one; the
/// command is the last active line. Returns that command, empty when there is none.
std::string LoadSheetCommands(std::span<const DirectiveLine> lines, SimCommandFields& fields) {
    const AnalysisPage shown = fields.page;
    for (const DirectiveLine& line : lines) {
        const auto page = PageOf(CommentedAnalysisKind(line.text));
        if (page && IsCommented(line.text)) SetPage(fields, *page, CommandOfLine(line.text));
    }
    std::string current;
    // Active lines get a second pass so that they win over commented ones wherever they stand.
    // With ".tran 1m" above ";tran 2m", the transient page first receives ".tran 2m" and ends with
    // ".tran 1m".
    for (const DirectiveLine& line : lines) {
        const auto page = PageOf(CommentedAnalysisKind(line.text));
        if (!page || !IsActive(line.text)) continue;
        current = CommandOfLine(line.text);
        SetPage(fields, *page, current);
    }
    // SetPage has switched pages along the way, so the page that was open before is put back.
    fields.page = shown;
    return current;
}

void WriteBack(CDrxView& view, std::span<const DirectiveLine> lines, const std::string& command) {
    Sheet& sheet = view.GetSheet();
    const DirectiveAnalysis kind = CommentedAnalysisKind(command);
    std::vector<DirectiveAnalysis> kinds;
    for (const DirectiveLine& line : lines) kinds.push_back(CommentedAnalysisKind(line.text));
    // Commenting out keeps every line's length, so the positions stay valid.
    for (const DirectiveLine& line : lines) CommentOutDirectiveAt(sheet, line.position);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (kinds[index] != kind) continue;
        // The new command may differ in length and shift the positions behind it, so the function
        // returns after this one replacement and uses no further position.
        ReplaceDirectiveAt(sheet, lines[index].position, command);
        view.Doc().TidyAndRefit();
        return;
    }
    view.Doc().TidyAndRefit();
    // Placed with the mouse, like a typed directive.
    view.BeginTool<PlaceTextTool>(SchematicText{{}, Justification::Left, command, true});
}

void EditSimulationCommand(CDrxView& view, SimCommandFields& fields) {
    ResetAllSchematicModes(view.App());
    const std::vector<DirectiveLine> lines = CollectAnalysisDirectives(view.GetSheet());
    const std::string current = LoadSheetCommands(lines, fields);
    const std::optional<std::string> command =
        RunSimCommandDialog(current, fields, view.App().Settings().NumberNotation());
    if (!command) return;
    view.Doc().PushUndo();
    // An unchanged command leaves the directives as they are. With no active analysis on the
    // sheet, current is empty, so any command text counts as a change.
    if (*command != current) WriteBack(view, lines, *command);
}

}  // namespace

void BindSimulationCommand(CDrxView& view) {
    // The editor's pages keep their texts for the window's lifetime.
    auto fields = std::make_shared<SimCommandFields>();
    // The handler shares ownership of the fields, so they last as long as the binding and carry
    // over from one opening of the dialog to the next.
    view.Bind(cmd::schematic::kEditSimulationCommand,
              [&view, fields] { EditSimulationCommand(view, *fields); })
        .EnabledWhen([&view] { return !view.Run().runOwner; });
}

}  // namespace vorna
