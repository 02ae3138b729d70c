/*
 * Turns the library's records into cell texts once, in Refill, and answers the view from that
 * copy, so rows change only when Refill runs, first in the constructor. Columns come from the
 * table for the document's kind. Headers aren't copied: each request builds them from the settings
 * as they stand.
 */
#include "text_and_parts/editor/parts/part_table_model.h"

#include "platform/qt_text.h"
#include "settings/profile_settings.h"
#include "shell/status_line.h"
#include "text_and_parts/editor/parts/part_columns.h"
#include "text_and_parts/editor/parts/part_library_document.h"

namespace vorna {

PartTableModel::PartTableModel(const PartLibraryDocument& document, const ProfileSettings& settings,
                               QObject* parent)
    : QAbstractTableModel(parent), document_(document), settings_(settings) {
    Refill();
}

// A table has nothing below its cells, so a valid parent gets 0.
int PartTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size()) + 1;
}

int PartTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ColumnsOf(document_.Kind()).size());
}

QString PartTableModel::CellText(int row, int column) const {
    // The extra row that rowCount adds, numbered rows_.size(), ends here with an empty text.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
    return rows_[row].value(column);
}

QVariant PartTableModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::DisplayRole) return CellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const bool number = IsNumberColumn(ColumnsOf(document_.Kind())[index.column()]);
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant PartTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    const char* header = ColumnsOf(document_.Kind())[section].header;
    QString text = ToQString(StripGreekMu(header, settings_));
    if (settings_.waveforms.useOmegaForOhm) text = WithOmegaUnits(text);
    return text;
}

void PartTableModel::Refill() {
    // The reset brackets the whole change, since rowCount reads rows_ and views must drop their
    // old indexes.
    beginResetModel();
    rows_.clear();
    for (const PartRecord& record : document_.Records()) {
        QStringList& cells = rows_.emplace_back();
        for (const PartColumn& column : ColumnsOf(document_.Kind())) {
            // Qualified, because the member CellText hides the function that formats a column.
            cells.append(ToQString(vorna::CellText(column, record)));
        }
    }
    endResetModel();
}

}  // namespace vorna
