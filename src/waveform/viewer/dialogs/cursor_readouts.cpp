/*
 * Shows the cursor measurements as read-only text in two tool windows, one for real and one for
 * complex data. The constructor gives each window three groups in a fixed order (first cursor,
 * second cursor, comparison), and the filling functions find them again by that index. An update
 * picks the window by the kind of data, hides the other, writes the texts and only then has the
 * window sized and placed, because the size depends on which rows are visible. The widgets are
 * made once; later updates change just captions, texts, enabled state and visibility. Clicks on
 * the radio buttons and closing go out through the handlers.
 */
#include "waveform/viewer/dialogs/cursor_readouts.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/qt_text.h"

namespace vorna {

/// A read-only field with its label, in a row of a group.
struct ReadoutField {
    QLabel* label;
    QLineEdit* value;

    void Set(const QString& caption, const std::string& text, bool enabled) const {
        label->setText(caption);
        value->setText(ToQString(text));
        // Setting a text leaves the cursor at its end, which would scroll a value wider than the
        // field until its first digits are out of sight.
        value->setCursorPosition(0);
        label->setEnabled(enabled);
        value->setEnabled(enabled);
    }
    void SetShown(bool shown) const {
        label->setVisible(shown);
        value->setVisible(shown);
    }
};

class CursorReadoutWindow : public QDialog {
public:
    CursorReadoutWindow(QWidget* owner, const QString& title, std::function<void()> closed)
        : QDialog(owner, Qt::Tool), closed_(std::move(closed)) {
        setWindowTitle(title);
        // The keyboard focus stays in the window where the user is moving the cursors.
        setAttribute(Qt::WA_ShowWithoutActivating);
        // The layout installs itself on the dialog, so it needs no variable here: `layout()`
        // returns it later.
        new QVBoxLayout(this);
    }

    // Holds plain pointers: the widgets belong to their Qt parents and go away with the window.
    struct Group {
        QGroupBox* box;
        QLabel* traceName;
        std::vector<ReadoutField> fields;
        std::vector<QRadioButton*> radios;
    };

    /// A group with a line for the trace's name and a field per caption.
    Group& AddGroup(const QString& title, std::initializer_list<const char*> captions,
                    bool withName, QButtonGroup* radios = nullptr) {
        Group& group = groups_.emplace_back();
        group.box = new QGroupBox(title);
        auto* grid = new QGridLayout(group.box);
        // A group without a name line keeps its label hidden, but the group still owns it.
        group.traceName = new QLabel(group.box);
        group.traceName->setAlignment(Qt::AlignCenter);
        if (withName) {
            grid->addWidget(group.traceName, 0, 0, 1, 3);
        } else {
            group.traceName->hide();
        }
        // Row 0 is kept for the name even when that is hidden, so the fields start at row 1.
        int row = 1;
        for (const char* caption : captions) {
            ReadoutField field{new QLabel(caption), new QLineEdit};
            field.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            field.label->setBuddy(field.value);
            field.value->setReadOnly(true);
            field.value->setFocusPolicy(Qt::NoFocus);
            field.value->setMinimumWidth(130);
            grid->addWidget(field.label, row, 0);
            grid->addWidget(field.value, row, 1);
            // The first caption gets no radio button. The second one, in row 2, gets id 0, the
            // third id 1 and the fourth id 2, so an id is also the position in `group.radios`.
            if (radios && row > 1) {
                auto* radio = new QRadioButton;
                radio->setFocusPolicy(Qt::NoFocus);
                radios->addButton(radio, row - 2);
                group.radios.push_back(radio);
                grid->addWidget(radio, row, 2);
            }
            group.fields.push_back(field);
            ++row;
        }
        layout()->addWidget(group.box);
        return group;
    }

    Group& GroupAt(std::size_t index) { return groups_[index]; }

