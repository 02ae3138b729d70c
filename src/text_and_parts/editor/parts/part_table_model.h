/// The rows of a part library as an item model: one per record, and an empty one after them.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace vorna {

class PartLibraryDocument;
struct ProfileSettings;

class PartTableModel : public QAbstractTableModel {
public:
    PartTableModel(const PartLibraryDocument& document, const ProfileSettings& settings,
                   QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    /// After the document's records have changed. Until then the rows are those filled before.
    void Refill();

    /// The text of a cell as filled; empty in the last row.
    QString CellText(int row, int column) const;

private:
    const PartLibraryDocument& document_;
    const ProfileSettings& settings_;
    std::vector<QStringList> rows_;  ///< The cells as last filled, without the empty row.
};

}  // namespace vorna
