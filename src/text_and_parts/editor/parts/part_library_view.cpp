/*
 * Shows a library's records in a tree view used as a flat list and turns the user's commands into
 * edits of the document. A command copies the records, changes the copy with the list functions or
 * the record dialog, and hands it back through SetRecords. The document then emits RecordsChanged,
 * which leads to Refill, so no command updates the list itself. The rows to work on come from the
 * list's selection model, where the focused row and the selected rows are separate things. An
 * event filter on the list, its rows' area and its header handles the status text, the context
 * menu and the column widths.
 */
#include "text_and_parts/editor/parts/part_library_view.h"

#include <fmt/printf.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeView>

#include "platform/artwork.h"
#include "platform/commands/standard_commands.h"
#include "platform/dialogs/messages.h"
#include "platform/output/clipboard.h"
#include "shell/app_context.h"
#include "text_and_parts/editor/parts/part_columns.h"
#include "text_and_parts/editor/parts/part_library_commands.h"
#include "text_and_parts/editor/parts/part_library_document.h"
#include "text_and_parts/editor/parts/part_record_dialog.h"
#include "text_and_parts/editor/parts/part_table_model.h"
#include "text_and_parts/library/parts/part_order.h"

namespace vorna {
namespace {

using Mark = PartLibraryDocument::Mark;

int RowIndex(std::size_t row) {
    return static_cast<int>(row);
}

/// Keys that the list would take for itself, but that are the window's commands.
bool IsClipboardKey(const QKeyEvent& key) {
    return key.matches(QKeySequence::Copy) || key.matches(QKeySequence::Cut) ||
           key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Find);
}

/// A list that leaves the focus on no row until the user puts it on one.
class PartList : public QTreeView {
protected:
    void focusInEvent(QFocusEvent* event) override {
        // This must be read before the base class runs, because QAbstractItemView makes the first
        // row current when it gains the focus without a current one. Left so, tabbing into the
        // list would enable Insert and Modify for a row the user never chose. NoUpdate takes back
        // the focus without touching the selection.
        const bool hadCurrent = currentIndex().isValid();
        QTreeView::focusInEvent(event);
        if (!hadCurrent) selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    }
};

}  // namespace

PartLibraryView::PartLibraryView(PartLibraryDocument& document)
    : View(document),
      document_(document),
      context_(document.Context()),
      model_(new PartTableModel(document, context_.Settings(), this)),
      list_(new PartList) {
    // The model comes first: it gives the list the selection model that the other methods read,
    // and the header its sections.
    list_->setModel(model_);
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setContextMenuPolicy(Qt::PreventContextMenu);
    QHeaderView* header = list_->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setStretchLastSection(true);
    // Mouse events reach the viewports, not the list or the header themselves. Tracking makes
    // moves arrive with no button pressed, which the status text depends on.
    for (QWidget* watched : {header->viewport(), list_->viewport()}) {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
    list_->installEventFilter(this);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { SortByColumn(column); });
    connect(list_, &QTreeView::doubleClicked, this, [this] { Modify(); });
    connect(&document, &PartLibraryDocument::RecordsChanged, this, [this] { Refill(); });
    SetContent(list_);
    BindCommands();
}

void PartLibraryView::BindCommands() {
    // The empty last row counts as focused, so Insert and Modify stay enabled there and end in
    // Add. The commands that need a selected record are disabled when only that row is selected.
    const auto hasFocusedRow = [this] { return FocusedRow().has_value(); };
    const auto hasSelectedRecord = [this] { return FirstSelectedRecordRow().has_value(); };
    Bind(cmd::parts::kInsert, [this] { Insert(); }).EnabledWhen(hasFocusedRow);
    Bind(cmd::parts::kDelete, [this] { Delete(); }).EnabledWhen(hasSelectedRecord);
    Bind(cmd::parts::kModify, [this] { Modify(); }).EnabledWhen(hasFocusedRow);
    Bind(cmd::parts::kAdd, [this] { Add(); });
    Bind(cmd::parts::kSortUnique, [this] { SortUnique(); }).EnabledWhen([this] {
        return !document_.Records().empty();
    });
    // Copy has to run first, since Delete clears the marks that both of them read.
    Bind(cmd::kCut, [this] {
        Copy();
        Delete();
    }).EnabledWhen(hasSelectedRecord);
    Bind(cmd::kCopy, [this] { Copy(); }).EnabledWhen(hasSelectedRecord);
    Bind(cmd::kPaste, [this] { Paste(); });
}

