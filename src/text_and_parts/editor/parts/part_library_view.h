/// The window of a part library: its parts as a list, one column per value and an empty row at the
/// end, where the user inserts, edits, deletes, copies, pastes, sorts and finds them.
#pragma once

#include "platform/documents/view.h"
#include "text_and_parts/editor/parts/part_list_edits.h"

class QTreeView;

namespace vorna {

class AppContext;
class PartLibraryDocument;
class PartTableModel;

class PartLibraryView : public View {
public:
    explicit PartLibraryView(PartLibraryDocument& document);

    QTreeView& List() const { return *list_; }

    /// The focused row, the empty last row included.
    std::optional<std::size_t> FocusedRow() const;
    /// The first selected row that holds a record.
    std::optional<std::size_t> FirstSelectedRecordRow() const;
    /// Selects and focuses that row alone; nothing clears the selection and the focus.
    void SelectOnlyRow(std::optional<std::size_t> row);

    void FindNext(const std::string& text) override;
    bool CanFind() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BindCommands();
    RowMarks Marks() const;
    /// Fills the list anew and selects the row that was focused again, found by its texts.
    void Refill();
    void FitColumns();
    void ShowEntryStatus(int y);

    void Insert();
    void Modify();
    void Add();
    void Delete();
    void Copy();
    void Paste();
    void SortUnique();
    void SortByColumn(int column);
    /// Asks for a record's values; false when the user cancels.
    bool AskForRecord(PartRecord& record);

    PartLibraryDocument& document_;
    AppContext& context_;
    PartTableModel* model_;
    QTreeView* list_;
};

}  // namespace vorna