    /// In the lower right corner of the screen. When rows come or go while it is shown, it takes
    /// the size of what it holds, keeping its lower right corner where it was.
    void ShowQuietly() {
        // Rows shown or hidden just now count at once, not after the next event loop turn.
        for (const Group& group : groups_) {
            group.box->layout()->invalidate();
            group.box->updateGeometry();
        }
        layout()->invalidate();
        // Makes the layout recompute now, so that `sizeHint` below already counts the rows that
        // were just shown or hidden.
        layout()->activate();
        const QSize wanted = sizeHint();
        if (!isVisible()) {
            resize(wanted);
            const QRect screen =
                (this->screen() ? this->screen() : QGuiApplication::primaryScreen())
                    ->availableGeometry();
            move(screen.right() - frameGeometry().width(),
                 screen.bottom() - frameGeometry().height() - 33);
        } else if (wanted != shownHint_) {
            // The right edge of a QRect is its last pixel, hence the + 1 when moving back: a frame
            // at x = 100 with width 50 has its right edge at 149, and 149 - 50 + 1 gives 100
            // again.
            const QPoint corner = frameGeometry().bottomRight();
            resize(wanted);
            move(corner.x() - frameGeometry().width() + 1,
                 corner.y() - frameGeometry().height() + 1);
        }
        shownHint_ = wanted;
        show();
    }

