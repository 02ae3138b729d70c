/*
 * Keeps the records of one library and announces each change of them through RecordsChanged. Edits
 * replace the whole list through SetRecords; opening and saving go through the archive functions
 * and turn a FileError into a message and a false result. The stock database of the same kind is
 * reset on that signal, and OpenPartRecords supplies the records of an open library.
 */
#include "text_and_parts/editor/parts/part_library_document.h"

#include "base/file.h"
#include "platform/artwork.h"
#include "platform/dialogs/messages.h"
#include "platform/documents/document_manager.h"
#include "shell/app_context.h"
#include "text_and_parts/editor/parts/part_library_view.h"
#include "text_and_parts/editor/stock/stock_libraries.h"
#include "text_and_parts/library/parts/part_archive.h"

namespace vorna {

PartLibraryDocument::PartLibraryDocument(AppContext& context, PartKind kind)
    : context_(context), kind_(kind) {
    // Qt calls slots in the order of their connection, so the database is reset before a view that
    // connects later refills itself.
    connect(this, &PartLibraryDocument::RecordsChanged, this,
            [this] { context_.Shared<StockLibraries>().Parts(kind_).Reset(); });
}

void PartLibraryDocument::SetRecords(std::vector<PartRecord> records, Mark mark) {
    records_ = std::move(records);
    // The flag is set before the signal, so listeners already see it. Mark::Unchanged does not
    // clear a flag set by an earlier edit.
    if (mark == Mark::Modified) SetModified();
    emit RecordsChanged();
}

void PartLibraryDocument::AddRecord(PartRecord record) {
    std::vector<PartRecord> records = records_;
    records.push_back(std::move(record));
    SetRecords(std::move(records));
}

bool PartLibraryDocument::OnNewDocument() {
    records_.clear();
    emit RecordsChanged();
    return true;
}

bool PartLibraryDocument::OnOpenDocument(const std::filesystem::path& path) {
    try {
        const WaitCursor wait;
        // When reading throws, the assignment never happens and the earlier records stay.
        records_ = ReadPartLibrary(kind_, path);
    } catch (const FileError& error) {
        ShowMessage(error.what());
        return false;
    }
    emit RecordsChanged();
    return true;
}

bool PartLibraryDocument::OnSaveDocument(const std::filesystem::path& path) {
    try {
        const WaitCursor wait;
        SavePartLibrary(kind_, records_, path);
    } catch (const FileError& error) {
        ShowMessage(error.what());
        return false;
    }
    emit RecordsChanged();
    return true;
}

std::vector<PartRecord> OpenPartRecords(const DocumentManager& documents, PartKind kind) {
    const std::vector<PartLibraryDocument*> open = documents.All<PartLibraryDocument>();
    // The search runs from the back and passes over empty libraries: with a filled one opened
    // first and an empty one second, the first one's records are returned.
    for (auto library = open.rbegin(); library != open.rend(); ++library) {
        if ((*library)->Kind() == kind && !(*library)->Records().empty()) {
            return (*library)->Records();
        }
    }
    return {};
}

std::unique_ptr<View> PartLibraryDocument::CreateView() {
    return std::make_unique<PartLibraryView>(*this);
}

}  // namespace vorna
