/*
 * Opens, finds and creates the documents of a hierarchy and passes the root of the calling
 * document on to them. Lookups and openings go through the document template of the wanted kind,
 * and a dynamic cast turns the result into the expected type or null. Symbols receive only the
 * root, while a new sheet joins through JoinHierarchyOf, which also gives it the parent path and
 * the shared results.
 */
#include "schematic/editor/document/hierarchy.h"

#include "platform/dialogs/messages.h"
#include "schematic/editor/document/drx_doc.h"
#include "schematic/model/library/file_search.h"
#include "shell/app_context.h"

namespace vorna {
namespace {

// A missing template and a failed opening are both reported here, so callers need no message of
// their own.
Document* OpenOrActivate(AppContext& app, TemplateId kind, const std::filesystem::path& path) {
    const DocumentTemplate* opener = app.Template(kind);
    Document* document =
        opener ? app.Documents().OpenOrActivate(*opener, path, AddToRecent::No) : nullptr;
    if (!document) ShowMessage("Trouble opening file %s", path.string());
    return document;
}

CDrxDoc* FindOpenSchematic(AppContext& app, const std::filesystem::path& path) {
    return dynamic_cast<CDrxDoc*>(
        app.Documents().FindOpenDocument(*app.Template(TemplateId::Schematic), path));
}

// The cast gives null for a null document too, so a failed opening can be passed in unchecked.
void HandRootTo(Document* symbol, const CDrxDoc& document) {
    if (auto* member = dynamic_cast<HierarchyMember*>(symbol)) member->SetRoot(document.Root());
}

}  // namespace

CDrxDoc* OpenOrActivateSchematic(AppContext& app, const std::filesystem::path& path) {
    return dynamic_cast<CDrxDoc*>(OpenOrActivate(app, TemplateId::Schematic, path));
}

const Sheet* FindOpenSchematicSheet(AppContext& app, const std::filesystem::path& path) {
    const CDrxDoc* document = FindOpenSchematic(app, path);
    return document ? &document->GetSheet() : nullptr;
}

CDrxDoc* FindTopLevelDocument(const CDrxDoc& block) {
    return block.IsTopLevelDocument() ? nullptr : FindOpenSchematic(block.App(), block.Root().path);
}

void OpenSymbolInHierarchy(const CDrxDoc& document, const std::filesystem::path& file) {
    HandRootTo(OpenOrActivate(document.App(), TemplateId::Symbol, file), document);
}

void OpenSheetSymbol(const CDrxDoc& document) {
    // The symbol is sought under the schematic's own name, with the directory of the root rather
    // than that of this sheet.
    const std::optional<std::filesystem::path> file = FindSymbolFile(
        SchematicNameFromPath(document.Path()), document.Root().directory, document.Model());
    if (!file) return ShowMessage("Couldn't find this sheet's symbol!");
    OpenSymbolInHierarchy(document, *file);
}

void NewSymbolForHierarchy(const CDrxDoc& document) {
    HandRootTo(document.Manager().New(*document.App().Template(TemplateId::Symbol)), document);
}

void NewSheetForHierarchy(const CDrxDoc& document) {
    Document* made = document.Manager().New(*document.App().Template(TemplateId::Schematic));
    if (auto* sheet = dynamic_cast<CDrxDoc*>(made)) sheet->JoinHierarchyOf(document);
}

}  // namespace vorna
