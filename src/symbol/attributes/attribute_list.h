/// The list that all attribute dialogs show. It sorts on a click in its header and copies on
/// Ctrl+C.
#pragma once

#include <QTreeWidget>

#include "symbol/attributes/attribute_rows.h"

namespace vorna {

class AttributeList : public QTreeWidget {
    Q_OBJECT

public:
    struct Column {
        AttributeColumn content;
        QString title;
        int share;  ///< Of the list's width, relative to the other columns.
    };

    /// The list shows and reorders the caller's rows.
    AttributeList(std::vector<AttributeRow>& rows, std::vector<Column> columns);

    /// Lines between the cells, as the editors of attributes show them.
    void ShowGridLines();

    /// Null when no row is selected.
    AttributeRow* SelectedRow() const;
    void Select(AttributeId id);

    /// Whether rare attributes without a value are listed.
    void SetListAll(bool listAll);
    /// Shows the rows' texts again after they were changed.
    void RefreshTexts();

signals:
    void SelectedRowChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Keeps the selection if its row is still listed.
    void Refill(std::optional<AttributeId> selected);
    std::optional<AttributeId> SelectedId() const;
    void SortBy(int column);
    void CopyRows() const;

    std::vector<AttributeRow>& rows_;
    std::vector<Column> columns_;
    std::vector<AttributeRow*> listed_;
    bool listAll_ = false;
};

}  // namespace vorna
