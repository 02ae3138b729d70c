#include "shell/controls/list_edit_ctrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <algorithm>
#include <optional>

namespace vorna {
namespace {

constexpr int kRowPadding = 8;

struct Cell {
    int row;
    int column;
};

/// Where a key takes the edit, perhaps beyond the table; nothing for a key that does not move it.
std::optional<Cell> CellAfterKey(const QKeyEvent& event, Cell from, int lastRow) {
    const bool ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    const bool shift = event.modifiers().testFlag(Qt::ShiftModifier);
    const int key = event.key() == Qt::Key_Tab && shift ? Qt::Key_Backtab : event.key();
    const auto [row, column] = from;
    if (key == Qt::Key_Up) return Cell{row - 1, column};
    if (key == Qt::Key_Down) return Cell{row + 1, column};
    if (key == Qt::Key_Home && ctrl) return Cell{0, column};
    if (key == Qt::Key_End && ctrl) return Cell{lastRow, column};
    if (key == Qt::Key_Tab) return column == 0 || row == lastRow ? Cell{row, 1} : Cell{row + 1, 0};
    if (key == Qt::Key_Backtab) return column != 0 || row == 0 ? Cell{row, 0} : Cell{row - 1, 1};
    return std::nullopt;
}

}  // namespace

/// Takes the navigation keys away from the cell's editor.
class CListEditCtrl::CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(CListEditCtrl& list) : QStyledItemDelegate(&list), list_(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            MoveEdit(static_cast<QWidget*>(watched), static_cast<QKeyEvent&>(*event))) {
            return true;
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    bool MoveEdit(QWidget* editor, const QKeyEvent& event) {
        const int lastRow = list_.rowCount() - 1;
        const auto next = CellAfterKey(event, {list_.currentRow(), list_.currentColumn()}, lastRow);
        if (!next) return false;
        emit commitData(editor);
        emit closeEditor(editor);
        list_.EditSubItem(std::clamp(next->row, 0, lastRow),
                          std::min(next->column, list_.columnCount() - 1));
        return true;
    }

    CListEditCtrl& list_;
};

CListEditCtrl::CListEditCtrl(const QStringList& columnTitles, QWidget* parent)
    : QTableWidget(0, static_cast<int>(columnTitles.size()), parent) {
    setHorizontalHeaderLabels(columnTitles);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setItemDelegate(new CellDelegate(*this));
}

void CListEditCtrl::AppendRow(const QStringList& texts) {
    const int row = rowCount();
    insertRow(row);
    for (int column = 0; column < columnCount(); ++column) {
        setItem(row, column, new QTableWidgetItem(texts.value(column)));
    }
}

QString CListEditCtrl::CellText(int row, int column) const {
    return model()->index(row, column).data().toString();
}

void CListEditCtrl::EditSubItem(int row, int column) {
    const QModelIndex cell = model()->index(row, column);
    if (!cell.isValid()) return;
    setCurrentIndex(cell);
    edit(cell);
}

int CListEditCtrl::GetSelectedItem() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void CListEditCtrl::SelectItem(int row) {
    if (row >= 0 && row < rowCount()) setCurrentCell(row, 0);
}

void CListEditCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableWidget::closeEditor(editor, hint);
    clearSelection();
    if (appendEmptyRow_ && !CellText(rowCount() - 1, 0).trimmed().isEmpty()) AppendRow();
}

}  // namespace vorna