std::optional<std::size_t> PartLibraryView::FocusedRow() const {
    const QModelIndex current = list_->selectionModel()->currentIndex();
    if (!current.isValid()) return std::nullopt;
    return static_cast<std::size_t>(current.row());
}

std::optional<std::size_t> PartLibraryView::FirstSelectedRecordRow() const {
    std::optional<std::size_t> first;
    // selectedRows promises no order, so the smallest row is searched for; the empty last row is
    // left out by the comparison with the record count.
    for (const QModelIndex& index : list_->selectionModel()->selectedRows()) {
        const auto row = static_cast<std::size_t>(index.row());
        if (row < document_.Records().size() && (!first || row < *first)) first = row;
    }
    return first;
}

void PartLibraryView::SelectOnlyRow(std::optional<std::size_t> row) {
    QItemSelectionModel& selection = *list_->selectionModel();
    // clear() drops the current index along with the selection, so FocusedRow gives nothing
    // afterwards.
    if (!row) return selection.clear();
    selection.setCurrentIndex(model_->index(RowIndex(*row), 0),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

RowMarks PartLibraryView::Marks() const {
    RowMarks marks{.focused = FocusedRow()};
    for (const QModelIndex& index : list_->selectionModel()->selectedRows()) {
        marks.selected.insert(static_cast<std::size_t>(index.row()));
    }
    return marks;
}

void PartLibraryView::Refill() {
    const WaitCursor wait;
    const auto [first, second] = IdentifyingColumns(document_.Kind());
    QString firstText, secondText;
    // The document already holds the new list at this point. The texts of the focused row are
    // therefore taken from the model before its own refill, as its row number may now belong to
    // another part.
    if (const std::optional<std::size_t> focused = FocusedRow()) {
        firstText = model_->CellText(RowIndex(*focused), RowIndex(first));
        secondText = model_->CellText(RowIndex(*focused), RowIndex(second));
    }
    const int scrolled = list_->verticalScrollBar()->value();
    model_->Refill();
    list_->verticalScrollBar()->setValue(scrolled);
    // Without both texts there is nothing to recognise the row by, as on the empty last row or for
    // a part that lacks one of them.
    if (firstText.isEmpty() || secondText.isEmpty()) return;
    // The bound leaves out the empty last row. Among records with the same two texts the topmost
    // is selected, even if another one had the focus.
    for (int row = 0; row + 1 < model_->rowCount(); ++row) {
        if (model_->CellText(row, RowIndex(first)) == firstText &&
            model_->CellText(row, RowIndex(second)) == secondText) {
            SelectOnlyRow(static_cast<std::size_t>(row));
            list_->scrollTo(model_->index(row, 0));
            return;
        }
    }
}

void PartLibraryView::FitColumns() {
    const std::vector<int> widths =
        FitColumnWidths(ColumnsOf(document_.Kind()), list_->viewport()->width());
    for (std::size_t column = 0; column < widths.size(); ++column) {
        list_->header()->resizeSection(RowIndex(column), widths[column]);
    }
}

// A negative y means the header. With 12 records, the pointer over row 3 gives entry 4, shown as
// "4 of 12"; over the empty last row or below it the entry becomes 13, more than the count, and
// the text is blanked.
void PartLibraryView::ShowEntryStatus(int y) {
    const std::size_t count = document_.Records().size();
    // Over the header the entry is the top row's index; over a record, its number.
    const QModelIndex top = list_->indexAt({0, 0});
    std::size_t entry = top.isValid() ? static_cast<std::size_t>(top.row()) : 0;
    if (y >= 0) {
        const QModelIndex under = list_->indexAt({0, y});
        entry = under.isValid() ? static_cast<std::size_t>(under.row()) + 1 : count + 1;
    }
    if (entry > count) return context_.Status().ShowStatusText("");
    context_.Status().ShowStatusText(fmt::sprintf(
        EntryStatusFormat(document_.Kind()), static_cast<int>(entry), static_cast<int>(count)));
}

bool PartLibraryView::eventFilter(QObject* watched, QEvent* event) {
    const bool onRows = watched == list_->viewport();
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Leaves the clipboard keys to the window's commands.
            if (watched == list_ && IsClipboardKey(static_cast<QKeyEvent&>(*event))) {
                // Had the list accepted this event, Qt would deliver the key to it as an ordinary
                // key press instead of triggering the shortcut. Returning true keeps the list from
                // seeing it at all.
                event->ignore();
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (onRows || watched == list_->header()->viewport()) {
                ShowEntryStatus(onRows ? static_cast<QMouseEvent&>(*event).position().toPoint().y()
                                       : -1);
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A right click leaves the selection alone.
            if (onRows && static_cast<QMouseEvent&>(*event).button() == Qt::RightButton) {
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // The menu opens on release, and its commands apply to the selection as it stood,
            // because the press was swallowed above.
            if (onRows && static_cast<QMouseEvent&>(*event).button() == Qt::RightButton) {
                const QPoint at = static_cast<QMouseEvent&>(*event).globalPosition().toPoint();
                context_.Commands().ShowPopup(PartLibraryEditItems(), at);
                return true;
            }
            break;
        case QEvent::Resize:
            // The rows' area has its new size only after the window's own resize.
            if (onRows) FitColumns();
            break;
        case QEvent::FocusOut:
            if (watched == list_) context_.Status().ShowStatusText("");
            break;
        default: break;
    }
    return View::eventFilter(watched, event);
}

bool PartLibraryView::AskForRecord(PartRecord& record) {
    return EditPartRecord(document_.Kind(), record, context_.Settings(), this);
}

void PartLibraryView::Insert() {
    const std::optional<std::size_t> row = FocusedRow();
    if (!row) return;
    std::vector<PartRecord> records = document_.Records();
    if (*row >= records.size()) return Add();
    // The dialog starts with the focused record's values, and the new record goes in before that
    // row. With row 2 focused, the new one becomes row 2 and the old one row 3.
    PartRecord record = records[*row];
    if (!AskForRecord(record)) return;
    records.insert(records.begin() + RowIndex(*row), std::move(record));
    document_.SetRecords(std::move(records));
}

void PartLibraryView::Modify() {
    const std::optional<std::size_t> row = FocusedRow();
    if (!row) return;
    std::vector<PartRecord> records = document_.Records();
    if (*row >= records.size()) return Add();
    // The dialog writes into the copied list, so cancelling leaves the document as it was and
    // unmarked.
    if (!AskForRecord(records[*row])) return;
    document_.SetRecords(std::move(records));
}

void PartLibraryView::Add() {
    PartRecord record;
    if (AskForRecord(record)) document_.AddRecord(std::move(record));
}

void PartLibraryView::Delete() {
    std::vector<PartRecord> records = document_.Records();
    // The marks are taken before the selection is cleared. Clearing also leaves Refill without a
    // focused row, so it does not select some other record with the same texts after the deletion.
    const RowMarks marks = Marks();
    SelectOnlyRow(std::nullopt);
    if (DeleteRows(records, marks) > 0) document_.SetRecords(std::move(records));
}

void PartLibraryView::Copy() {
    SetClipboardText(CopyRows(document_.Kind(), document_.Records(), Marks()));
}

void PartLibraryView::Paste() {
    std::vector<PartRecord> records = document_.Records();
    // A clipboard without a usable row gives nothing, and the document is then neither replaced
    // nor marked as modified.
    if (PasteRows(document_.Kind(), records, Marks(), ClipboardText())) {
        document_.SetRecords(std::move(records));
    }
}

void PartLibraryView::SortUnique() {
    std::vector<PartRecord> records = document_.Records();
    const std::size_t removed = SortUniqueParts(document_.Kind(), records);
    // Unlike a sort, dropping duplicates changes what the file holds.
    document_.SetRecords(std::move(records), removed > 0 ? Mark::Modified : Mark::Unchanged);
    if (removed > 0) {
        Ask({.text = fmt::sprintf("%d deleted", static_cast<int>(removed)),
             .icon = MessageIcon::Information,
             .title = "Detected duplicates"});
    }
}

void PartLibraryView::SortByColumn(int column) {
    std::vector<PartRecord> records = document_.Records();
    // The qualification is needed because the member function of the same name hides the free one.
    // The new order is shown, but does not count as a modification.
    vorna::SortByColumn(document_.Kind(), records, static_cast<std::size_t>(column));
    document_.SetRecords(std::move(records), Mark::Unchanged);
}

void PartLibraryView::FindNext(const std::string& text) {
    const std::optional<std::size_t> row =
        FindNextRow(document_.Kind(), document_.Records(), FocusedRow(), text);
    SelectOnlyRow(row);
    // Without a match the selection is cleared and the list scrolls to the empty last row, whose
    // index is the record count. As no row has the focus then, the next search starts at the top.
    list_->scrollTo(model_->index(RowIndex(row.value_or(document_.Records().size())), 0));
    list_->viewport()->update();
}

bool PartLibraryView::CanFind() const {
    return document_.Kind() != PartKind::FerriteBead;
}

}  // namespace vorna
