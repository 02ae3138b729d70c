/*
 * Shows the caller's attribute rows as a flat table. Refill makes one item for each listed row and
 * keeps a pointer to the row at the same index in listed_, which is how a selected item leads back
 * to its row. Sorting and SetListAll go through Refill, which finds the selection again by
 * attribute id. The pointers lead into the caller's vector, so no rows may be added to or removed
 * from it while the list is in use.
 */
#include "symbol/attributes/attribute_list.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/output/clipboard.h"
#include "platform/qt_text.h"

namespace vorna {
namespace {

constexpr int kRowPadding = 6;
constexpr int kRowsInView = 10;

/// Draws each cell with a line along its right and bottom edges, in the colour of a table's grid.
class GridLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const QStyle* style = option.widget ? option.widget->style() : nullptr;
        const auto color = static_cast<QRgb>(
            style ? style->styleHint(QStyle::SH_Table_GridLineColor, &option, option.widget)
                  : qRgb(192, 192, 192));
        // Saving and restoring keeps this pen from being used for the next cell. The lines lie
        // inside the cell's own rectangle, so a neighbour does not paint over them.
        painter->save();
        painter->setPen(QColor::fromRgba(color));
        const QRect& cell = option.rect;
        painter->drawLine(cell.topRight(), cell.bottomRight());
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        painter->restore();
    }
};

}  // namespace

AttributeList::AttributeList(std::vector<AttributeRow>& rows, std::vector<Column> columns)
    : rows_(rows), columns_(std::move(columns)) {
    QStringList titles;
    for (const Column& column : columns_) titles << column.title;
    setHeaderLabels(titles);
    setRootIsDecorated(false);
    setAlternatingRowColors(true);
    setAllColumnsShowFocus(true);
    setMinimumHeight(kRowsInView * (fontMetrics().height() + kRowPadding));
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    connect(header(), &QHeaderView::sectionClicked, this, &AttributeList::SortBy);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &AttributeList::SelectedRowChanged);
    Refill(std::nullopt);
}

void AttributeList::ShowGridLines() {
    // The view does not own its delegate; having the list as parent gets it deleted.
    setItemDelegate(new GridLineDelegate(this));
}

AttributeRow* AttributeList::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : listed_[indexOfTopLevelItem(selected.front())];
}

std::optional<AttributeId> AttributeList::SelectedId() const {
    const AttributeRow* row = SelectedRow();
    return row ? std::optional(row->id) : std::nullopt;
}

void AttributeList::Select(AttributeId id) {
    const auto found = std::ranges::find(listed_, id, &AttributeRow::id);
    // An id that is not listed, such as a rare attribute without a value, leaves the selection as
    // it is.
    if (found == listed_.end()) return;
    setCurrentItem(topLevelItem(static_cast<int>(found - listed_.begin())));
    scrollToItem(currentItem());
}

void AttributeList::SetListAll(bool listAll) {
    listAll_ = listAll;
    Refill(SelectedId());
}

void AttributeList::RefreshTexts() {
    for (int row = 0; row < topLevelItemCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            topLevelItem(row)->setText(
                column, ToQString(CellText(*listed_[row], columns_[column].content)));
        }
    }
}

void AttributeList::Refill(std::optional<AttributeId> selected) {
    // The selection is cleared while items and listed_ still match, because slots of
    // SelectedRowChanged call SelectedRow().
    clearSelection();
    clear();
    listed_.clear();
    for (AttributeRow& row : rows_) {
        // This is tested only on a refill, so a rare row whose value is deleted stays in view
        // until the next sort or SetListAll.
        if (row.isRare && row.value.empty() && !listAll_) continue;
        listed_.push_back(&row);
        auto* item = new QTreeWidgetItem(this);
        item->setSizeHint(0, {0, fontMetrics().height() + kRowPadding});
    }
    RefreshTexts();
    if (selected) Select(*selected);
}

void AttributeList::SortBy(int column) {
    // Sorting moves the rows within the vector, so the pointers in listed_ then lead to other
    // attributes. The id has to be read before that, and Refill has to follow.
    const std::optional<AttributeId> selected = SelectedId();
    SortAttributeRows(rows_, columns_[column].content);
    Refill(selected);
}

void AttributeList::CopyRows() const {
    std::string text;
    for (const AttributeRow* row : listed_) {
        const char* separator = "";
        for (const Column& column : columns_) {
            if (column.content == AttributeColumn::Visible) continue;
            // The exchange yields an empty separator for the first cell and a tab for each later
            // one. Three cells a, b and c become a, tab, b, tab, c.
            text.append(std::exchange(separator, "\t")).append(CellText(*row, column.content));
        }
        text += "\r\n";
    }
    // With no rows listed the clipboard keeps what it has.
    if (!text.empty()) SetClipboardText(text);
}

void AttributeList::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) return CopyRows();
    QTreeWidget::keyPressEvent(event);
}

void AttributeList::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    int shares = 0;
    for (const Column& column : columns_) shares += column.share;
    for (int column = 0; column < columnCount(); ++column) {
        // Multiplying first matters in whole numbers, as 30 / 120 would be 0. With shares 30, 41,
        // 41 and 8 and a width of 600, the columns get 150, 205, 205 and 40. The shares must not
        // add up to 0.
        setColumnWidth(column, viewport()->width() * columns_[column].share / shares);
    }
}

}  // namespace vorna
