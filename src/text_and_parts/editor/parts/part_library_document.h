/// A library of stock capacitors, inductors, ferrite beads or resistors as a document: its records
/// in list order, read from and saved to its archive file.
#pragma once

#include <vector>

#include "platform/documents/document.h"
#include "text_and_parts/library/parts/part_record.h"

namespace vorna {

class AppContext;
class DocumentManager;

class PartLibraryDocument : public Document {
    Q_OBJECT

public:
    /// The stock part database of its kind forgets what it read whenever the records change.
    PartLibraryDocument(AppContext& context, PartKind kind);

    AppContext& Context() const { return context_; }
    PartKind Kind() const { return kind_; }
    const std::vector<PartRecord>& Records() const { return records_; }

    enum class Mark { Modified, Unchanged };

    /// Takes the list as a whole, as every edit of the window does, and tells the window.
    void SetRecords(std::vector<PartRecord> records, Mark mark = Mark::Modified);
    /// Appends one record and marks the document modified.
    void AddRecord(PartRecord record);

signals:
    /// The records or the modified flag have changed. Whatever holds copies of the library's
    /// records, as the stock part databases do, drops them.
    void RecordsChanged();

protected:
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::filesystem::path& path) override;
    bool OnSaveDocument(const std::filesystem::path& path) override;
    std::unique_ptr<View> CreateView() override;
    void OnCloseDocument() override { emit RecordsChanged(); }

private:
    AppContext& context_;
    PartKind kind_;
    std::vector<PartRecord> records_;
};

/// What the stock part database of a kind reads while a library of that kind is open: the records
/// of the last opened one that has any.
std::vector<PartRecord> OpenPartRecords(const DocumentManager& documents, PartKind kind);

}  // namespace vorna
