/// A table of texts that the user edits in place and walks through with the keyboard.
#pragma once

#include <QTableWidget>

namespace vorna {

class CListEditCtrl : public QTableWidget {
public:
    explicit CListEditCtrl(const QStringList& columnTitles, QWidget* parent = nullptr);

    /// Whether an edit that fills the last row adds an empty one after it; on by default.
    void SetAppendEmptyRow(bool append) { appendEmptyRow_ = append; }

    /// Cells that `texts` does not reach are empty.
    void AppendRow(const QStringList& texts = {});
    QString CellText(int row, int column) const;

    /// Opens the editor on a cell.
    void EditSubItem(int row, int column);

    /// The first selected row, or -1.
    int GetSelectedItem() const;

    /// Does nothing for a row that does not exist.
    void SelectItem(int row);

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    class CellDelegate;

    bool appendEmptyRow_ = true;
};

}  // namespace vorna