    /// Closing the window, by its frame or by Escape, lets go of the cursors.
    void reject() override {
        // Reports before the window goes away. `HideAll` and `Update` use `hide`, which does not
        // come through here, so hiding a window from the program reports nothing.
        if (closed_) closed_();
        QDialog::reject();
    }

private:
    std::function<void()> closed_;
    // A deque, because appending to it leaves references to earlier groups valid, such as those
    // that `AddGroup` returns.
    std::deque<Group> groups_;
    // The size wanted at the last showing. Comparing with this rather than with the actual size
    // lets a size that the user dragged survive updates until the content needs a different one.
    QSize shownHint_;
};

namespace {

const std::string kAbsent(kNotApplicable);

// Expects the groups in the order in which the constructor adds them, with two fields for each
// cursor and four for the difference.
void ShowReal(CursorReadoutWindow& window, const RealReadout& readout) {
    for (std::size_t cursor = 0; cursor < kCursorCount; ++cursor) {
        const RealReadout::Row& row = readout.cursors[cursor];
        CursorReadoutWindow::Group& group = window.GroupAt(cursor);
        // An empty trace name is the sign that this cursor has nothing to read; its group is then
        // greyed but keeps its place.
        const bool present = !row.traceName.empty();
        group.box->setEnabled(present);
        group.traceName->setText(ToQString(row.traceName));
        group.fields[0].Set("Horz:", row.horizontal, present);
        group.fields[1].Set("Vert:", row.vertical, present);
    }
    // A difference needs both ends, so a single cursor leaves the third group disabled and filled
    // with the text for absent values.
    const bool both =
        !readout.cursors[0].traceName.empty() && !readout.cursors[1].traceName.empty();
    CursorReadoutWindow::Group& difference = window.GroupAt(2);
    difference.box->setEnabled(both);
    difference.fields[0].Set("Horz:", both ? readout.difference.horizontal : kAbsent, both);
    difference.fields[1].Set("Vert:", both ? readout.difference.vertical : kAbsent, both);
    difference.fields[2].Set("Freq:", both ? readout.frequency : kAbsent, both);
    difference.fields[3].Set("Slope:", both ? readout.slope : kAbsent, both);
    // A frequency can be formed from the horizontal distance only if that distance is a time.
    difference.fields[2].SetShown(readout.xIsTime);
}

// Serves both cursors and the ratio. The row's `magnitude` and `phase` carry the real and
// imaginary parts in the Cartesian case, so only the captions change there.
void ShowComplexRow(CursorReadoutWindow::Group& group, const ComplexReadout::Row& row,
                    bool present) {
    const bool cartesian = row.representation == Representation::Cartesian;
    const bool nyquist = row.representation == Representation::Nyquist;
    group.box->setEnabled(present);
    group.traceName->setText(ToQString(row.traceName));
    group.fields[0].Set("Freq:", row.frequency, present);
    group.fields[1].Set(cartesian ? "Real:" : "Mag:", row.magnitude, present);
    group.fields[2].Set(cartesian ? "Imag:" : "Phase:", row.phase, present);
    group.fields[3].Set("Group Delay:", row.groupDelay, present);
    group.fields[3].SetShown(!cartesian);
    // The choice counts from 1 and the radio buttons from 0. A choice of 0 becomes -1, which
    // matches no button and leads to the clearing below.
    const int checked = static_cast<int>(row.choice) - 1;
    for (std::size_t index = 0; index < group.radios.size(); ++index) {
        QRadioButton* radio = group.radios[index];
        radio->setEnabled(present && row.available[index]);
        // With Nyquist there are no buttons at all; with Cartesian the third one goes together
        // with its group delay row.
        radio->setVisible(!nyquist && !(cartesian && index == 2));
        // Checking a button from code does not emit `idClicked`, so a refresh is not reported back
        // as a choice of the user.
        if (static_cast<int>(index) == checked) radio->setChecked(true);
    }
    // An exclusive button group refuses to uncheck its checked button, so exclusivity is lifted
    // while all are cleared. The ratio group has no buttons, and the test for that keeps `front`
    // off an empty vector.
    if (checked < 0 && !group.radios.empty()) {
        QButtonGroup* radios = group.radios.front()->group();
        radios->setExclusive(false);
        for (QRadioButton* radio : group.radios) radio->setChecked(false);
        radios->setExclusive(true);
    }
}

void ShowComplex(CursorReadoutWindow& window, const ComplexReadout& readout) {
    for (std::size_t cursor = 0; cursor < kCursorCount; ++cursor) {
        const ComplexReadout::Row& row = readout.cursors[cursor];
        ShowComplexRow(window.GroupAt(cursor), row, !row.traceName.empty());
    }
    // Without a ratio an empty row is shown, which blanks the texts left from the previous update.
    ComplexReadout::Row ratio = readout.hasRatio ? readout.ratio : ComplexReadout::Row{};
    // The captions of the ratio follow the first cursor, even while there is no ratio to show.
    ratio.representation = readout.cursors[0].representation;
    ShowComplexRow(window.GroupAt(2), ratio, readout.hasRatio);
}

bool AnyShown(const PlotModel& plot) {
    return plot.FindEnabledCursor(0) || plot.FindEnabledCursor(1);
}

}  // namespace

CursorReadouts::CursorReadouts(QWidget* owner, Handlers handlers)
    : real_(std::make_unique<CursorReadoutWindow>(owner, "Real Cursor Readout", handlers.closed)),
      complex_(
          std::make_unique<CursorReadoutWindow>(owner, "Complex Cursor Readout", handlers.closed)) {
    real_->AddGroup("Cursor 1", {"Horz:", "Vert:"}, true);
    real_->AddGroup("Cursor 2", {"Horz:", "Vert:"}, true);
    real_->AddGroup("Diff (Cursor2 - Cursor1)", {"Horz:", "Vert:", "Freq:", "Slope:"}, false);

    for (std::size_t cursor = 0; cursor < kCursorCount; ++cursor) {
        auto* radios = new QButtonGroup(complex_.get());
        complex_->AddGroup(cursor == 0 ? "Cursor 1" : "Cursor 2",
                           {"Freq:", "Mag:", "Phase:", "Group Delay:"}, true, radios);
        // The handler is captured by copy because `handlers` ends with the constructor, while the
        // connection lives as long as the window.
        QObject::connect(radios, &QButtonGroup::idClicked, complex_.get(),
                         [cursor, chosen = handlers.sideChosen](int id) {
                             // Id 0 stands for the left axis; ids 1 and 2, phase and group delay,
                             // both mean the right one.
                             if (chosen) chosen(cursor, id == 0 ? AxisSide::Left : AxisSide::Right);
                         });
    }
    complex_->AddGroup("Ratio (Cursor2 / Cursor1)", {"Freq:", "Mag:", "Phase:", "Group Delay:"},
                       false);
}

// Defined here because the unique pointers need the complete window class to delete it, and the
// header only declares that class.
CursorReadouts::~CursorReadouts() = default;

void CursorReadouts::Update(const PlotModel& plot, const QString& title) {
    // Leaves before any reading, so the code below can rely on a data set and at least one enabled
    // cursor.
    if (!AnyShown(plot) || !plot.Data().Dataset()) return HideAll();
    const bool complex = plot.Data().IsComplex();
    CursorReadoutWindow& shown = complex ? *complex_ : *real_;
    (complex ? real_ : complex_)->hide();
    if (complex) {
        ShowComplex(shown, ReadComplexCursors(plot));
    } else {
        ShowReal(shown, ReadRealCursors(plot));
    }
    shown.setWindowTitle(title);
    shown.ShowQuietly();
}

void CursorReadouts::HideAll() {
    real_->hide();
    complex_->hide();
}

QDialog& CursorReadouts::RealWindow() const {
    return *real_;
}

QDialog& CursorReadouts::ComplexWindow() const {
    return *complex_;
}

}  // namespace vorna
