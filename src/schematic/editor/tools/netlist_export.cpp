/*
 * Asks for a file and a layout, writes the sheet's netlist in that layout and shows the text in a
 * window. Layouts are numbered from 1 but the dialog's filters from 0, so LayoutFilters must list
 * them in ascending order without gaps for the conversion in ExportNetlist to hold.
 */
#include "schematic/editor/tools/netlist_export.h"

#include <fmt/printf.h>

#include "base/path.h"
#include "platform/dialogs/file_dialogs.h"
#include "platform/dialogs/messages.h"
#include "schematic/editor/running/sheet_runner.h"
#include "schematic/editor/schematic_commands.h"
#include "schematic/editor/view/drx_view.h"
#include "schematic/model/pcb/pcb_netlist.h"
#include "shell/app_context.h"
#include "shell/controls/text_view_dialog.h"

namespace vorna {
namespace {

std::vector<FileFilter> LayoutFilters() {
    std::vector<FileFilter> filters;
    for (int layout = 1; layout <= kPcbLayoutCount; ++layout) {
        const PcbLayoutNames names = NamesOfPcbLayout(layout);
        filters.push_back({std::string(names.filter), std::string(names.patterns)});
    }
    return filters;
}

/// The file dialog asked about the netlist's name only.
bool MayWriteComponentFile(const fs::path& file) {
    if (!FileExists(file)) return true;
    return Ask({fmt::sprintf("%s already exists.\nDo you want to replace it?", file.string()),
                Buttons::YesNo, MessageIcon::Warning, "Export PCB Netlist As"}) == Answer::Yes;
}

void ExportPcbNetlist(CDrxView& view, int layout, const fs::path& file) {
    CDrxDoc& document = view.Doc();
    const std::optional<std::vector<std::string>> lines =
        WritePcbNetlist(document.GetSheet(), document.Path().parent_path(), document.Model(),
                        layout, document.IsModified());
    // The lines are complete before a file is written, so a netlist that failed or came out empty
    // leaves the disk as it was.
    if (!lines || lines->empty()) return;
    // Answering No about the component file gives up the whole export, the netlist included.
    if (HasPcbComponentFile(*lines) && !MayWriteComponentFile(OutputPathBeside(file, ".cmp")))
        return;
    const bool saved = SavePcbNetlist(*lines, file, document.Model().host);
    // The runner hears only of a file that was really saved, and a view may have no runner.
    if (SheetRunner* runner = view.Collaborator<SheetRunner>(); saved && runner)
        runner->Disown(file);
    std::string text;
    for (const std::string& line : *lines) text += line + "\r\n";
    ShowTextListing({.text = std::move(text),
                     .title = std::string(NamesOfPcbLayout(layout).title),
                     .file = file});
}

void ExportNetlist(CDrxView& view) {
    int& chosen = view.App().Settings().netlist.defaultPcbFormat;
    // A stored number outside 1 to kPcbLayoutCount, such as 0, falls back to the default, which
    // keeps the filter index in range. With 1 stored, filter 0 is proposed, and keeping that
    // filter stores 1 again.
    const int proposed = chosen >= 1 && chosen <= kPcbLayoutCount ? chosen : kDefaultPcbLayout;
    const fs::path& path = view.Doc().Path();
    const FileChoice choice = ChooseFiles({.mode = FileDialogMode::Save,
                                           .title = "Export PCB Netlist As",
                                           .proposal = WithExtension(path, ".net"),
                                           .filters = LayoutFilters(),
                                           .filterIndex = proposed - 1,
                                           .defaultExtension = ".net"});
    if (choice.paths.empty()) return;
    // This writes the setting itself, as chosen is a reference to it. A cancelled dialog has
    // returned by now and leaves the earlier choice.
    chosen = choice.filterIndex + 1;
    ExportPcbNetlist(view, chosen, choice.paths.front());
}

}  // namespace

void BindNetlistExport(CDrxView& view) {
    view.Bind(cmd::schematic::kExportNetlist, [&view] { ExportNetlist(view); });
}

}  // namespace vorna
