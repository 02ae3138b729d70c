/*
 * Opens and saves schematic files, and decides under which name a sheet is written. Save and
 * SaveAs both pass the name through FileWrittenFor, since a ".sch" file is written as ".asc", and
 * through MayWrite, which asks before a name the user did not pick replaces a file. Only then does
 * SaveTo run, and OnSaveDocument writes a settled copy of the sheet.
 */
#include "schematic/editor/document/asc_doc.h"

#include "base/file.h"
#include "base/path.h"
#include "platform/dialogs/messages.h"
#include "schematic/editor/asc_view.h"
#include "schematic/model/files/schematic_files.h"
#include "settings/converter_tools.h"
#include "shell/app_context.h"

namespace vorna {
namespace {

constexpr std::string_view kEmptySchematic = "Version 3\nSHEET 1 880 680\n";

bool IsEmptyFile(const fs::path& path) {
    std::error_code error;
    // On an error such as a missing file, file_size returns the largest value instead of 0, so
    // such a path does not count as empty.
    return fs::file_size(path, error) == 0;
}

fs::path FileWrittenFor(const fs::path& name) {
    // "amp.sch" becomes "amp.asc"; other names pass unchanged.
    return HasExtension(name, ".sch") ? WithExtension(name, ".asc") : name;
}

/// The user has not been asked about `target` when it is not the name that they chose.
bool MayWrite(const fs::path& target, const fs::path& chosen) {
    if (target == chosen || !FileExists(target)) return true;
    return Ask({.text = fmt::sprintf("%s already exists.\nDo you want to replace it?\n",
                                     target.string()),
                .buttons = Buttons::YesNo,
                .title = "Save As",
                .cautiousByDefault = true}) == Answer::Yes;
}

}  // namespace

bool CAscDoc::OnNewDocument() {
    AdoptSheet({});
    return true;
}

bool CAscDoc::OnOpenDocument(const fs::path& path) {
    // A file of zero length gets a minimal sheet written into it first, so that it loads as a
    // blank schematic.
    if (IsEmptyFile(path)) {
        try {
            SaveFile(path, kEmptySchematic);
        } catch (const FileError& error) {
            ShowMessage(error.what());
            return false;
        }
    }
    StatusLine& status = App().Status();
    const std::string statusBefore = status.GetStatusText();
    status.ShowStatusText("Reading file: " + path.string());
    std::optional<Sheet> sheet = LoadSchematic(path.parent_path(), path, Model()).sheet;
    if (sheet) AdoptSheet(std::move(*sheet));
    // Restored whether or not the sheet could be loaded.
    status.ShowStatusText(statusBefore);
    return sheet.has_value();
}

bool CAscDoc::OnSaveDocument(const fs::path& path) {
    return SaveSchematic(SettledCopy(GetSheet()), path, Model()) == SchematicSaveResult::Saved;
}

std::unique_ptr<View> CAscDoc::CreateView() {
    return std::make_unique<CAscView>(*this);
}

bool CAscDoc::Save() {
    if (Path().empty()) return SaveAs();
    const fs::path target = FileWrittenFor(Path());
    // For an opened "amp.sch" this asks when "amp.asc" exists. A refusal ends the save with
    // nothing written.
    return MayWrite(target, Path()) && SaveTo(target);
}

bool CAscDoc::SaveAs() {
    const std::optional<fs::path> target = ChooseSaveAsTarget();
    if (!target || !SaveTo(*target)) return false;
    App().Settings().RememberWorkingDirectory(Path());
    // Emitted only after the file has been written.
    emit SavedAs();
    return true;
}

FileRequest CAscDoc::SaveAsRequest() const {
    // ".sch" is listed only when the converter tool is found.
    const bool hasConverter = !FindMorlinTool(App().Settings()).empty();
    const std::string patterns = hasConverter ? "*.asc;*.sch;*.app" : "*.asc;*.app";
    FileRequest request = Document::SaveAsRequest();
    request.filters = {{"Schematics (" + patterns + ")", patterns}};
    request.defaultExtension.clear();
    return request;
}

std::optional<fs::path> CAscDoc::ChooseSaveAsTarget() const {
    // Only a refusal to replace a file brings the dialog back. Cancelling it, or an unknown
    // extension, ends the loop without a target.
    while (const std::optional<fs::path> chosen = ChooseFile(SaveAsRequest())) {
        fs::path target = FileWrittenFor(*chosen);
        // "amp" becomes "amp.app" when the open document is a demo file and "amp.asc" otherwise.
        // The name then differs from the chosen one, so MayWrite checks for an existing file.
        if (!target.has_extension()) target += IsAppFile(Path()) ? ".app" : ".asc";
        if (!HasExtension(target, ".asc") && !IsAppFile(target)) {
            Ask({"Unrecognized file name extension", Buttons::Ok, MessageIcon::Error, "Error"});
            break;
        }
        if (MayWrite(target, *chosen)) return target;
    }
    return std::nullopt;
}

}  // namespace vorna
