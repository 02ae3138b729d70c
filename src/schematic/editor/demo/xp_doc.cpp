/*
 * Loads and saves demo circuits. Opening reads the file twice, first for the header that gives the
 * rating and then for the sheet, which the document adopts. Both ways of saving lead to SaveAs,
 * which settles the name before OnSaveDocument writes.
 */
#include "schematic/editor/demo/xp_doc.h"

#include "base/path.h"
#include "platform/dialogs/messages.h"
#include "schematic/editor/demo/xp_view.h"
#include "schematic/model/files/schematic_files.h"
#include "shell/app_context.h"
#include "shell/document_kinds.h"

namespace vorna {
namespace {

/// The header of the file, after as many tries as the user wants; nothing when they gave up.
std::optional<DemoHeader> ReadHeaderOrGiveUp(const fs::path& path) {
    for (;;) {
        // Only a file that cannot be read leads to the question. One without header texts yields
        // an empty header, and so a rating of 0 V and 0 A.
        if (std::optional<DemoHeader> header = ReadDemoHeader(path)) return header;
        const Message message{
            .text = fmt::sprintf("Could not open demo circuit: \"%s\"", path.string()),
            .buttons = Buttons::RetryCancel,
            .icon = MessageIcon::Error,
            .title = "File Load Error",
            .cautiousByDefault = true};
        if (Ask(message) == Answer::Cancel) return std::nullopt;
    }
}

}  // namespace

bool CXpDoc::OnOpenDocument(const fs::path& path) {
    if (!IsAppFile(path)) return false;
    const std::optional<DemoHeader> header = ReadHeaderOrGiveUp(path);
    if (!header) return false;
    rating_ = RatingOfHeader(*header);
    std::optional<Sheet> sheet = LoadSchematic(path.parent_path(), path, Model()).sheet;
    if (sheet) AdoptSheet(std::move(*sheet));
    // Moving the sheet out leaves the optional engaged, so this still tells whether loading
    // succeeded.
    return sheet.has_value();
}

bool CXpDoc::OnSaveDocument(const fs::path& path) {
    // Modified descriptions are marked only in an ".app" file, and only while demos are not set to
    // open as schematics; an ".asc" copy keeps them as they are.
    const bool markDescriptions =
        IsAppFile(path) && !App().Settings().operation.openDemosAsSchematics;
    const Descriptions descriptions =
        markDescriptions ? Descriptions::MarkModified : Descriptions::Keep;
    return SaveSchematic(SettledCopy(GetSheet()), path, Model(), descriptions) ==
           SchematicSaveResult::Saved;
}

std::unique_ptr<View> CXpDoc::CreateView() {
    return std::make_unique<CXpView>(*this);
}

FileRequest CXpDoc::SaveAsRequest() const {
    FileRequest request = Document::SaveAsRequest();
    request.filters = {{"Demo Circuit Files (*.app)", "*.app"},
                       {"ASCII Schematic Files (*.asc)", "*.asc"},
                       {"All Files (*.*)", "*"}};
    request.defaultExtension = ".app";
    return request;
}

bool CXpDoc::SaveAs() {
    const std::optional<fs::path> chosen = ChooseFile(SaveAsRequest());
    if (!chosen || chosen->empty()) return false;
    fs::path target = *chosen;
    // "buck" becomes "buck.app", while a name with another extension is kept for the test below.
    if (!target.has_extension()) target += ".app";
    bool saved = false;
    if (HasExtension(target, ".asc") || HasExtension(target, ".app")) {
        saved = SaveTo(target);
        if (saved) App().Settings().RememberWorkingDirectory(Path());
    } else {
        // The file dialog does not come back after this message; the save ends as failed.
        Ask({"The file name extension must be either \".app\" or \".asc\"", Buttons::Ok,
             MessageIcon::Error, "Error"});
    }
    return saved;
}

}  // namespace vorna
