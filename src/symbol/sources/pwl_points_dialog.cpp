/*
 * Shows the points of a source as rows of two text cells and lets the user insert, delete, sort
 * and retype them. While the dialog is open the list itself holds the points: sorting and OK read
 * them out with TakePoints, work on that vector and refill the list with ShowPoints where rows may
 * have moved. Rows may be unfinished until OK. StorePoints checks them before it writes to spec_,
 * so a refused OK leaves the caller's spec as it was.
 */
#include "symbol/sources/pwl_points_dialog.h"

#include <QHeaderView>
#include <QShortcut>

#include "platform/dialogs/form.h"
#include "platform/dialogs/messages.h"
#include "platform/qt_text.h"
#include "shell/controls/list_edit_ctrl.h"
#include "symbol/dialogs/button_rows.h"
#include "symbol/sources/source_points.h"

namespace vorna {
namespace {

constexpr int kTimeColumn = 0;
constexpr int kValueColumn = 1;
constexpr int kListHeight = 260;
/// Room for the note under the list on one line.
constexpr int kListWidth = 320;

class PwlPointsDialog : public FormDialog {
public:
    PwlPointsDialog(SourceSpec& spec, Notation notation)
        : FormDialog("Piece-wise Linear Points"), spec_(spec), notation_(notation) {
        const bool isTable = spec.kind == SourceFunctionKind::Table;
        if (isTable) setWindowTitle("V-I  Lookup Table Points");
        list_ = new CListEditCtrl(
            {isTable ? "Voltage[V]" : "Time[s]", spec.isVoltage ? "Value[V]" : "Value[A]"});
        SetUpList();

        Form form = Body();
        form.Add({}, list_);
        form.Note("Right click on a time or value above to edit.");
        QPushButton* insert = AddButton("Insert Point", [this] { InsertPoint(); });
        QPushButton* remove = AddButton("Delete Point", [this] { DeletePoint(); });
        ArrangeButtonRows(*this, {{insert, CancelButton(*this)}, {remove, OkButton(*this)}});
        setSizeGripEnabled(true);
        AcceptWhen([this] { return StorePoints(); });

        // The points come first, because ShowPoints clears the list and would take the empty row
        // with it.
        ShowPoints(ListSourcePoints(spec));
        OfferEmptyRow();
        list_->setFocus();
    }

private:
    void SetUpList() {
        list_->setMinimumSize(kListWidth, kListHeight);
        QHeaderView* header = list_->horizontalHeader();
        header->setSectionResizeMode(QHeaderView::Stretch);
        // A click on the value header does nothing; the order depends on the first column alone.
        connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
            if (column == kTimeColumn) Sort();
        });
        list_->setContextMenuPolicy(Qt::CustomContextMenu);
        // For a scroll area Qt gives this position in viewport coordinates, which is what indexAt
        // expects, so it needs no mapping.
        connect(list_, &QWidget::customContextMenuRequested, this, [this](QPoint position) {
            const QModelIndex cell = list_->indexAt(position);
            list_->EditSubItem(cell.row(), cell.column());
        });
        // The widget context limits the key to the list's own focus. While a cell editor has the
        // focus, Delete still removes characters and not the row.
        new QShortcut(
            QKeySequence::Delete, list_, this, [this] { DeletePoint(); }, Qt::WidgetShortcut);
    }

    /// Ends an edit in progress. Empty rows are left out.
    std::vector<SourcePoint> TakePoints() {
        // Text still in an open cell editor would otherwise be missing from the cells read below.
        // Afterwards the list has no current row.
        list_->setCurrentIndex({});
        std::vector<SourcePoint> points;
        for (int row = 0; row < list_->rowCount(); ++row) {
            points.push_back({ToLatin1(list_->CellText(row, kTimeColumn).trimmed()),
                              ToLatin1(list_->CellText(row, kValueColumn).trimmed())});
        }
        // The cells are trimmed by now, so a row of mere blanks goes too, while a row with one
        // filled cell stays. Indexes into the result can therefore be lower than the list's row
        // numbers.
        std::erase(points, SourcePoint{});
        return points;
    }

    void ShowPoints(std::span<const SourcePoint> points) {
        list_->setRowCount(0);
        for (const auto& [time, value] : points) {
            list_->AppendRow({ToQString(time), ToQString(value)});
        }
    }

    // Makes sure that the last row has room for a new point and selects it. A last row with one
    // empty cell counts as room, so repeated calls don't pile up empty rows. In an empty list
    // `last` is -1, which must be tested before a cell is read.
    void OfferEmptyRow() {
        const int last = list_->rowCount() - 1;
        const auto isFilled = [&](int column) { return !list_->CellText(last, column).isEmpty(); };
        if (last < 0 || (isFilled(kTimeColumn) && isFilled(kValueColumn))) list_->AppendRow();
        list_->SelectItem(list_->rowCount() - 1);
    }

    void InsertPoint() {
        // The new row goes above the current one: with row 2 current, it becomes row 2 and the old
        // one row 3. Without a current row it goes to the end.
        const int row = list_->currentRow() < 0 ? list_->rowCount() : list_->currentRow();
        list_->insertRow(row);
        list_->SelectItem(row);
    }

    void DeletePoint() {
        const int row = list_->GetSelectedItem();
        if (row < 0) return;
        list_->removeRow(row);
        // The two are equal only if the last row was deleted: of rows 0 to 2, removing 2 leaves a
        // count of 2. Deleting the sole row thus leaves an empty one to type in.
        if (row == list_->rowCount()) OfferEmptyRow();
        list_->SelectItem(row);
    }

    void Sort() {
        std::vector<SourcePoint> points = TakePoints();
        // The rows keep their order after the message, since nothing has been written back yet.
        if (const auto obstacle = SortingObstacle(points)) return ShowMessage(*obstacle);
        SortSourcePoints(points, notation_);
        ShowPoints(points);
        OfferEmptyRow();
    }

    bool StorePoints() {
        std::vector<SourcePoint> points = TakePoints();
        const auto incomplete = std::ranges::find_if(points, [](const SourcePoint& point) {
            return point.time.empty() || point.value.empty();
        });
        if (incomplete != points.end()) {
            // Brings the list in line with the vector, so that the index found is also the row to
            // edit. With an empty row 0 and a half-filled row 1, the incomplete point has index 0
            // and must be shown there.
            ShowPoints(points);
            AskFor(static_cast<int>(incomplete - points.begin()),
                   incomplete->time.empty() ? kTimeColumn : kValueColumn);
            return false;
        }
        // An order that cannot be known doesn't stop OK; such points are stored in the order
        // typed.
        if (!SortingObstacle(points)) SortSourcePoints(points, notation_);
        StoreSourcePoints(points, spec_);
        return true;
    }

    void AskFor(int row, int column) {
        ShowMessage(column == kTimeColumn ? "Point %d is missing the time value"
                                          : "Point %d is missing the value",
                    row + 1);
        list_->setFocus();
        list_->EditSubItem(row, column);
    }

    // The caller's object, written only by StorePoints once all points are complete.
    SourceSpec& spec_;
    Notation notation_;
    CListEditCtrl* list_;
};

}  // namespace

bool RunPwlPointsDialog(SourceSpec& spec, Notation notation) {
    return PwlPointsDialog(spec, notation).Run();
}

}  // namespace vorna
