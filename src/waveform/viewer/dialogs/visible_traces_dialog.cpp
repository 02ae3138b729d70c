/*
 * Shows the traces as a multi-selection list and returns which are to be plotted, along with two
 * options. The rows stay in the order of answer.items, so a row number is also an index there, and
 * fill rebuilds the list from those items after an edit. On the first showing a timer counts down
 * and presses OK by itself, unless a changed selection or a resize stops it. The timer, a
 * double-click and the button all end in the same accept handler.
 */
#include "waveform/viewer/dialogs/visible_traces_dialog.h"

#include <fmt/printf.h>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "base/text.h"
#include "platform/dialogs/prompter.h"
#include "platform/qt_text.h"
#include "waveform/viewer/dialogs/add_traces_dialog.h"

namespace vorna {

namespace {

// Calls back on every resize of the object it is installed on. It returns false, so the object
// still handles the event itself.
class ResizeWatch : public QObject {
public:
    explicit ResizeWatch(std::function<void()> resized) : resized_(std::move(resized)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) resized_();
        return false;
    }

private:
    std::function<void()> resized_;
};

}  // namespace

// The first 30 ticks show nothing. Tick 31 is the first with a text, giving kCountdownSeconds - 31
// as the time left.
std::string CountdownText(int ticks) {
    return ticks > 30 ? fmt::sprintf("%d sec", kCountdownSeconds - ticks) : "";
}

std::optional<VisibleTracesAnswer> RunVisibleTracesDialog(const VisibleTracesRequest& request) {
    // The first showing forces "Auto Range" on, and the box is disabled further down so that it
    // stays on.
    VisibleTracesAnswer answer{request.items, request.autorange || request.firstShowing,
                               request.startWithDialog};
    QDialog dialog;
    dialog.setWindowTitle("Select Visible Waveforms");
    auto* layout = new QVBoxLayout(&dialog);
    auto* heading = new QLabel("Select Waveforms to Plot        Ctrl-Click to toggle");
    layout->addWidget(heading);
    auto* list = new QListWidget;
    heading->setBuddy(list);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setMinimumSize(440, 220);
    const auto fill = [&] {
        // Rebuilding the list is not a choice by the user, so its selection signals are held back.
        const QSignalBlocker quiet(list);
        // Has to be read before clear, which drops the current row. NoUpdate below then restores
        // it without touching the selection just made.
        const int current = list->currentRow();
        list->clear();
        for (const VisibleTraceItem& item : answer.items) {
            (new QListWidgetItem(ToQString(item.text), list))->setSelected(item.shown);
        }
        list->setCurrentRow(current, QItemSelectionModel::NoUpdate);
        FitTraceListColumns(*list);
    };
    fill();
    layout->addWidget(list, 1);

    auto* countdown = new QLabel;
    layout->addWidget(countdown);
    auto* boxes = new QHBoxLayout;
    auto* autorange = new QCheckBox("Auto Range");
    autorange->setChecked(answer.autorange);
    autorange->setEnabled(!request.firstShowing);
    auto* startWith = new QCheckBox("Start with this Dialog");
    startWith->setChecked(answer.startWithDialog);
    boxes->addWidget(autorange);
    boxes->addStretch();
    boxes->addWidget(startWith);
    layout->addLayout(boxes);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);

    QTimer timer;
    int ticks = 0;
    const auto stopCountdown = [&] {
        timer.stop();
        countdown->hide();
    };
    QObject::connect(&timer, &QTimer::timeout, &dialog, [&] {
        countdown->setText(ToQString(CountdownText(++ticks)));
        if (ticks >= kCountdownSeconds) {
            // Stopped before the click, so that no further tick can press OK again.
            stopCountdown();
            buttons->button(QDialogButtonBox::Ok)->click();
        }
    });
    QObject::connect(list, &QListWidget::itemSelectionChanged, &dialog, stopCountdown);
    // Resizing it after the countdown has begun counts as a touch too.
    ResizeWatch resized([&] {
        // Resizes before the first tick come from laying out and showing the dialog and must not
        // end the countdown.
        if (ticks > 0) stopCountdown();
    });
    dialog.installEventFilter(&resized);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, [&](QListWidgetItem* item) {
        // A double-click means OK, unless Alt is held and the caller supplied an editor; then the
        // trace's text is edited instead.
        if (!QApplication::keyboardModifiers().testFlag(Qt::AltModifier) || !request.editText) {
            return buttons->button(QDialogButtonBox::Ok)->click();
        }
        const int row = list->row(item);
        // Saves the present selection first, since fill selects by these flags and would otherwise
        // bring back an older state.
        for (int index = 0; index < list->count(); ++index) {
            answer.items[index].shown = list->item(index)->isSelected();
        }
        VisibleTraceItem& edited = answer.items[row];
        const auto text = request.editText(edited.text);
        if (!text) return;
        // A text that differs only in case is taken over but does not count as a change.
        if (!EqualsNoCase(*text, edited.text)) answer.changed = true;
        if (!text->empty()) {
            edited.text = *text;
            // An emptied text takes the item back to its variable. An item without a variable
            // keeps the text it had.
            edited.isExpression = true;
        } else if (!edited.variable.empty()) {
            edited.text = edited.variable;
            edited.isExpression = false;
        }
        fill();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        for (int index = 0; index < list->count(); ++index) {
            const bool shown = list->item(index)->isSelected();
            // Compared with the request and not with the answer, whose flags an edit may already
            // have overwritten with the present selection.
            answer.changed |= shown != request.items[index].shown;
            answer.items[index].shown = shown;
        }
        answer.autorange = autorange->isChecked();
        answer.startWithDialog = startWith->isChecked();
        dialog.accept();
    });
    // One tick per second, which is why ticks can be compared with kCountdownSeconds.
    if (request.firstShowing)
        timer.start(1000);
    else
        countdown->hide();

    dialog.setSizeGripEnabled(request.sizeGrip);
    dialog.adjustSize();
    dialog.setMinimumSize(dialog.sizeHint());
    if (!RunModal(dialog)) return std::nullopt;
    return answer;
}

}  // namespace vorna
