/*
 * Lets the user pick, from a list of node and current names, which ones a simulation is to save.
 * The constructor turns each entry into a list row, in order, and SelectName and Entries rely on a
 * row number being an index into entries_; sorting the list would break both. Once the dialog is
 * open the list alone holds the selection, so the flags in entries_ are only the starting state
 * and Entries replaces them in its copy.
 */
#include "shell/run/select_saved_waveforms_dialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "base/text.h"
#include "platform/qt_text.h"

namespace vorna {
namespace {

constexpr QSize kInitialSize(580, 400);
constexpr int kItemSpacing = 3;

}  // namespace

SelectSavedWaveformsDialog::SelectSavedWaveformsDialog(std::vector<SaveNodeEntry> entries,
                                                       const std::string& note, QWidget& parent)
    : QDialog(&parent), entries_(std::move(entries)), list_(new QListWidget) {
    setWindowTitle("Select Saved Waveforms");
    setSizeGripEnabled(true);

    // Set before any item is selected: in the default single selection mode each selected item
    // would clear the one before it.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setSpacing(kItemSpacing);
    for (const SaveNodeEntry& entry : entries_) {
        auto* item = new QListWidgetItem(ToQString(entry.name), list_);
        item->setSelected(entry.selected);
    }
    // A plain first click has already narrowed the selection to the item under it, so a double
    // click accepts that item alone.
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // A button with the reset role emits neither accepted nor rejected, so the dialog stays open
    // unless OnSelectAll accepts it.
    connect(buttons->addButton("Select All", QDialogButtonBox::ResetRole), &QPushButton::clicked,
            this, [this] { OnSelectAll(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* noteLabel = new QLabel(note.empty() ? "The simulation waits for your choice. Only what "
                                                "is saved can be plotted afterwards."
                                              : ToQString(note));
    noteLabel->setTextFormat(Qt::PlainText);
    noteLabel->setWordWrap(true);

    auto* column = new QVBoxLayout(this);
    column->addWidget(noteLabel);
    column->addWidget(new QLabel("Select Nodes/Currents to Save        Ctrl-Click to toggle"));
    column->addWidget(list_);
    column->addWidget(buttons);
    // PlaceOver computes from size(), so the resize comes first.
    resize(kInitialSize);
    PlaceOver(parent);
}

void SelectSavedWaveformsDialog::PlaceOver(const QWidget& parent) {
    QRect frame(parent.mapToGlobal(parent.rect().center()) - rect().center(), size());
    const QScreen* screen = parent.screen() ? parent.screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // Centred over a short view near the top, it would open partly above the screen.
        const QRect room = screen->availableGeometry();
        // Right and bottom come first so that left and top win when the dialog does not fit. With
        // a dialog 400 high and a screen from 0 to 299, moveBottom puts the top at -100 and
        // moveTop brings it back to 0.
        frame.moveRight(std::min(frame.right(), room.right()));
        frame.moveBottom(std::min(frame.bottom(), room.bottom()));
        frame.moveLeft(std::max(frame.left(), room.left()));
        frame.moveTop(std::max(frame.top(), room.top()));
    }
    move(frame.topLeft());
}

bool SelectSavedWaveformsDialog::SelectName(std::string_view name, bool toggle) {
    const auto found = std::ranges::find_if(
        entries_, [name](const SaveNodeEntry& entry) { return EqualsNoCase(entry.name, name); });
    if (found == entries_.end()) return false;
    QListWidgetItem* item = list_->item(static_cast<int>(found - entries_.begin()));
    // The other items keep their state, so successive picks add up.
    item->setSelected(!toggle || !item->isSelected());
    list_->scrollToItem(item);
    return true;
}

std::vector<SaveNodeEntry> SelectSavedWaveformsDialog::Entries() const {
    std::vector<SaveNodeEntry> entries = entries_;
    for (SaveNodeEntry& entry : entries) entry.selected = false;
    for (const QModelIndex& index : list_->selectionModel()->selectedIndexes()) {
        entries[index.row()].selected = true;
    }
    return entries;
}

void SelectSavedWaveformsDialog::OnSelectAll() {
    list_->selectAll();
    // Tested before the timer restarts. With an interval of 400 ms, a second click after 250 ms
    // accepts, while one after 900 ms only selects everything again. The very first click finds
    // the timer invalid.
    const bool doubleClick = sinceSelectAll_.isValid() &&
                             !sinceSelectAll_.hasExpired(QApplication::doubleClickInterval());
    sinceSelectAll_.start();
    if (doubleClick || QApplication::keyboardModifiers().testFlag(Qt::ControlModifier)) accept();
}

}  // namespace vorna
